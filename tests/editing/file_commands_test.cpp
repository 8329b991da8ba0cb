// The collection file commands Open, New and Save As on the started main window, with scripted
// dialogs: cancels, wrong extensions, invalid files, write failures and the question before a
// changed collection is replaced.
#include "base/folders.h"
#include "editing/editing_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/cd/cd.h"
#include "platform/mci/mci.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/profile/profile.h"
#include "shell/frm_file_open.h"
#include "shell/store_calls.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace vyro {
namespace {

namespace fs = std::filesystem;

dialogs::FileDialogResult Chosen(const fs::path& p) {
  dialogs::FileDialogResult r;
  r.files = {p.string()};
  r.filterIndex = 2;
  return r;
}

class FileCommands : public test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    shows_ = dir_.path() / "shows";
    fs::create_directories(shows_);
    // Another collection: three entries, one named, its own settings.
    WriteShow(shows_ / "other.INI", {"tone.mp3", "clip.mpg", "clip.avi"}, [](Movie& m) {
      if (m.MovieName() == "clip.mpg") m.AltName("The Clip");
      if (m.MovieName() == "clip.avi") m.ZoomLevel(Variant("200%"));
    }, [] {
      gSettings.DefZoom("300");
      gSettings.LoopCol(true);
      gSettings.MuteAtStart(true);
    });
    WriteShow(shows_ / "empty.INI", {});
    test::writeFile(shows_ / "bad.INI", "[Vyro]\r\nSomething=1\r\n");
    WriteCollection({"clip.mpg", "clip.avi"});
    ASSERT_FALSE(Start());
    dlg_->calls.clear();
    profile::faults::Reset();
  }
  void TearDown() override {
    profile::faults::Reset();
    MainWindowTest::TearDown();
  }

  template <class EachEntry = void (*)(Movie&), class Settings = void (*)()>
  void WriteShow(const fs::path& file, const std::vector<std::string>& media, EachEntry each = [](Movie&) {},
                 Settings settings = [] {}) {
    gMovies.Clear();
    gSettings = Vyro2();
    for (const std::string& m : media) {
      Movie e;
      e.Path(media_.string() + "/");
      e.MovieName(m);
      e.LoopEnd(Variant::Double(4));
      each(e);
      gMovies.Add(std::move(e));
    }
    settings();
    ASSERT_TRUE(SubMain::WriteINI(file.parent_path().string() + "/", file.filename().string()));
    gMovies.Clear();
    gSettings = Vyro2();
  }

  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int i = 0; i < MainForm().filList->count(); ++i) out.push_back(MainForm().filList->item(i)->text().toStdString());
    return out;
  }
  std::vector<std::string> Messages() { return dlg_->messages(); }
  // Whether the players' last transport call was a play (the preview plays on) and not a pause.
  bool PlaysOn() {
    const auto& calls = world_.calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->op == "play" || it->op == "pause") return it->op == "play";
    return false;
  }

  fs::path shows_;
};

TEST_F(FileCommands, OpenCancelledOrRefusedLeavesTheCollectionAsItWas) {
  FrmFileOpen& f = MainForm();
  const std::vector<std::string> rows = Rows();
  const std::string title = f.Label1->text().toStdString();
  ASSERT_FALSE(shell::AnyChanged());

  // Cancelled: no box, the paused preview plays on.
  dlg_->queueOpen(std::nullopt);
  f.mnu_LoadShow_Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(gCollFile, "VyroView.INI");
  EXPECT_TRUE(PlaysOn());
  EXPECT_TRUE(f.isEnabled());
  // The dialog as the command sets it, starting in the folder of the last collection opened or
  // saved, the hidden program folder too (where a start leaves it).
  const auto& open = dlg_->calls.at(0).request;
  EXPECT_EQ(open.title, "Vyro - Open existing Collection");
  EXPECT_EQ(open.filterIndex, 2);
  EXPECT_EQ(open.initialFolder, gSettings.LoadFrom());
  EXPECT_TRUE(IsProgramFolder(open.initialFolder)) << open.initialFolder;

  // Another extension: its box, entry 1 previewed again.
  dlg_->calls.clear();
  dlg_->queueOpen(Chosen(shows_ / "other.txt"));
  f.mnu_LoadShow_Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Collections must have an INI extension. This show has NOT been loaded"}));
  EXPECT_EQ(dlg_->calls.back().title, "Vyro Bad Collection Extension");
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(f.iCurMov(), 1);

  // Not a collection file: its box; the collection, its name and title stay.
  dlg_->calls.clear();
  dlg_->queueOpen(Chosen(shows_ / "bad.INI"));
  f.mnu_LoadShow_Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"This is not a valid Vyro Collection File"}));
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(gCollFile, "VyroView.INI");
  EXPECT_EQ(f.Label1->text().toStdString(), title);
  EXPECT_EQ(gMovies.Count(), 2);

  // Dropped, the same file: no dialog, and the name does not linger for the next Open.
  dlg_->calls.clear();
  gDroppedFile = (shows_ / "bad.INI").string();
  f.mnu_LoadShow_Click();
  EXPECT_EQ(Count("Open"), 0);
  EXPECT_TRUE(gDroppedFile.empty());
  dlg_->queueOpen(std::nullopt);
  f.mnu_LoadShow_Click();
  EXPECT_EQ(Count("Open"), 1);
}

