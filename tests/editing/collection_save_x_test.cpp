// The saves of a collection on a real X display (run under Xvfb), with the program's own boxes and
// file dialog answered through their widgets as a user answers them: a collection built from
// media of another folder, Save As from the menu, then the close hot spot with Yes, each taken with
// Enter; the next start shows the collection.
#include "platform/dialogs/dialogs.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/program_state.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/file_dialog_user.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

std::string Folder(const fs::path& p) { return fs::weakly_canonical(p).string(); }

QAbstractButton* ButtonOf(QMessageBox* box, QMessageBox::ButtonRole role) {
  for (QAbstractButton* b : box->buttons())
    if (box->buttonRole(b) == role) return b;
  return nullptr;
}

// What the save dialog offered: its folder and the name in its name field.
struct Offered {
  std::string folder, name;
};

// Takes what the next save dialog offers with Enter, as a user keeps the collection where it is,
// and confirms the replacement of the file that is there.
void TakeTheOfferedSave(Offered& offered) {
  test::WhenShown<QFileDialog>([&offered](QFileDialog* d) {
    offered.folder = Folder(d->directory().absolutePath().toStdString());
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    offered.name = name ? name->text().toStdString() : "";
    if (offered.name.empty() || !name) {
      d->reject();  // nothing offered: the user would have to look for the file
      return;
    }
    test::WhenShown<QMessageBox>([](QMessageBox* replace) { QTest::mouseClick(ButtonOf(replace, QMessageBox::YesRole), Qt::LeftButton); });
    QTest::keyClick(name, Qt::Key_Return);
  });
}

void StartOn(const fs::path& root) {
  gMovies.Clear();
  gSettings = Vyro2();
  SubMain::Main({}, root.string());
}

