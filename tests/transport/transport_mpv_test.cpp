// The transport in the main window on libmpv with the generated clip.mpg (2 s, 25 frames a second):
// play and pause, the frame steps and their hold, the thumb and the strip, the section from the
// Direct Position dialog, and reverse play. Frames are checked on the engine's own position.
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/process/process.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/program_state.h"
#include "shell/shell_state.h"
#include "store/collection.h"
#include "store/main_window.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "transport/frm_position.h"
#include "transport/line_control.h"
#include "transport/slider_math.h"
#include "transport/transport_state.h"

#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <mpv/client.h>

#include <cmath>
#include <filesystem>

#include <sys/stat.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

double MpvTime(media::MediaPlayer* p) {
  double v = -1;
  mpv_get_property(static_cast<media::MpvEngine*>(p->engine())->handle(), "time-pos", MPV_FORMAT_DOUBLE, &v);
  return v;
}
bool MpvPaused(media::MediaPlayer* p) {
  int v = 0;
  mpv_get_property(static_cast<media::MpvEngine*>(p->engine())->handle(), "pause", MPV_FORMAT_FLAG, &v);
  return v != 0;
}
// The frame the engine stands on.
long EngineFrame(media::MediaPlayer* p) {
  p->waitUntilSettled(5000);
  return std::lround(MpvTime(p) * 25);
}

class TransportMpvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    media::mpvSettings().audioOutput = QStringLiteral("null");
    media::mpvSettings().pcmFile.clear();
    ResetProgramState();
    const fs::path prog = dir_.path() / "prog", run = dir_.path() / "run";
    fs::create_directories(prog);
    fs::create_directories(run);
    ::chmod(run.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run.string()));
    SetProgramFolder(prog);
    SeedProgramFolder();
    gMovies.Clear();
    Movie m;
    m.Path(test::mediaDir().string() + "/");
    m.MovieName("clip.mpg");
    m.DurationTime(Variant("2"));
    m.DurationFrames(Variant("50"));
    gMovies.Add(std::move(m));
    gEarlyStartup = false;
    f().show();
    SetMainWindow(&f());
    f().filList->addItem("clip.mpg");
    f().filList->setCurrentRow(0);
    f().PreviewMovie(1, true);
    p()->PausePlayback();
    ASSERT_TRUE(p()->DurationKnown());
    gPreviewPlaying = false;
  }
  void TearDown() override {
    SetMainWindow(nullptr);
    UnloadMainForm();
    gMovies.Clear();
  }
  FrmFileOpen& f() { return MainForm(); }
  media::MediaPlayer* p() { return f().Med_Preview; }
  void StandOnFrame(double frame) {
    p()->PausePlayback();
    p()->setPositionUnit(1);
    p()->setPlayPosition(frame);
    ASSERT_EQ(EngineFrame(p()), frame);
  }
  void ShowSlider() {
    f().SetChecked(menus::mnu_ShowSlider, true);
    f().SweepDone = true;
    f().ShowSliderStuff(false);
    ASSERT_TRUE(f().Line1->isVisible());
  }
  double LeftAt(int pct) {
    const transport::Track t{f().Line1->X1(), f().Line1->X2(), f().Line1->Y1()};
    return t.x1 + pct * *transport::IntUnit(t);
  }

  test::TempDir dir_;
  dialogs::ScopedSimulation dlg_;
  process::ScopedSimulation proc_;
};

TEST_F(TransportMpvTest, PlayAndPause) {
  f().SetChecked(menus::mnu_ShowSlider, true);
  f().Img_Play_Click();
  EXPECT_TRUE(gPreviewPlaying);
  ASSERT_TRUE(test::waitFor([&] { return MpvTime(p()) > 0.3; }, 10000));
  EXPECT_FALSE(MpvPaused(p()));
  f().Image8_Click();
  EXPECT_FALSE(gPreviewPlaying);
  EXPECT_TRUE(test::waitFor([&] { return MpvPaused(p()); }, 5000));
}

