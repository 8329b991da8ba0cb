#pragma once
// A fresh program folder, runtime folder and empty collection for tests that run the main
// window's start-up, with the dialogs, processes and players simulated.
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/simulation.h"
#include "platform/process/process.h"
#include "platform/singleinstance/singleinstance.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/program_state.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/main_window.h"
#include "support/test_support.h"

#include <QByteArray>
#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vyro::test {

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    // A menu name that the table does not have fails the test at once.
    menus::SetUnknownNameHandler(
        [](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
    prog_ = dir_.path() / "prog";
    std::filesystem::create_directories(prog_);
    SetProgramFolder(prog_);
    SeedProgramFolder();
    const std::filesystem::path run = dir_.path() / "run";
    std::filesystem::create_directories(run);
    ::chmod(run.c_str(), 0700);
    previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run.string()));
    gMovies.Clear();
    gAudMovies.Clear();
    gSettings = Vyro2();
    gCollFile.clear();
    gStartupPending = false;
    for (const char* clip : {"clock.m1v", "cdmovie3.m1v"})
      world_.addClip(QString::fromStdString((prog_ / clip).string()), {});
  }
  void TearDown() override {
    UnloadMainForm();
    UnloadIconForm();
    Messenger().close();
    SetMainWindow(nullptr);
    gMovies.Clear();
    menus::SetUnknownNameHandler({});
    qputenv("XDG_RUNTIME_DIR", previousRuntime_);
  }

  TempDir dir_;
  std::filesystem::path prog_;
  QByteArray previousRuntime_;
  dialogs::ScopedSimulation dlg_;
  process::ScopedSimulation proc_;
  media::sim::World world_;
};

}  // namespace vyro::test