// The program started on `root` with an empty collection that has run before (no start-up clip),
// its window on the screen.
void StartOnAnEmptyCollection(const fs::path& prog, const fs::path& root) {
  menus::SetUnknownNameHandler([](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
  gMovies.Clear();
  gSettings = Vyro2();
  gSettings.NoofUses(40);
  ASSERT_TRUE(SubMain::WriteINI(prog.string() + "/", "VyroView.INI"));
  StartOn(root);
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(test::waitFor([&] { return f.isVisible() && f.windowHandle() && f.windowHandle()->isExposed(); }, 20000));
}

TEST(CollectionSaves, SaveAsAndTheCloseOfferTheCollectionFileTheNextStartReads) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  test::ScopedRealDialogs dlg;
  dlg->realBoxTitles = {"Vyro Viewer"};
  dlg->realSave = true;
  StartOnAnEmptyCollection(prog, dir.path());
  if (HasFatalFailure()) return;
  FrmFileOpen& f = MainForm();

  // Media of another folder: the import keeps that folder as the one it last used.
  const fs::path media = dir.path() / "Videos";
  fs::create_directories(media);
  for (const char* name : {"clip.mpg", "clip.avi", "small.mpg"}) fs::copy_file(test::mediaDir() / name, media / name);
  f.AddMoviesm((media / "clip.mpg").string());
  f.AddMoviesm((media / "clip.avi").string());
  ASSERT_EQ(gMovies.Count(), 2);
  ASSERT_EQ(Folder(gSettings.LoadFrom()), Folder(media));

  // Save As from the menu offers the collection's own file.
  Offered saveAs;
  TakeTheOfferedSave(saveAs);
  f.mnu_SaveShow_Click();
  EXPECT_EQ(saveAs.folder, Folder(prog));
  EXPECT_EQ(saveAs.name, "VyroView.INI");
  EXPECT_FALSE(fs::exists(media / "VyroView.INI")) << "a second copy beside the media";

  // One more entry, then the close hot spot: Yes, and the save dialog taken as it comes.
  f.AddMoviesm((media / "small.mpg").string());
  ASSERT_EQ(gMovies.Count(), 3);
  std::string question;
  test::WhenShown<QMessageBox>([&question](QMessageBox* box) {
    question = box->text().toStdString();
    QTest::mouseClick(ButtonOf(box, QMessageBox::YesRole), Qt::LeftButton);
  });
  Offered atClose;
  TakeTheOfferedSave(atClose);
  EXPECT_THROW(f.Label16_Click(), dialogs::ProgramEnded);
  EXPECT_EQ(question, "Do you want to save the changes you made to 'VyroView.INI' ?");
  EXPECT_EQ(atClose.folder, Folder(prog));
  EXPECT_EQ(atClose.name, "VyroView.INI");
  EXPECT_FALSE(fs::exists(media / "VyroView.INI"));
  test::EndProgramRun();

  // The next start shows the collection.
  StartOn(dir.path());
  FrmFileOpen& again = MainForm();
  ASSERT_TRUE(test::waitFor([&] { return again.isVisible(); }, 20000));
  EXPECT_EQ(again.filList->count(), 3);
  EXPECT_EQ(gMovies.Count(), 3);
  test::EndProgramRun();
  menus::SetUnknownNameHandler({});
}

// A collection saved in the program folder, the hidden folder where the program keeps its own: after
// a restart Open Existing Collection starts there, lists it, and a double click opens it.
TEST(CollectionSaves, OpenStartsInTheFolderOfTheLastSaveAfterARestartHiddenOrNot) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  // The program folder lies below a hidden folder, as the user's data folder does.
  const fs::path prog = test::UseProgramFolders(dir.path() / ".local");
  test::ScopedRealDialogs dlg;
  dlg->realOpen = true;
  dlg->realSave = true;
  StartOnAnEmptyCollection(prog, dir.path());
  if (HasFatalFailure()) return;
  FrmFileOpen& f = MainForm();
  const fs::path media = dir.path() / "Videos";
  fs::create_directories(media);
  fs::copy_file(test::mediaDir() / "clip.mpg", media / "clip.mpg");
  f.AddMoviesm((media / "clip.mpg").string());
  ASSERT_EQ(gMovies.Count(), 1);

  // Saved as "myshow" in the folder the dialog offers: the program folder. The new name is asked
  // about, and created on Yes.
  std::string savedIn, question;
  test::WhenShown<QFileDialog>([&savedIn, &question](QFileDialog* d) {
    savedIn = Folder(d->directory().absolutePath().toStdString());
    test::WhenShown<QMessageBox>([&question](QMessageBox* box) {
      question = box->text().toStdString();
      QTest::mouseClick(ButtonOf(box, QMessageBox::YesRole), Qt::LeftButton);
    });
    // Typed once the folder is read (the offered name is filled in when it is).
    test::WaitListed(d, {"VyroView.INI"});
    test::TypeAndEnter(d, "myshow");
  });
  f.mnu_SaveShow_Click();
  ASSERT_EQ(savedIn, Folder(prog));
  EXPECT_EQ(question, "myshow.INI does not exist. Do you want to create it?");
  ASSERT_TRUE(fs::exists(prog / "myshow.INI"));
  test::EndProgramRun();

  // After a restart (on the program's own collection), Open starts where the collection was saved.
  StartOn(dir.path());
  FrmFileOpen& again = MainForm();
  ASSERT_TRUE(test::waitFor([&] { return again.isVisible(); }, 20000));
  ASSERT_EQ(gCollFile, "VyroView.INI");
  std::string openedIn;
  QStringList listed;
  test::WhenShown<QFileDialog>([&](QFileDialog* d) {
    openedIn = Folder(d->directory().absolutePath().toStdString());
    test::WaitListed(d, {"myshow.INI"});
    listed = test::ListedNames(d);
    if (!test::DoubleClickName(d, "myshow.INI")) d->reject();
  });
  again.mnu_LoadShow_Click();
  EXPECT_EQ(openedIn, Folder(prog));
  EXPECT_TRUE(listed.contains("myshow.INI")) << listed.join(", ").toStdString();
  EXPECT_EQ(gCollFile, "myshow.INI");
  EXPECT_EQ(again.filList->count(), 1);
  test::EndProgramRun();
  menus::SetUnknownNameHandler({});
}

}  // namespace
}  // namespace vyro
