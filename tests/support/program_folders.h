#pragma once
// The folders of a real program that a test starts: below `root`, its data folder (XDG_DATA_HOME)
// with the program folder in it, seeded with the shipped files and made this process's program
// folder too (so that the test writes the program's collection there), and a runtime folder of its
// own (XDG_RUNTIME_DIR, where its single-instance socket goes).
#include <sys/stat.h>

#include <QProcessEnvironment>
#include <QString>

#include <filesystem>

#include "base/folders.h"

namespace vyro::test {

struct ProgramFolders {
  explicit ProgramFolders(const std::filesystem::path& root)
      : data(root / "data"), run(root / "run"), prog(data / "vyro") {
    std::filesystem::create_directories(prog);
    std::filesystem::create_directories(run);
    ::chmod(run.c_str(), 0700);
    SetProgramFolder(prog);
    SeedProgramFolder();
  }
  // The environment of a start on these folders on Qt's `platform`, its steps traced into `trace`.
  QProcessEnvironment Environment(const std::filesystem::path& trace, const QString& platform = "offscreen") const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString(data.string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
    env.insert("VYRO_TRACE_FILE", QString::fromStdString(trace.string()));
    env.insert("QT_QPA_PLATFORM", platform);
    return env;
  }

  std::filesystem::path data, run, prog;
};

}  // namespace vyro::test
