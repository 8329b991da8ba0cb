// The frame: the close command and its save question, the fixed size, the minimise.
#include "platform/cd/cd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mci/mci.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/simulation.h"
#include "playback/playback_state.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/layout_rules.h"
#include "shell/shell_state.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <algorithm>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Closing = test::StartedWindowTest;

// ---- Close ----------------------------------------------------------------------------------------

TEST_F(Closing, AnUnchangedCollectionEndsWithoutAQuestion) {
  EXPECT_TRUE(Ends([] { MainForm().Label16_Click(); }));
  EXPECT_EQ(Count("MsgBox"), 0);
}

TEST_F(Closing, CancelKeepsTheProgramRunningAndThePreviewPlaying) {
  gMovies.Item(1).LoopForever(true);
  dlg_->queueAnswer(dialogs::Cancel);
  EXPECT_FALSE(Ends([] { MainForm().Label16_Click(); }));
  ASSERT_EQ(Count("MsgBox"), 1);
  EXPECT_EQ(dlg_->calls[0].prompt, "Do you want to save the changes you made to 'VyroView.INI' ?");
  EXPECT_EQ(dlg_->calls[0].title, "Vyro Viewer");
  EXPECT_TRUE(world_.called("play"));
}

// A CD track playing when the close is cancelled: the close stopped the disc, and it stays stopped
// while the program runs on.
class ClosingOnACdTrack : public Closing {
 protected:
  void SetUp() override {
    Closing::SetUp();
    cd::SimulatedDisc disc;
    disc.trackStartFrames = {150, 13650, 32175};
    disc.leadOutFrame = 40000;
    discs_->addDrive("/sim/cd0/", disc);
  }
  void TearDown() override {
    mci::Reset();
    Closing::TearDown();
  }
  std::string Status(const std::string& what) {
    std::string reply;
    EXPECT_EQ(mci::SendString("status cd " + what, &reply, 30), mci::Ok);
    return reply;
  }
  cd::ScopedSimulation discs_;
  mci::ScopedSimulation clock_;  // made after the disc, so the device closes before the disc goes
};

TEST_F(ClosingOnACdTrack, CancelLeavesTheDiscStopped) {
  FrmFileOpen& f = MainForm();
  AppendEntry("/sim/cd0/", "Track02.cda");
  f.CDIdentTried = true;
  f.PreviewMovie(3, true);
  ASSERT_TRUE(gCDPlaying);
  clock_->advance(3000);
  ASSERT_EQ(Status("mode"), "playing");
  gSettings.IsDirty(true);
  dlg_->queueAnswer(dialogs::Cancel);
  EXPECT_FALSE(Ends([&] { f.Label16_Click(); }));
  EXPECT_FALSE(gCDPlaying);
  EXPECT_EQ(Status("mode"), "stopped");
  const std::string where = Status("position");
  clock_->advance(3000);
  EXPECT_EQ(Status("position"), where);
}

TEST_F(Closing, NoEndsWithoutSaving) {
  gSettings.IsDirty(true);
  const std::string before = test::readFile(prog_ / "VyroView.INI");
  dlg_->queueAnswer(dialogs::No);
  EXPECT_TRUE(Ends([] { MainForm().Label16_Click(); }));
  EXPECT_EQ(test::readFile(prog_ / "VyroView.INI"), before);
}

TEST_F(Closing, ACancelledSaveDialogIsTheCancelOfTheQuestion) {
  gSettings.IsDirty(true);
  dlg_->queueAnswer(dialogs::Yes);
  dlg_->queueSave(std::nullopt);
  EXPECT_FALSE(Ends([] { MainForm().Label16_Click(); }));
  EXPECT_EQ(Count("Save"), 1);
  EXPECT_TRUE(gSettings.IsDirty());
}

TEST_F(Closing, AFailedWriteSaysSoAndTheProgramRunsOnWithItsChanges) {
  gSettings.IsDirty(true);
  dlg_->queueAnswer(dialogs::Yes);
  dialogs::FileDialogResult r;
  r.files = {(dir_.path() / "no-such-folder" / "Mine.INI").string()};
  dlg_->queueSave(r);
  EXPECT_FALSE(Ends([] { MainForm().Label16_Click(); }));
  EXPECT_EQ(dlg_->messages().back(), "Failed to write data, Please consult the Error Log\r\n\r\nCannot create a "
                                     "temporary file in " + (dir_.path() / "no-such-folder").string() +
                                     ": No such file or directory.");
  EXPECT_EQ(gCollFile, "VyroView.INI");
  EXPECT_TRUE(gSettings.IsDirty());
}

TEST_F(Closing, YesWritesTheChosenFileAndEnds) {
  gMovies.Item(2).AltName("Second");
  gMovies.Item(2).IsDirty(true);
  dlg_->queueAnswer(dialogs::Yes);
  dialogs::FileDialogResult r;
  r.files = {(dir_.path() / "Mine.INI").string()};
  dlg_->queueSave(r);
  EXPECT_TRUE(Ends([] { MainForm().Label16_Click(); }));
  EXPECT_EQ(gCollFile, "Mine.INI");
  EXPECT_NE(test::readFile(dir_.path() / "Mine.INI").find("Second"), std::string::npos);
}

