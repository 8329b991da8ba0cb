// Seeking as a user does it, in the main window on a real X display (run under Xvfb) with the
// real players: a quick drag of the slider's thumb, a click on an MP3's time readout, and the
// Direct Position dialog's arrows.
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/mouse.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "transport/direct_position.h"
#include "transport/frm_position.h"
#include "transport/line_control.h"
#include "transport/slider_math.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using test::LeftMouse;

class Seeking : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    prog_ = test::UseProgramFolders(dir_.path());
    for (const char* name : {"clip.mpg", "tone.mp3"}) {
      Movie m;
      m.Path(test::mediaDir().string() + "/");
      m.MovieName(name);
      gMovies.Add(std::move(m));
    }
    gSettings.NoofUses(40);
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()));
    ASSERT_TRUE(SubMain::FinishStart(10000));
  }
  void TearDown() override {
    if (MainFormLoaded()) UnloadMainForm();
    gMovies.Clear();
  }
  FrmFileOpen& f() { return MainForm(); }
  media::MediaPlayer* p() { return f().Med_Preview; }
  // Previews entry `row` (from 1), paused at its start, with the slider shown in normal details.
  void Show(int row) {
    if (f().Checked(menus::mnu_AllDetOff)) f().mnu_AllDetOff_Click();
    f().filList->setCurrentRow(row - 1);
    f().PreviewMovie(int16_t(row), true);
    ASSERT_TRUE(test::waitFor([&] { return p()->DurationKnown(); }, 10000));
    p()->PausePlayback();
    f().BuildButton("PAUSEON");
    p()->setPositionUnit(0);
    p()->setPlayPositionSeconds(0);
    p()->waitUntilSettled(5000);
    f().SetChecked(menus::mnu_ShowSlider, true);
    f().SweepDone = true;
    f().ShowSliderStuff(false);
    ASSERT_TRUE(f().Line1->isVisible());
    // The slider's tick puts the thumb on the play position.
    f().Timer5_Timer();
    ASSERT_TRUE(f().ImageBlob->isVisible());
    ASSERT_NEAR(shell::Left(f().ImageBlob), f().Line1->X1(), 150);
  }
  QPoint ThumbCentre() {
    return QPoint(f().ImageBlob->width() / 2, f().ImageBlob->height() / 2);
  }

  test::TempDir dir_;
  fs::path prog_;
  dialogs::ScopedSimulation dlg_;
};

TEST_F(Seeking, AQuickDragOfTheThumbLandsWhereItIsDropped) {
  Show(1);
  // Pressed in its middle, moved in one go to 90 % of the track and let go there.
  QLabel* thumb = f().ImageBlob;
  const double x1 = f().Line1->X1(), x2 = f().Line1->X2();
  const double dropLeft = std::round(x1 + 0.9 * (x2 - x1));  // where the thumb's left edge goes
  // The pointer in the window: on the thumb's middle, then where the thumb's middle is to go.
  const QPoint grab = thumb->pos() + ThumbCentre();
  const QPoint drop(TwipsToPixelsX(dropLeft) + ThumbCentre().x(), grab.y());
  // Each event gives the pointer from the thumb's place at that moment, as the window system does.
  LeftMouse(thumb, QEvent::MouseButtonPress, grab - thumb->pos());
  LeftMouse(thumb, QEvent::MouseMove, drop - thumb->pos());
  LeftMouse(thumb, QEvent::MouseButtonRelease, drop - thumb->pos());
  EXPECT_NEAR(shell::Left(thumb), dropLeft, Screen().perPixelX);
  // The player stands at the second the thumb shows (the slider counts whole seconds): 90 % of the
  // 2 s clip is 1.8 s.
  const std::optional<int32_t> secs = f().PosPctToSecs();
  ASSERT_TRUE(secs);
  EXPECT_EQ(*secs, 2);
  p()->waitUntilSettled(5000);
  EXPECT_NEAR(p()->PlayPositionSeconds(), double(*secs), 0.05);
}

