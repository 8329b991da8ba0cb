#pragma once
// The main window on the real media library (libmpv, no sound output) in a seeded program folder
// of its own, with the dialogs and outside programs simulated.
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/process/process.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/program_state.h"
#include "store/collection.h"
#include "store/main_window.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vyro::test {

class LibmpvWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    media::mpvSettings().audioOutput = QStringLiteral("null");
    media::mpvSettings().pcmFile.clear();
    SetProgramFolder(dir_.path() / "prog");
    std::filesystem::create_directories(dir_.path() / "prog");
    SeedProgramFolder();
    gMovies.Clear();
    BeforeWindow();
    FrmFileOpen& f = MainForm();
    SetMainWindow(&f);
  }
  void TearDown() override {
    UnloadMainForm();
    UnloadIconForm();
    SetMainWindow(nullptr);
    gMovies.Clear();
  }
  // What a test sets up before the main window is made.
  virtual void BeforeWindow() {}

  TempDir dir_;
  dialogs::ScopedSimulation dlg_;
  process::ScopedSimulation proc_;
};

}  // namespace vyro::test