TEST_F(TransportMpvTest, StepsLandOnExactFrames) {
  struct Case {
    const char* name;
    void (FrmFileOpen::*member)();
    long frame;
  } cases[] = {{"Adv1", &FrmFileOpen::Adv1, 21},
               {"Adv5", &FrmFileOpen::Adv5, 25},
               {"Rew1", &FrmFileOpen::Rew1, 19},
               {"Rew5", &FrmFileOpen::Rew5, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandOnFrame(20);
    (f().*c.member)();
    EXPECT_EQ(EngineFrame(p()), c.frame);
  }
}

TEST_F(TransportMpvTest, AHoldRepeatsThroughTimer8Ticks) {
  StandOnFrame(10);
  f().StepHotspot_MouseDown(f().Lbl_F1Dummy);
  for (int i = 0; i < 3; ++i) f().Timer8_Timer();
  EXPECT_EQ(EngineFrame(p()), 13);
  f().StepHotspot_MouseUp(f().Lbl_F1Dummy);
  f().Timer8_Timer();
  EXPECT_EQ(EngineFrame(p()), 13);
}

TEST_F(TransportMpvTest, ThumbReleaseAndStripClickSeekAndPlayOnOnlyWhenPlaying) {
  ShowSlider();
  // The length counts in whole seconds (the integer part of the clip's 1.99 s or 2 s), so 60 % and
  // 70 % both make 1 s. Paused: the thumb at 60 % goes to 1 s and stays paused.
  StandOnFrame(0);
  shell::SetLeft(f().ImageBlob, LeftAt(60));
  EXPECT_EQ(f().PosPctToSecs(), 1);
  f().ImageBlob_MouseUp(1, 0, 0, 0);
  p()->waitUntilSettled(5000);
  EXPECT_NEAR(MpvTime(p()), 1.0, 0.021);
  EXPECT_TRUE(MpvPaused(p()));
  // Playing: a click on the strip at 70 % plays on from 1 s.
  StandOnFrame(0);
  f().Img_Play_Click();
  ASSERT_TRUE(gPreviewPlaying);
  f().Lbl_Line_MouseUp(1, 0, LeftAt(70) - shell::Left(f().Lbl_Line), 0);
  p()->waitUntilSettled(5000);
  EXPECT_GE(MpvTime(p()), 0.99);
  EXPECT_TRUE(test::waitFor([&] { return MpvTime(p()) > 1.2; }, 5000));
  EXPECT_FALSE(MpvPaused(p()));
}

TEST_F(TransportMpvTest, TheDialogsApplyStoresSecondsAndTheSectionPlaysAlone) {
  p()->setPositionUnit(0);
  f().Picture4_Click();
  transport::FrmPosition* d = f().Frm_Position();
  ASSERT_TRUE(d->isVisible());
  EXPECT_EQ(p()->PositionUnit(), 1);
  p()->setPlayPosition(10);
  d->Opt_Whatto[0]->setChecked(true);
  d->Cmd_Done_Click();
  EXPECT_NEAR(gMovies.Item(1).LoopStart().toDouble(), 0.4, 1e-9);
  p()->setPositionUnit(1);
  p()->setPlayPosition(30);
  d = f().Frm_Position();
  d->Opt_Whatto[1]->setChecked(true);
  d->Cmd_Done_Click();
  EXPECT_NEAR(gMovies.Item(1).LoopEnd().toDouble(), 1.2, 1e-9);
  // The entry's section on the player (the preview that followed Apply has applied it too).
  f().SectionToPlay(1);
  int ends = 0;
  QObject::connect(p(), &media::MediaPlayer::ClipEnded, [&] { ++ends; });
  p()->setPositionUnit(0);
  p()->setPlayPositionSeconds(0.4);
  f().Img_Play_Click();
  ASSERT_TRUE(test::waitFor([&] { return ends > 0; }, 10000));
  EXPECT_LE(MpvTime(p()), 1.3);
  test::waitFor([&] { return false; }, 600);  // nothing more ends
  EXPECT_EQ(ends, 1);
}

TEST_F(TransportMpvTest, ReverseTicksStepBackOneFrameAndWrapAtTheStart) {
  StandOnFrame(2);
  f().Timer7_Timer();
  EXPECT_EQ(EngineFrame(p()), 1);
  f().Timer7_Timer();
  EXPECT_EQ(EngineFrame(p()), 0);
  f().Timer7_Timer();
  EXPECT_EQ(p()->PlayPosition(), p()->ClipDuration());  // wrapped to the end
  f().Timer7_Timer();
  EXPECT_EQ(p()->PlayPosition(), 49);
  // Frame 49 is the clip's last picture, the one the end shows too, and there libmpv gives the
  // clip's end as its time, not the picture's own: the step after it shows that the steps go on
  // one frame at a time from there, on a picture whose time is its own.
  f().Timer7_Timer();
  EXPECT_EQ(p()->PlayPosition(), 48);
  EXPECT_EQ(EngineFrame(p()), 48);
}

}  // namespace
}  // namespace vyro
