// Starting programs with posix_spawn: an argument vector, never a shell.
#include <QCoreApplication>
#include <QEventLoop>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/process/process.h"

extern char** environ;

namespace vyro::process {

namespace {

struct Spawned {
  pid_t pid = 0;
  std::string error;
};

Spawned spawn(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir) {
  Spawned out;
  if (program.empty()) {
    out.error = "No program was named.";
    return out;
  }
  std::string path = program;
  if (program.find('/') == std::string::npos) {
    auto found = LocateProgram(program);
    if (!found) {
      out.error = "Cannot start \"" + program +
                  "\": it was not found in the program folder, beside the programs or on PATH.";
      return out;
    }
    path = *found;
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
  // The program gets standard input, output and error, and none of our other files.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    out.error = "Cannot start \"" + path + "\"";
    if (!workingDir.empty() && rc == ENOENT && !std::filesystem::is_directory(workingDir))
      out.error += " in the folder \"" + workingDir + "\"";
    out.error += ": " + std::string(std::strerror(rc)) + ".";
    return out;
  }
  out.pid = pid;
  return out;
}

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

class PosixBackend : public Backend {
 public:
  StartResult start(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workingDir) override {
    Spawned s = spawn(program, args, workingDir);
    if (!s.pid) return StartResult{false, 0, s.error};
    // Nobody waits for a program started this way: reap it when it ends, so it leaves no zombie.
    try {
      std::thread([pid = s.pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
      }).detach();
    } catch (const std::system_error&) {
      // No thread to spare: the ended program stays a zombie until we exit; it still started.
    }
    return StartResult{true, long(s.pid), ""};
  }

  std::optional<int> startAndWait(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& workingDir, std::string* error) override {
    Spawned s = spawn(program, args, workingDir);
    if (!s.pid) {
      if (error) *error = s.error;
      return std::nullopt;
    }
    for (;;) {
      int status = 0;
      pid_t r = ::waitpid(s.pid, &status, WNOHANG);
      if (r == s.pid) return exitCodeOf(status);
      if (r < 0 && errno != EINTR) {
        if (error) *error = "Lost track of \"" + program + "\": " + std::strerror(errno) + ".";
        return std::nullopt;
      }
      // The user works in the other program meanwhile: our windows keep painting and our timers
      // run, but clicks and keys wait, so no command of ours starts a second time meanwhile.
      if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  bool openDocument(const std::string& pathOrUrl) override {
    if (pathOrUrl.empty()) return false;
    auto opener = Locate(Tool::Opener);
    if (!opener) return false;
    std::string target = pathOrUrl;
    if (target.find("://") == std::string::npos) {
      std::error_code ec;
      auto abs = std::filesystem::absolute(target, ec);
      if (!ec) target = abs.string();
    }
    return start(*opener, {target}, "").started;
  }
};

}  // namespace

std::unique_ptr<Backend> MakePosixBackend() { return std::make_unique<PosixBackend>(); }

}  // namespace vyro::process