TEST_F(Seeking, AClickOnAnMp3sReadoutLeavesTheSliderOn) {
  Show(2);
  // The click opens the Direct Position dialog; its ticks run while it stays open.
  const QPointer<transport::FrmPosition> d = f().Frm_Position();
  f().Picture4_Click();
  for (int i = 0; i < 3 && d && !d->Unloaded && d->Timer1.isActive(); ++i) d->Timer1_Timer();
  EXPECT_TRUE(!d || d->Unloaded);  // a sound file has no frames to step through
  // The status refresh, the slider's tick and the next changes of the details mode keep the slider.
  f().Timer1_Timer();
  f().Timer5_Timer();
  EXPECT_NE(f().Lbl_Pos->text().right(5), " 0.00") << f().Lbl_Pos->text().toStdString();
  for (int i = 0; i < 2; ++i) {
    f().mnu_AllDetOff_Click();
    f().Timer1_Timer();
  }
  EXPECT_TRUE(f().Checked(menus::mnu_ShowSlider)) << f().Lbl_Pos->text().toStdString();
  EXPECT_TRUE(f().Line1->isVisible());
}

// The dialog as it is made: its number is a label, written by the ticks; an arrow steps the
// player while it is held, one step a tick.
TEST_F(Seeking, DirectPositionsArrowsStepWhileHeldAndAClickChangesOnlyTheNumber) {
  Show(1);
  p()->setPositionUnit(0);
  p()->setPlayPositionSeconds(0.4);  // frame 10
  p()->waitUntilSettled(5000);
  f().Picture4_Click();
  // A preview or the dialog's own buttons unload it: its ticks below step the player and wait.
  const test::Held<transport::FrmPosition> d(f().Frm_Position(), "the Direct Position dialog");
  ASSERT_TRUE(d && d->isVisible());
  ASSERT_EQ(p()->PositionUnit(), 1);
  d->Timer1_Timer();
  EXPECT_EQ(d->Opt_Increment[0]->text(), "Units");  // 25 frames a second: whole frames
  const QPoint middle(d->Img_Up->width() / 2, d->Img_Up->height() / 2);
  // Held over three ticks: three frames on, from the number the press put a tenth up.
  LeftMouse(d->Img_Up, QEvent::MouseButtonPress, middle);
  EXPECT_EQ(d->Lbl_Pos->text().toStdString(), transport::PressLabel(10, true, 0));
  for (int i = 0; i < 3; ++i) d->Timer1_Timer();
  LeftMouse(d->Img_Up, QEvent::MouseButtonRelease, middle);
  EXPECT_NEAR(p()->PlayPosition(), 13.1, 1e-9);
  const std::string shown = transport::TickLabel(p()->PlayPosition());
  EXPECT_EQ(d->Lbl_Pos->text().toStdString(), shown);
  // A press and release within one tick: the number shows a tenth more until the next tick,
  // which writes the player's unchanged position back.
  LeftMouse(d->Img_Up, QEvent::MouseButtonPress, middle);
  LeftMouse(d->Img_Up, QEvent::MouseButtonRelease, middle);
  EXPECT_EQ(d->Lbl_Pos->text().toStdString(), transport::PressLabel(13.1, true, 0));
  d->Timer1_Timer();
  EXPECT_NEAR(p()->PlayPosition(), 13.1, 1e-9);
  EXPECT_EQ(d->Lbl_Pos->text().toStdString(), shown);
  // Held down at the start: the player stops at frame 1, not 0.
  LeftMouse(d->Img_Down, QEvent::MouseButtonPress, middle);
  for (int i = 0; i < 20; ++i) d->Timer1_Timer();
  LeftMouse(d->Img_Down, QEvent::MouseButtonRelease, middle);
  EXPECT_EQ(p()->PlayPosition(), 1);
}

}  // namespace
}  // namespace vyro
