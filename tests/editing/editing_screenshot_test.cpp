// The main window on a real X display (run under Xvfb) after a user's round on the real players:
// media added, a drop of three files, one entry moved up and given a display name. The screenshot
// and the empty window after New go into the build tree.
#include "editing/editing_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/still_screen.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

TEST(EditingScreenshot, AddDropMoveAndNameOnARealDisplay) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  dialogs::ScopedSimulation dlg;
  menus::SetUnknownNameHandler(
      [](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
  gMovies.Clear();
  gSettings = Vyro2();
  gSettings.NoofUses(40);
  ASSERT_TRUE(SubMain::WriteINI(prog.string() + "/", "VyroView.INI"));
  gSettings = Vyro2();

  SubMain::Main({}, dir.path().string());
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(test::waitFor([&] { return f.isVisible() && f.windowHandle() && f.windowHandle()->isExposed(); }, 10000));
  const fs::path media = test::mediaDir();
  for (const char* name : {"clip.mpg", "tone.mp3"}) f.AddMoviesm((media / name).string());
  // Three files dropped on the window in the order c, A, b.
  const fs::path drop = dir.path() / "drop";
  fs::create_directories(drop);
  for (const char* name : {"c.mpg", "A.mpg", "b.mpg"}) fs::copy_file(media / "small.mpg", drop / name);
  f.Form_OLEDragDrop({(drop / "c.mpg").string(), (drop / "A.mpg").string(), (drop / "b.mpg").string()});
  ASSERT_EQ(f.filList->count(), 5);
  EXPECT_EQ(f.filList->item(2)->text().toStdString(), "A.mpg");
  EXPECT_EQ(f.filList->item(4)->text().toStdString(), "c.mpg");
  // The last file moved up one place and named.
  f.filList->setCurrentRow(4);
  f.mnu_Advmovie_Click();
  ASSERT_EQ(f.filList->currentRow(), 3);
  dlg->queueInput("The last drop, moved up");
  f.mnu_SectionName_Click();
  EXPECT_EQ(f.filList->item(3)->text().toStdString(), "The last drop, moved up");
  f.filList->setCurrentRow(0);
  f.filList_MouseUp(1, 0);
  test::waitFor([&] { return f.Med_Preview->PlayPosition() > 0.5; }, 10000);
  f.Med_Preview->PausePlayback();
  test::waitForStillScreen(f.frameGeometry());
  const QImage shot = f.screen()->grabWindow(0, f.x(), f.y(), f.width(), f.height()).toImage();
  EXPECT_TRUE(shot.save("editing-round.png"));
  // New, not saving the changes: the empty window with its prompt.
  dlg->queueAnswer(dialogs::No);
  f.mnu_New_Click();
  EXPECT_EQ(f.filList->count(), 0);
  test::waitForStillScreen(f.frameGeometry());
  EXPECT_TRUE(f.screen()->grabWindow(0, f.x(), f.y(), f.width(), f.height()).toImage().save("editing-new.png"));
  UnloadMainForm();
  menus::SetUnknownNameHandler({});
}

}  // namespace
}  // namespace vyro