TEST_F(FileCommands, OpenReplacesTheCollectionAndAppliesItsSettings) {
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_DefZoom200, true);
  dlg_->queueOpen(Chosen(shows_ / "other.INI"));
  f.mnu_LoadShow_Click();
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  ASSERT_EQ(gMovies.Count(), 3);
  EXPECT_EQ(gMovies.Item(1).MovieName(), "tone.mp3");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"tone.mp3", "The Clip", "clip.avi"}));
  EXPECT_EQ(gCollFile, "other.INI");
  EXPECT_EQ(f.Label1->text().toStdString(), "other Collection");
  EXPECT_EQ(f.Label15->text().toStdString(), "3");
  EXPECT_EQ(f.iCurMov(), 1);
  EXPECT_FALSE(shell::AnyChanged());
  // Only the file's default zoom carries a check; mute and collection looping as the file says.
  EXPECT_FALSE(f.Checked(menus::mnu_DefZoom100));
  EXPECT_FALSE(f.Checked(menus::mnu_DefZoom200));
  EXPECT_TRUE(f.Checked(menus::mnu_DefZoom300));
  EXPECT_TRUE(f.Checked(menus::mnu_LoopCollectionsOnPlayback));
  EXPECT_TRUE(f.Checked(menus::mnu_Audio));
  EXPECT_TRUE(f.Med_Preview->AudioMuted());
  EXPECT_EQ(gSettings.SkinPath(), "Def");
  EXPECT_TRUE(f.isEnabled());
  EXPECT_TRUE(f.Timer1.isActive());

  // A collection without entries: the empty layout, the prompt pulsing at 1500 ms.
  dlg_->queueOpen(Chosen(shows_ / "empty.INI"));
  f.mnu_LoadShow_Click();
  EXPECT_EQ(gMovies.Count(), 0);
  EXPECT_EQ(f.filList->count(), 0);
  EXPECT_EQ(f.lbl_Novid->text().toStdString(), " Empty Collection \n Right click to Add Media to this collection");
  EXPECT_FALSE(f.lbl_Novid->isHidden());
  EXPECT_EQ(f.Timer2.interval(), 1500);
  EXPECT_TRUE(f.Timer2.isActive());
  EXPECT_FALSE(f.Timer1.isActive());
  EXPECT_TRUE(f.Med_Preview->ClipSource().isEmpty());
  EXPECT_EQ(gCollFile, "empty.INI");
}

