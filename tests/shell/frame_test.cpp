// The frame: the close command and its save question, the fixed size, the minimise.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/simulation.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/layout_rules.h"
#include "shell/shell_state.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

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
  EXPECT_EQ(dlg_->messages().back(), "Failed to write data, Please consult the Error Log");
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

// The busy indicator loads and plays its clock whether or not the icon window shows: during the
// start the window stays hidden, and the clock plays where nobody sees it.
TEST_F(Closing, TheBusyClockPlaysInAHiddenIconWindow) {
  frmIcon& icon = IconForm();
  icon.hide();
  gStartupPending = true;
  world_.clearCalls();
  icon.Connecting(true, false);
  const QString clock = QString::fromStdString((prog_ / "clock.m1v").string());
  auto played = [&] {
    if (!icon.MediaPlayer1 || icon.MediaPlayer1->ClipSource() != clock) return false;
    const int engine = static_cast<media::sim::SimEngine*>(icon.MediaPlayer1->engine())->number();
    return std::any_of(world_.calls().begin(), world_.calls().end(),
                       [&](const media::sim::Call& c) { return c.engine == engine && c.op == "play"; });
  };
  EXPECT_TRUE(test::waitFor(
      [&] {
        world_.advance(10);
        return played();
      },
      20000));
  EXPECT_EQ(icon.MediaPlayer1 ? icon.MediaPlayer1->PlayCount() : 0, 100);
  EXPECT_FALSE(icon.isVisible());
  EXPECT_EQ(icon.Caption(), "Vyro");
  gStartupPending = false;
}

}  // namespace
}  // namespace vyro
