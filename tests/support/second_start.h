#pragma once
// A second start of the real VyroView, for tests that run the program in their own process: it
// finds the running program (through the runtime folder this process uses), hands its files over
// and ends.
#include "support/wait_for.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

namespace vyro::test {

// Starts VyroView with the arguments `args` in the working folder `workingFolder` (this process's
// when none is given) on the offscreen platform, its program folder a copy of the running
// program's `prog` (so that it is no first run) in `data`, and its steps traced into `trace` when
// one is named. True when it started and ended with status 0 within `waitMs`.
inline bool HandOverBySecondStart(const std::filesystem::path& prog, const std::filesystem::path& data,
                                  const std::vector<std::string>& args, int waitMs,
                                  const std::filesystem::path& trace = {},
                                  const std::filesystem::path& workingFolder = {}) {
  std::filesystem::create_directories(data);
  std::filesystem::copy(prog, data / "vyro", std::filesystem::copy_options::recursive);
  QProcess second;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", QString::fromStdString(data.string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  if (!trace.empty()) env.insert("VYRO_TRACE_FILE", QString::fromStdString(trace.string()));
  second.setProcessEnvironment(env);
  if (!workingFolder.empty()) second.setWorkingDirectory(QString::fromStdString(workingFolder.string()));
  // The programs lie beside the shipped data folder.
  const QString bin = qEnvironmentVariableIsSet("VYRO_BIN_DIR") ? qEnvironmentVariable("VYRO_BIN_DIR")
                                                                : QFileInfo(qEnvironmentVariable("VYRO_DATA_DIR")).path();
  QStringList arguments;
  for (const std::string& a : args) arguments << QString::fromStdString(a);
  second.start(bin + "/VyroView", arguments);
  return second.waitForStarted(waitMs) &&
         waitFor([&] { return second.state() == QProcess::NotRunning; }, waitMs) &&
         second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
}

// The same with one file.
inline bool HandOverBySecondStart(const std::filesystem::path& prog, const std::filesystem::path& data,
                                  const std::string& file, int waitMs,
                                  const std::filesystem::path& trace = {}) {
  return HandOverBySecondStart(prog, data, std::vector<std::string>{file}, waitMs, trace);
}

}  // namespace vyro::test