TEST_F(FileCommands, OpenAsksBeforeReplacingAChangedCollection) {
  FrmFileOpen& f = MainForm();
  // No: the changes are dropped and the file is opened.
  gMovies.Item(2).LoopStart(Variant::Double(1));
  dlg_->queueOpen(Chosen(shows_ / "other.INI"));
  dlg_->queueAnswer(dialogs::No);
  f.mnu_LoadShow_Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Do you want to save the changes you made to 'VyroView.INI' ?"}));
  EXPECT_EQ(gMovies.Count(), 3);

  // Yes: saved first, under the name typed in New's dialog, then the file is opened.
  dlg_->calls.clear();
  gMovies.Item(1).Notes(Variant("changed"));
  dlg_->queueOpen(Chosen(shows_ / "empty.INI"));
  dlg_->queueAnswer(dialogs::Yes);
  dlg_->queueSave(Chosen(shows_ / "kept"));
  f.mnu_LoadShow_Click();
  EXPECT_EQ(Count("Save"), 1);
  EXPECT_EQ(dlg_->calls.at(2).request.title, "Vyro - Save changes to Current Colllection");
  ASSERT_TRUE(fs::exists(shows_ / "kept.INI"));
  EXPECT_TRUE(SubMain::IsValidCollection((shows_ / "kept.INI").string()));
  EXPECT_EQ(gCollFile, "empty.INI");
  EXPECT_EQ(gMovies.Count(), 0);

  // Yes, and the write fails: nothing is replaced.
  dlg_->queueOpen(Chosen(shows_ / "kept.INI"));
  f.mnu_LoadShow_Click();
  ASSERT_EQ(gMovies.Count(), 3);
  dlg_->calls.clear();
  gMovies.Item(1).Notes(Variant("changed again"));
  const std::string before = test::readFile(shows_ / "other.INI");
  dlg_->queueOpen(Chosen(shows_ / "empty.INI"));
  dlg_->queueAnswer(dialogs::Yes);
  dlg_->queueSave(Chosen(shows_ / "other.INI"));
  profile::faults::FailNextReplaces(profile::faults::Step::Write);
  f.mnu_LoadShow_Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Do you want to save the changes you made to 'kept.INI' ?",
                                                   "Failed to write data, Please consult the Error Log\r\n\r\n"
                                                   "Write failed: No space left on device."}));
  EXPECT_EQ(test::readFile(shows_ / "other.INI"), before);
  EXPECT_EQ(gMovies.Count(), 3);
  EXPECT_EQ(gCollFile, "kept.INI");
  EXPECT_TRUE(shell::AnyChanged());
  EXPECT_TRUE(gDroppedFile.empty());

  // Yes, and the save dialog cancelled: nothing is replaced, no box.
  dlg_->calls.clear();
  dlg_->queueOpen(Chosen(shows_ / "empty.INI"));
  dlg_->queueAnswer(dialogs::Yes);
  dlg_->queueSave(std::nullopt);
  f.mnu_LoadShow_Click();
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(gMovies.Count(), 3);
}

TEST_F(FileCommands, NewEmptiesTheCollectionOnlyWhenNothingIsLost) {
  FrmFileOpen& f = MainForm();
  // Changed, Yes, the save dialog cancelled: nothing emptied, the preview plays on.
  gMovies.Item(1).Notes(Variant("changed"));
  dlg_->queueAnswer(dialogs::Yes);
  dlg_->queueSave(std::nullopt);
  f.mnu_New_Click();
  EXPECT_EQ(gMovies.Count(), 2);
  EXPECT_EQ(f.filList->count(), 2);
  EXPECT_TRUE(PlaysOn());
  EXPECT_EQ(gCollFile, "VyroView.INI");

  // Yes, and the write fails: the box, and still nothing emptied; the old file byte for byte.
  dlg_->calls.clear();
  const std::string before = test::readFile(prog_ / "VyroView.INI");
  dlg_->queueAnswer(dialogs::Yes);
  dlg_->queueSave(Chosen(prog_ / "VyroView.INI"));
  profile::faults::FailNextReplaces(profile::faults::Step::Write);
  f.mnu_New_Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Do you want to save the changes you made to 'VyroView.INI' ?",
                                                   "Failed to write data, Please consult the Error Log\r\n\r\n"
                                                   "Write failed: No space left on device."}));
  EXPECT_EQ(test::readFile(prog_ / "VyroView.INI"), before);
  EXPECT_EQ(gMovies.Count(), 2);
  EXPECT_EQ(gCollFile, "VyroView.INI");
  EXPECT_TRUE(shell::AnyChanged());

  // Yes, a name typed without an extension: saved as a collection file that Open takes again.
  dlg_->calls.clear();
  dlg_->queueAnswer(dialogs::Yes);
  dlg_->queueSave(Chosen(shows_ / "mine"));
  f.mnu_New_Click();
  EXPECT_TRUE(fs::exists(shows_ / "mine.INI"));
  EXPECT_FALSE(fs::exists(shows_ / "mine"));
  EXPECT_EQ(gMovies.Count(), 0);
  EXPECT_EQ(f.filList->count(), 0);
  EXPECT_EQ(gCollFile, "Untitled.INI");
  EXPECT_EQ(f.Label1->text().toStdString(), "Untitled Collection");
  EXPECT_EQ(f.lbl_Novid->text().toStdString(), "New Collection\nRight Click to Add Media");
  EXPECT_FALSE(f.lbl_Novid->isHidden());
  EXPECT_TRUE(f.Timer2.isActive());
  EXPECT_FALSE(f.Timer1.isActive());
  dlg_->queueOpen(Chosen(shows_ / "mine.INI"));
  f.mnu_LoadShow_Click();
  EXPECT_EQ(gMovies.Count(), 2);

  // Nothing changed: no question.
  dlg_->calls.clear();
  ASSERT_FALSE(shell::AnyChanged());
  f.mnu_New_Click();
  EXPECT_TRUE(dlg_->calls.empty());
  EXPECT_EQ(gMovies.Count(), 0);
}

