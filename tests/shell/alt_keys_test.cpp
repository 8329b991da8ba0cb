// The Alt-letter command table and the window's key-up handler.
#include "platform/dialogs/dialogs.h"
#include "shell/frm_file_open.h"
#include "shell/keys.h"
#include "shell/shell_state.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Shell = test::MainWindowTest;
using Closing = test::StartedWindowTest;

// ---- Keys ------------------------------------------------------------------------------------------

TEST_F(Closing, AltLettersRunTheirRows) {
  FrmFileOpen& f = MainForm();
  const bool easy = f.Checked("mnu_Easy");
  const bool shown = RemoteControl().Visible();
  f.Form_KeyUp('T', shell::AltKey);
  EXPECT_NE(f.Checked("mnu_Easy"), easy);
  EXPECT_EQ(RemoteControl().Visible(), shown);
  f.Form_KeyUp('L', shell::AltKey);
  EXPECT_EQ(f.Checked("mnu_Easy"), easy);
  EXPECT_EQ(RemoteControl().Visible(), f.Checked("mnu_Easy"));
  // Alt+S opens the Save dialog; Alt+F4 is no letter and opens nothing.
  dlg_->queueSave(std::nullopt);
  f.Form_KeyUp('S', shell::AltKey);
  EXPECT_EQ(Count("Save"), 1);
  f.Form_KeyUp(115, shell::AltKey);
  EXPECT_EQ(Count("Save"), 1);
  // Letters without a row do nothing (the cancelled Save As reported its cancel in a box).
  for (int c : {'C', 'E', 'G', 'J', 'K', 'Q', 'Y', 'Z'}) f.Form_KeyUp(c, shell::AltKey);
  EXPECT_EQ(int(dlg_->calls.size()), 2);
  // With no row selected nothing runs; during early start-up nothing at all.
  f.filList->setCurrentRow(-1);
  f.Form_KeyUp('S', shell::AltKey);
  EXPECT_EQ(Count("Save"), 1);
  f.filList->setCurrentRow(0);
  gEarlyStartup = true;
  f.Form_KeyUp('S', shell::AltKey);
  EXPECT_EQ(Count("Save"), 1);
  gEarlyStartup = false;
  // Alt+X on an unchanged collection ends at once.
  EXPECT_TRUE(Ends([&] { f.Form_KeyUp('X', shell::AltKey); }));
}

TEST_F(Shell, OnAnEmptyCollectionAltOOpensAndOtherLettersAddMedia) {
  ASSERT_FALSE(Start());
  FrmFileOpen& f = MainForm();
  dlg_->calls.clear();
  f.Form_KeyUp('S', shell::AltKey);
  ASSERT_EQ(Count("Open"), 1);
  EXPECT_EQ(dlg_->calls.back().prompt, "Add Media to Collection - Use Shift Extend to add many clips.");
  f.Form_KeyUp('O', shell::AltKey);
  f.Form_KeyUp('O', 0);
  EXPECT_EQ(Count("Open"), 3);
  EXPECT_EQ(dlg_->calls.back().prompt, "Vyro - Open existing Collection");
}

}  // namespace
}  // namespace vyro