TEST_F(Closing, TheNormalWindowSnapsBackToItsSize) {
  FrmFileOpen& f = MainForm();
  f.SetSize(9000, 7000);
  EXPECT_EQ(f.Width(), shell::NormalWidth);
  EXPECT_EQ(f.Height(), shell::NormalHeight);
  f.SetWindowState(2);
  EXPECT_EQ(f.WindowState(), 0);
  EXPECT_EQ(f.Width(), shell::NormalWidth);
}

TEST_F(Closing, MinimiseHandsOverToTheIconWindow) {
  FrmFileOpen& f = MainForm();
  f.Label19_Click();
  EXPECT_TRUE(gMinimised);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(IconForm().Minimised());
  EXPECT_FALSE(IconForm().Timer1.isActive());  // a video entry: no position caption
  // Restoring the icon brings the main window back.
  IconForm().Restore();
  EXPECT_FALSE(gMinimised);
  EXPECT_TRUE(f.isVisible());
}

// The busy clock plays only where the icon window shows. Asked for where the window is hidden or
// minimised (the start, a window's load), it makes no player and opens nothing; the window shown
// plays it; hidden or minimised the clock stands paused, and shown again it plays on in the clip it
// holds.
TEST_F(Closing, TheBusyClockPlaysOnlyWhileTheIconWindowShows) {
  const QString clock = QString::fromStdString((prog_ / "clock.m1v").string());
  QPointer<frmIcon> icon = &IconForm();
  // The last play or pause the clock's engine was given, "" when none.
  auto lastTurn = [&]() -> QString {
    if (!icon || !icon->MediaPlayer1) return {};
    const int engine = static_cast<media::sim::SimEngine*>(icon->MediaPlayer1->engine())->number();
    QString turn;
    for (const media::sim::Call& call : world_.calls())
      if (call.engine == engine && (call.op == "play" || call.op == "pause")) turn = call.op;
    return turn;
  };
  auto plays = [&] {
    return test::waitFor(
        [&] {
          world_.advance(10);
          return icon && icon->MediaPlayer1 && icon->MediaPlayer1->Playing() && lastTurn() == "play";
        },
        20000);
  };
  // The start asked for the clock while the window was hidden, and left it minimised in the task
  // bar; the remote control's load asks again there, and the window is minimised again at once.
  for (const char* when : {"after the start", "after a load on the minimised window"}) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(test::waitFor([&] { return icon && !icon->ClockStarting(); }, 20000));
    ASSERT_TRUE(icon) << "the icon window went";
    EXPECT_TRUE(icon->Minimised());
    EXPECT_EQ(icon->MediaPlayer1, nullptr) << "a clock player was made where no clock shows";
    icon->Connecting(true, false);
    // The display takes each state the window was given.
    QCoreApplication::processEvents();
  }
  // The window shows as the busy indicator while a skin loads: the clock plays there.
  auto showBusy = [](frmIcon& w) {
    w.show();
    w.Connecting(true, false);
  };
  gSkinLoading = true;
  showBusy(*icon);
  ASSERT_TRUE(plays()) << "the clock did not play in the window that shows";
  EXPECT_EQ(icon->MediaPlayer1->ClipSource(), clock);
  EXPECT_EQ(icon->MediaPlayer1->PlayCount(), 100);
  const struct {
    const char* how;
    void (*leave)(frmIcon&);
    void (*back)(frmIcon&);
  } goes[] = {{"hidden", [](frmIcon& w) { w.hide(); }, showBusy},
              {"minimised", [](frmIcon& w) { w.Minimise(); }, [](frmIcon& w) { w.Restore(); }}};
  for (const auto& g : goes) {
    SCOPED_TRACE(g.how);
    const int opens = world_.count("open");
    g.leave(*icon);
    EXPECT_FALSE(icon->MediaPlayer1->Playing());
    EXPECT_EQ(lastTurn(), "pause");
    g.back(*icon);
    EXPECT_TRUE(plays()) << "the clock did not play on";
    ASSERT_TRUE(icon) << "the icon window went";
    // It plays on in the clip it holds.
    EXPECT_EQ(world_.count("open"), opens);
  }
  icon->hide();
  gSkinLoading = false;
}

// Minimised on an entry without a position text, the icon window's caption tick switches the main
// window's four timers off, the drag timer among them, once in the run.
TEST_F(Closing, AnEmptyPositionTextStopsTheMainWindowsTimersOnce) {
  FrmFileOpen& f = MainForm();
  f.Label19_Click();
  ASSERT_TRUE(IconForm().Minimised());
  f.Lbl_Pos->setText("");
  QTimer* const timers[] = {&f.Timer1, &f.Timer2, &f.Timer3, &f.Timer5};
  for (QTimer* t : timers) t->start(3600 * 1000);
  IconForm().Timer1_Timer();
  EXPECT_EQ(IconForm().Caption(), "Vyro");
  for (QTimer* t : timers) EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
  // Later empty ticks only set the caption.
  f.Timer3.start(3600 * 1000);
  IconForm().Timer1_Timer();
  EXPECT_TRUE(f.Timer3.isActive());
  f.Timer3.stop();
}

}  // namespace
}  // namespace vyro