TEST_F(FileCommands, SaveAsWritesOnlyCollectionFilesAndKeepsTheFlagsWhenTheWriteFails) {
  FrmFileOpen& f = MainForm();
  gMovies.Item(2).LoopStart(Variant::Double(1));

  // Cancelled: the box, entry 1 previewed, the window usable.
  dlg_->queueSave(std::nullopt);
  f.mnu_SaveShow_Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"The Collection was NOT saved "}));
  EXPECT_EQ(dlg_->calls.back().title, "Vyro - Collection not saved");
  EXPECT_EQ(dlg_->calls.front().request.fileName, "VyroView.INI");
  EXPECT_EQ(f.iCurMov(), 1);
  EXPECT_TRUE(f.isEnabled());
  EXPECT_TRUE(shell::AnyChanged());

  // Another extension: the box, nothing written, the preview plays on.
  dlg_->calls.clear();
  dlg_->queueSave(Chosen(shows_ / "show.txt"));
  f.mnu_SaveShow_Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Collections must be saved with an INI extension. This show has NOT been saved"}));
  EXPECT_FALSE(fs::exists(shows_ / "show.txt"));
  EXPECT_TRUE(PlaysOn());

  // The write fails: the old file byte for byte, the name, title and changed flags kept.
  dlg_->calls.clear();
  const std::string before = test::readFile(shows_ / "other.INI");
  dlg_->queueSave(Chosen(shows_ / "other.INI"));
  profile::faults::FailNextReplaces(profile::faults::Step::Rename);
  f.mnu_SaveShow_Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Failed to write data, Please consult the Error Log\r\n\r\n"
                                                   "Rename failed: Permission denied."}));
  EXPECT_EQ(test::readFile(shows_ / "other.INI"), before);
  EXPECT_EQ(gCollFile, "VyroView.INI");
  EXPECT_EQ(f.Label1->text().toStdString(), "VyroView Collection");
  EXPECT_TRUE(gMovies.Item(2).IsDirty());
  EXPECT_TRUE(f.isEnabled());
  EXPECT_EQ(f.filList->count(), 2);

  // Written: the new name, its title, nothing changed any more.
  dlg_->calls.clear();
  dlg_->queueSave(Chosen(shows_ / "Saved.INI"));
  f.mnu_SaveShow_Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(SubMain::IsValidCollection((shows_ / "Saved.INI").string()));
  EXPECT_EQ(gCollFile, "Saved.INI");
  EXPECT_EQ(f.Label1->text().toStdString(), "Saved Collection");
  EXPECT_FALSE(shell::AnyChanged());
  EXPECT_EQ(gSettings.LoadFrom(), shows_.string() + "/");
  EXPECT_FALSE(f.lbl_Novid->isVisible());
}

