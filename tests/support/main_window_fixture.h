#pragma once
// A fresh program folder, runtime folder and empty collection for tests that run the main
// window's start-up, with the dialogs, processes and players simulated; and the fixtures of the
// main window's tests: one that starts the program on a collection it writes, and one already
// started on two entries.
#include "base/folders.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/simulation.h"
#include "platform/mixer/mixer.h"
#include "platform/process/process.h"
#include "platform/singleinstance/singleinstance.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/program_state.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/main_window.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "tools/cddb_client.h"

#include <QByteArray>
#include <QListWidget>
#include <QWindow>
#include <filesystem>
#include <vector>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vyro::test {

// Gives the program a seeded program folder and a private runtime folder below `root`, and returns
// the program folder.
inline std::filesystem::path UseProgramFolders(const std::filesystem::path& root) {
  const std::filesystem::path prog = root / "prog", run = root / "run";
  std::filesystem::create_directories(prog);
  std::filesystem::create_directories(run);
  ::chmod(run.c_str(), 0700);
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run.string()));
  SetProgramFolder(prog);
  SeedProgramFolder();
  return prog;
}

// Makes the collection in the globals an entry of each file, in order.
inline void CollectionOf(const std::vector<std::filesystem::path>& files) {
  gMovies.Clear();
  for (const std::filesystem::path& file : files) {
    Movie m;
    m.Path(file.parent_path().string() + "/");
    m.MovieName(file.filename().string());
    gMovies.Add(std::move(m));
  }
}

// Saves the collection and settings in the globals into `programFolder` (the folder
// UseProgramFolders gave), clears them and starts the program as a user does on `root`. False when
// the save fails.
inline bool SaveCollectionAndStart(const std::filesystem::path& programFolder, const std::filesystem::path& root) {
  if (!SubMain::WriteINI(programFolder.string() + "/", "VyroView.INI")) return false;
  gMovies.Clear();
  gSettings = Vyro2();
  SubMain::Main({}, root.string());
  return true;
}

// SaveCollectionAndStart, then waits up to 10 s for the main window to be shown on screen. False
// when the save fails or the window never shows.
inline bool StartOnSavedCollection(const std::filesystem::path& programFolder, const std::filesystem::path& root) {
  if (!SaveCollectionAndStart(programFolder, root)) return false;
  FrmFileOpen& f = MainForm();
  return waitFor([&] { return f.isVisible() && f.windowHandle() && f.windowHandle()->isExposed(); }, 10000);
}

// Ends what a start left behind: the main and icon windows unloaded, the mailbox closed and no
// main window behind the store's calls.
inline void UnloadStartedProgram() {
  // A start still waiting to run its rest would run it on the window that goes.
  SubMain::ForgetStart();
  UnloadMainForm();
  UnloadIconForm();
  Messenger().close();
  SetMainWindow(nullptr);
}

// Ends a run of the program started in this process, as a new start of the program would find it:
// what the start left behind gone and the program-wide values reset.
inline void EndProgramRun() {
  UnloadStartedProgram();
  ResetProgramState();
}

// A fresh program folder and runtime folder, an empty collection, the dialogs, outside programs and
// the mixer simulated; the players as they are (libmpv, unless a fixture installs the simulation).
class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    // The CD identification of a track entry never reaches the real CD database: its requests
    // are refused at once on the loopback address.
    savedCddb_ = cddb::Server();
    cddb::Server().host = "127.0.0.1:1";
    // A menu name that the table does not have fails the test at once.
    menus::SetUnknownNameHandler(
        [](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
    // The application's own rules, as the program's main installs them.
    shell::DropKeyReleasesFromOtherWindows();
    previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    prog_ = UseProgramFolders(dir_.path());
    gMovies.Clear();
    gAudMovies.Clear();
    gSettings = Vyro2();
    gCollFile.clear();
    gStartupPending = false;
  }
  void TearDown() override {
    UnloadStartedProgram();
    gMovies.Clear();
    menus::SetUnknownNameHandler({});
    qputenv("XDG_RUNTIME_DIR", previousRuntime_);
    cddb::Server() = savedCddb_;
  }

  TempDir dir_;
  cddb::ServerSettings savedCddb_;
  std::filesystem::path prog_;
  QByteArray previousRuntime_;
  dialogs::ScopedSimulation dlg_;
  process::ScopedSimulation proc_;
  // The sound card's mixer: it opens and has no lines, unless a test scripts some.
  mixer::ScopedSimulation mixer_;
};

// The same on the simulated players.
class ShellFixture : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    for (const char* clip : {"clock.m1v", "cdmovie3.m1v"})
      world_.addClip(QString::fromStdString((prog_ / clip).string()), {});
  }

  media::sim::World world_;
};

// The program started by a test on the simulated players, with helpers to write its collection,
// run it and count the boxes and dialogs it showed.
class MainWindowTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    SetLargeFonts(false);
    media_ = mediaDir();
    media::sim::Clip picture;
    picture.width = 320;
    picture.height = 240;
    picture.duration = 4;
    for (const char* m : {"clip.mpg", "clip.avi", "tone.mp3"})
      world_.addClip(QString::fromStdString((media_ / m).string()), picture);
  }

  // Writes the program's settings file with these media as its entries (and a configured clip).
  void WriteCollection(const std::vector<std::string>& media, const std::string& startupClip = "") {
    gMovies.Clear();
    for (const std::string& m : media) {
      Movie e;
      e.Path(media_.string() + "/");
      e.MovieName(m);
      // The clips' length is known (4 s), so a preview has no length to store into the entry.
      e.LoopEnd(Variant::Double(4));
      gMovies.Add(std::move(e));
    }
    gSettings.DefaultStartupVid(startupClip);
    ASSERT_TRUE(SubMain::WriteINI(prog_.string() + "/", "VyroView.INI"));
    gMovies.Clear();
    gSettings = Vyro2();
  }

  // Appends an entry of `name` in `folder` to the collection and its playlist.
  void AppendEntry(const std::string& folder, const std::string& name) {
    Movie e;
    e.Path(folder);
    e.MovieName(name);
    gMovies.Add(std::move(e));
    MainForm().filList->addItem(QString::fromStdString(name));
  }

  // Runs the start-up; true when it ended the program.
  bool Start(const std::vector<std::string>& args = {}) {
    try {
      SubMain::Main(args, dir_.path().string());
      return false;
    } catch (const dialogs::ProgramEnded&) {
      return true;
    }
  }

  // Runs a command of the window; true when it ended the program.
  template <class F>
  bool Ends(F&& f) {
    try {
      f();
      return false;
    } catch (const dialogs::ProgramEnded&) {
      return true;
    }
  }

  std::vector<std::string> Prompts() {
    std::vector<std::string> out;
    for (const auto& c : dlg_->calls) out.push_back(c.kind + ":" + c.prompt.substr(0, 40));
    return out;
  }
  int Count(const std::string& kind) {
    int n = 0;
    for (const auto& c : dlg_->calls) n += c.kind == kind;
    return n;
  }

  std::filesystem::path media_;
};

// Started on a collection of two entries, with the dialog calls of the start-up forgotten.
class StartedWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    WriteCollection({"clip.mpg", "clip.avi"});
    ASSERT_FALSE(Start());
    dlg_->calls.clear();
  }
};

}  // namespace vyro::test
