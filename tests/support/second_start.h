#pragma once
// A second start of the real VyroView, for tests that run the program in their own process: it
// finds the running program (through the runtime folder this process uses), hands its files over
// and ends.
#include "support/child_program.h"
#include "support/wait_for.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vyro::test {

// Where the programs lie: beside the shipped data folder.
inline std::string ProgramPath(const std::string& name) {
  const QString bin = qEnvironmentVariableIsSet("VYRO_BIN_DIR") ? qEnvironmentVariable("VYRO_BIN_DIR")
                                                                : QFileInfo(qEnvironmentVariable("VYRO_DATA_DIR")).path();
  return (bin + "/" + QString::fromStdString(name)).toStdString();
}

// The options of a start in the environment `env`, in `workingFolder` (this process's when none is
// given), its error stream read with its output.
inline ChildOptions StartOptions(const QProcessEnvironment& env, const std::filesystem::path& workingFolder = {}) {
  ChildOptions options;
  for (const QString& variable : env.toStringList()) options.environment.push_back(variable.toStdString());
  options.workingFolder = workingFolder.string();
  options.errorStreamToo = true;
  return options;
}

// Starts VyroView with the arguments `args` (as their bytes, UTF-8 or not) in the working folder
// `workingFolder` (this process's when none is given) on the offscreen platform, its program folder
// a copy of the running program's `prog` (so that it is no first run) in `data`, and its steps
// traced into `trace` when one is named. True when it started and ended with status 0 within
// `waitMs`.
inline bool HandOverBySecondStart(const std::filesystem::path& prog, const std::filesystem::path& data,
                                  const std::vector<std::string>& args, int waitMs,
                                  const std::filesystem::path& trace = {},
                                  const std::filesystem::path& workingFolder = {}) {
  std::filesystem::create_directories(data);
  std::filesystem::copy(prog, data / "vyro", std::filesystem::copy_options::recursive);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", QString::fromStdString(data.string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  if (!trace.empty()) env.insert("VYRO_TRACE_FILE", QString::fromStdString(trace.string()));
  ChildProgram second(ProgramPath("VyroView"), args, StartOptions(env, workingFolder));
  if (!second.started()) return false;
  // This process's events run meanwhile: the running program may be this process.
  if (!waitFor([&] { return !second.Running(); }, waitMs)) return false;
  const int status = second.Finish();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same with one file.
inline bool HandOverBySecondStart(const std::filesystem::path& prog, const std::filesystem::path& data,
                                  const std::string& file, int waitMs,
                                  const std::filesystem::path& trace = {}) {
  return HandOverBySecondStart(prog, data, std::vector<std::string>{file}, waitMs, trace);
}

}  // namespace vyro::test