// Every save of the collection takes a name typed without an extension as a collection file's
// name: the file is written with ".INI", and Open takes it again with the entries saved.
TEST_F(FileCommands, EverySaveWritesANameTypedWithoutAnExtensionAsACollectionFile) {
  struct Case {
    const char* what;
    const char* typed;
    bool asks;  // a question before the save dialog, answered Yes
    std::function<void(FrmFileOpen&)> save;
  };
  const std::vector<Case> cases = {
      {"Save As", "saved", false, [](FrmFileOpen& f) { f.mnu_SaveShow_Click(); }},
      {"New's save", "before new", true, [](FrmFileOpen& f) { f.mnu_New_Click(); }},
      {"Open's save", "before open", true,
       [this](FrmFileOpen& f) {
         dlg_->queueOpen(Chosen(shows_ / "other.INI"));
         f.mnu_LoadShow_Click();
       }},
      {"the close's save", "at close", true,
       [this](FrmFileOpen& f) { EXPECT_TRUE(Ends([&] { f.Label16_Click(); })); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrmFileOpen& f = MainForm();
    ASSERT_EQ(gMovies.Count(), 2);
    gMovies.Item(2).AltName("Renamed");  // a change to save
    gMovies.Item(2).IsDirty(true);
    dlg_->calls.clear();
    if (c.asks) dlg_->queueAnswer(dialogs::Yes);
    dlg_->queueSave(Chosen(shows_ / c.typed));
    c.save(f);
    EXPECT_FALSE(fs::exists(shows_ / c.typed));
    const fs::path saved = shows_ / (std::string(c.typed) + ".INI");
    ASSERT_TRUE(fs::exists(saved));

    // A new run of the program opens it from the Open dialog.
    test::EndProgramRun();
    prog_ = test::UseProgramFolders(dir_.path());
    WriteCollection({"tone.mp3"});
    ASSERT_FALSE(Start());
    dlg_->calls.clear();
    dlg_->queueOpen(Chosen(saved));
    MainForm().mnu_LoadShow_Click();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(gCollFile, saved.filename().string());
    EXPECT_EQ(MainForm().Label1->text().toStdString(), std::string(c.typed) + " Collection");
    ASSERT_EQ(gMovies.Count(), 2);
    EXPECT_EQ(gMovies.Item(2).AltName(), "Renamed");
    // The next case starts from the program's own collection of two entries.
    test::EndProgramRun();
    prog_ = test::UseProgramFolders(dir_.path());
    WriteCollection({"clip.mpg", "clip.avi"});
    ASSERT_FALSE(Start());
  }
}

// Save As onto a collection file of another user's that the user may not write: nothing is
// written, and the box says why after the program's own words.
TEST_F(FileCommands, TheWriteFailureBoxSaysWhy) {
  FrmFileOpen& f = MainForm();
  gMovies.Item(2).LoopStart(Variant::Double(1));
  const fs::path theirs = shows_ / "theirs.INI";
  fs::copy_file(shows_ / "other.INI", theirs);
  const std::string before = test::readFile(theirs);
  ASSERT_EQ(::chmod(theirs.c_str(), 0444), 0);
  (void)!::chown(theirs.c_str(), test::kOtherUser, gid_t(test::kOtherUser));  // another user's, where allowed
  dlg_->queueSave(Chosen(theirs));
  f.mnu_SaveShow_Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Failed to write data, Please consult the Error Log\r\n\r\nThe file " +
                                                   theirs.string() + " is read-only: Permission denied."}));
  EXPECT_EQ(dlg_->calls.back().title, "Vyro Viewer");
  EXPECT_EQ(test::readFile(theirs), before);
  EXPECT_EQ(gCollFile, "VyroView.INI");
  EXPECT_TRUE(shell::AnyChanged());
}

// Save As onto a name in a folder open to all (as /tmp) that another user made a link to a file
// of the user's: nothing is written through the link, and the box names it. The user's own link
// there is followed, as before.
TEST_F(FileCommands, SaveAsDoesNotWriteThroughAnotherUsersLinkInASharedFolder) {
  FrmFileOpen& f = MainForm();
  gMovies.Item(2).LoopStart(Variant::Double(1));
  const fs::path shared = dir_.path() / "shared";
  test::makeSharedFolder(shared);
  const fs::path mine = dir_.path() / "mine.txt";
  test::writeFile(mine, "my own words\n");
  if (!test::linkOfUser(shared / "coll.INI", mine))
    GTEST_SKIP() << "links can be given to another user only by the super-user";
  dlg_->queueSave(Chosen(shared / "coll.INI"));
  f.mnu_SaveShow_Click();
  ASSERT_EQ(Messages().size(), 1u);
  const std::string box = Messages()[0];
  EXPECT_EQ(box.rfind("Failed to write data, Please consult the Error Log\r\n\r\n", 0), 0u) << box;
  EXPECT_NE(box.find((shared / "coll.INI").string() + " is another user's link to " + mine.string()),
            std::string::npos)
      << box;
  EXPECT_TRUE(test::readFile(mine) == "my own words\n") << fs::file_size(mine) << " bytes";
  EXPECT_TRUE(fs::is_symlink(shared / "coll.INI"));
  EXPECT_EQ(gCollFile, "VyroView.INI");
  EXPECT_TRUE(shell::AnyChanged());

  // The user's own link there leads the collection into the file it names.
  dlg_->calls.clear();
  const fs::path own = dir_.path() / "own.INI";
  test::writeFile(own, "");
  fs::create_symlink(own, shared / "own link.INI");
  dlg_->queueSave(Chosen(shared / "own link.INI"));
  f.mnu_SaveShow_Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(fs::is_symlink(shared / "own link.INI"));
  EXPECT_TRUE(SubMain::IsValidCollection(own.string()));
  EXPECT_EQ(gCollFile, "own link.INI");
  EXPECT_FALSE(shell::AnyChanged());
}

