// A hand-over while a box is up, on a real X display (run under Xvfb): the main window shows the
// "No Audio animations" box for an MP3 entry chosen in the playlist, and a second
// real start of VyroView hands a file over meanwhile. The box stays one box, its OK closes it, and
// the handed-over file is added once it has closed.
#include "platform/dialogs/dialogs.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/second_start.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

constexpr int ProgramWaitMs = 120000;

int BoxesTitled(const QString& title) {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMessageBox*>(w) && w->isVisible() && w->windowTitle() == title) ++n;
  return n;
}

TEST(HandOverWithABoxUp, TheBoxStaysOneAndTheFileComesWhenItHasClosed) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  test::ScopedRealDialogs dlg;
  dlg->realBoxTitles = {"No Audio animations"};
  menus::SetUnknownNameHandler([](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
  const fs::path media = test::mediaDir();
  gMovies.Clear();
  gAudMovies.Clear();
  for (const char* name : {"clip.mpg", "tone.mp3"}) {
    Movie m;
    m.Path(media.string() + "/");
    m.MovieName(name);
    gMovies.Add(std::move(m));
  }
  gSettings.NoofUses(40);
  gSettings.CDAutoAnim(true);  // audio entries switch the animations on by themselves
  ASSERT_TRUE(test::StartOnSavedCollection(prog, dir.path()));
  FrmFileOpen& f = MainForm();
  ASSERT_EQ(f.filList->count(), 2);
  ASSERT_EQ(gAudMovies.Count(), 0);
  ASSERT_TRUE(test::waitFor([&] { return f.Timer6.isActive(); }, 20000));
  int ticks = 0;
  QObject::connect(&f.Timer6, &QTimer::timeout, [&ticks] { ++ticks; });

  // While the box is up: a second start with a file, the command timer's ticks, then OK.
  int boxesWhileUp = 0, entriesWhileUp = 0;
  bool handedOver = false;
  test::WhenShown<QMessageBox>([&](QMessageBox* box) {
    handedOver = test::HandOverBySecondStart(prog, dir.path() / "second", (media / "small.mpg").string(),
                                             ProgramWaitMs, dir.path() / "second.txt");
    // The running program has had the text and its command timer has ticked a few times since.
    test::waitFor([] { return !Messenger().empty(); }, ProgramWaitMs);
    const int at = ticks;
    test::waitFor([&] { return ticks >= at + 4; }, ProgramWaitMs);
    boxesWhileUp = BoxesTitled("No Audio animations");
    entriesWhileUp = gMovies.Count();
    for (QAbstractButton* b : box->buttons())
      if (box->buttonRole(b) == QMessageBox::AcceptRole) QTest::mouseClick(b, Qt::LeftButton);
  });
  ASSERT_TRUE(gSettings.CDAutoAnim());
  // The MP3 chosen in the playlist: its preview switches the animations on and tells of none.
  f.filList->setCurrentRow(1);
  f.filList_MouseUp(1, 0);
  EXPECT_TRUE(handedOver) << test::readFile(dir.path() / "second.txt");
  EXPECT_EQ(boxesWhileUp, 1);
  EXPECT_EQ(entriesWhileUp, 2) << "the file was added while the box was up";
  EXPECT_EQ(BoxesTitled("No Audio animations"), 0) << "OK did not close the box";
  int shown = 0;
  for (const auto& c : dlg->calls) shown += c.kind == "MsgBox" && c.title == "No Audio animations";
  EXPECT_EQ(shown, 1);
  // The box closed: the next tick adds the file.
  EXPECT_TRUE(test::waitFor([] { return gMovies.Count() == 3; }, ProgramWaitMs));
  if (gMovies.Count() == 3) {
    EXPECT_EQ(gMovies.Item(3).MovieName(), "small.mpg");
  }
  UnloadMainForm();
  menus::SetUnknownNameHandler({});
}

}  // namespace
}  // namespace vyro