// The same for a link among the folders of the name: in a folder open to all, another user made
// "dir" a link to the user's private folder, which holds the collection file named. Nothing is
// written there, and the box names the link and where it leads.
TEST_F(FileCommands, SaveAsDoesNotWriteThroughAnotherUsersFolderLinkOnThePath) {
  FrmFileOpen& f = MainForm();
  gMovies.Item(2).LoopStart(Variant::Double(1));
  const fs::path shared = dir_.path() / "shared";
  test::makeSharedFolder(shared);
  const fs::path secret = dir_.path() / "private";
  fs::create_directories(secret);
  ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
  test::writeFile(secret / "notes.INI", "my own notes\n");
  if (!test::linkOfUser(shared / "dir", secret))
    GTEST_SKIP() << "links can be given to another user only by the super-user";
  dlg_->queueSave(Chosen(shared / "dir" / "notes.INI"));
  f.mnu_SaveShow_Click();
  ASSERT_EQ(Messages().size(), 1u);
  const std::string box = Messages()[0];
  EXPECT_EQ(box.rfind("Failed to write data, Please consult the Error Log\r\n\r\n", 0), 0u) << box;
  EXPECT_NE(box.find((shared / "dir").string() + " is another user's link to " + secret.string()), std::string::npos)
      << box;
  EXPECT_TRUE(test::readFile(secret / "notes.INI") == "my own notes\n") << fs::file_size(secret / "notes.INI") << " bytes";
  EXPECT_EQ(std::distance(fs::directory_iterator(secret), fs::directory_iterator()), 1);
  EXPECT_EQ(gCollFile, "VyroView.INI");
  EXPECT_TRUE(shell::AnyChanged());
}

TEST_F(FileCommands, AFailureAfterTheOldCollectionIsGoneGivesTheWindowBack) {
  FrmFileOpen& f = MainForm();
  WriteShow(shows_ / "moved.INI", {"clip.mpg", "moved.mpg", "clip.avi"});
  // The load's box about the moved file fails (the scripted answer is no button of it): the
  // load stops half-way, after the old collection was emptied.
  dlg_->queueOpen(Chosen(shows_ / "moved.INI"));
  dlg_->queueAnswer(dialogs::Yes);
  bool ended = false;
  try {
    f.mnu_LoadShow_Click();
  } catch (const dialogs::ProgramEnded&) {
    ended = true;
  }
  ASSERT_FALSE(ended);
  EXPECT_EQ(Messages().back(), "Some Movies were not found - Please check their locations");
  // What the collection now holds is in the playlist, and the window takes input again.
  EXPECT_EQ(f.filList->count(), gMovies.Count());
  EXPECT_TRUE(f.isEnabled());
  EXPECT_TRUE(f.filList->isEnabled());
  EXPECT_TRUE(f.mnu_Dummy->isEnabled());
  EXPECT_TRUE(gDroppedFile.empty());
  EXPECT_EQ(f.Label15->text().toStdString(), std::to_string(gMovies.Count()));
}

TEST_F(FileCommands, OpenTimesCdTracksFromTheDiscInTheDrive) {
  cd::ScopedSimulation discs;
  cd::SimulatedDisc disc;
  disc.trackStartFrames = {150, 13650, 32175, 34425, 38925, 47935};
  disc.leadOutFrame = 53935;
  discs->addDrive("/dev/sr0/", disc);
  mci::ScopedSimulation clock;  // made after the disc, so the device closes before the disc goes
  WriteShow(shows_ / "disc.INI", {"clip.mpg", "Track05.cda"}, [](Movie& m) {
    if (m.MovieName() == "Track05.cda") {
      m.Path("/dev/sr0/");
      m.DurationTime(Variant("N/A"));
    }
  });
  dlg_->queueOpen(Chosen(shows_ / "disc.INI"));
  MainForm().mnu_LoadShow_Click();
  ASSERT_EQ(gMovies.Count(), 2);
  // Track 5 lasts 9010 frames of 1/75 s: two minutes.
  EXPECT_EQ(gMovies.Item(2).DurationTime().toString().substr(0, 3), "02m");
  EXPECT_EQ(gMovies.Item(2).LoopEnd().toString(), gMovies.Item(2).DurationTime().toString());
  EXPECT_EQ(MainForm().Label15->text().toStdString(), "2");
  EXPECT_EQ(MainForm().iCurMov(), 1);
}

}  // namespace
}  // namespace vyro
