// Starting programs with posix_spawn: an argument vector, never a shell.
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "platform/process/process.h"
#include "platform/process/signal_group.h"

extern char** environ;

namespace vyro::process {

namespace {

struct Spawned {
  pid_t pid = 0;
  std::string error;
};

// The program's path: a name without "/" is looked up as LocateProgram does. Nullopt, with
// `error`, when there is none.
std::optional<std::string> programPath(const std::string& program, std::string& error) {
  if (program.empty()) {
    error = "No program was named.";
    return std::nullopt;
  }
  if (program.find('/') != std::string::npos) return program;
  auto found = LocateProgram(program);
  if (!found)
    error = "Cannot start \"" + program + "\": it was not found in the program folder, beside the programs or on PATH.";
  return found;
}

Spawned spawn(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir) {
  Spawned out;
  const std::optional<std::string> found = programPath(program, out.error);
  if (!found) return out;
  const std::string& path = *found;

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

// A watched program runs as the leader of a process group of its own, which holds whatever it
// starts in turn: stopping the run stops the group. It is asked to end first (SIGTERM), so that it
// can clean up after itself, and what is left of the group is killed when the leader has ended or
// the grace is over, whichever comes first. Nothing waits for that: the stopping goes on from the
// event loop.
constexpr int kStopGraceMs = 6000;

class StoppingRun;
// Every run being stopped, until it is deleted; kept to the very end of the program (never
// destroyed), as a run may still be under way then.
std::set<StoppingRun*>& stoppingRuns() {
  static auto* runs = new std::set<StoppingRun*>;
  return *runs;
}

class StoppingRun : public QObject {
 public:
  explicit StoppingRun(std::unique_ptr<QProcess> proc) : proc_(std::move(proc)), group_(long(proc_->processId())) {
    stoppingRuns().insert(this);
    // What it still writes is not shown: read and dropped, so that it holds no memory.
    QProcess* p = proc_.get();
    for (const auto channel : {QProcess::StandardOutput, QProcess::StandardError}) {
      p->setReadChannel(channel);
      p->readAll();
    }
    QObject::connect(p, &QProcess::readyReadStandardOutput, this, [p] { p->readAllStandardOutput(); });
    QObject::connect(p, &QProcess::readyReadStandardError, this, [p] { p->readAllStandardError(); });
    QObject::connect(proc_.get(), &QProcess::finished, this, [this] { leaderEnded(); });
    grace_.setSingleShot(true);
    QObject::connect(&grace_, &QTimer::timeout, this, [this] { SignalGroup(group_, SIGKILL); });
    SignalGroup(group_, SIGTERM);
    grace_.start(kStopGraceMs);
  }
  ~StoppingRun() override { stoppingRuns().erase(this); }
  bool Done() const { return done_; }

 private:
  void leaderEnded() {
    // The group's id stays taken while a process holds it, so this reaches only the run's own.
    if (SignalGroup(group_, 0)) SignalGroup(group_, SIGKILL);
    grace_.stop();
    done_ = true;
    // Not from inside the process's own signal: once it has returned, from the event loop.
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { delete this; });
  }

  std::unique_ptr<QProcess> proc_;
  long group_;  // the program's id, which leads its group; signalled only when it is one we started
  QTimer grace_;
  bool done_ = false;
};

bool anyStopping() {
  for (const StoppingRun* run : stoppingRuns())
    if (!run->Done()) return true;
  return false;
}

// A watched program on a QProcess: its output and end go to the watch from the event loop.
class QtWatchedRun : public WatchedRun {
 public:
  explicit QtWatchedRun(Watch watch) : watch_(std::move(watch)), proc_(std::make_unique<QProcess>()) {
    QProcess* p = proc_.get();
    QObject::connect(p, &QProcess::readyReadStandardOutput, p, [this] { pass(proc_->readAllStandardOutput(), false); });
    QObject::connect(p, &QProcess::readyReadStandardError, p, [this] { pass(proc_->readAllStandardError(), true); });
    QObject::connect(p, &QProcess::finished, p, [this](int code, QProcess::ExitStatus status) {
      pass(proc_->readAllStandardOutput(), false);
      pass(proc_->readAllStandardError(), true);
      // A crash's code is the signal's number.
      if (watch_.ended) watch_.ended(status == QProcess::CrashExit ? 128 + code : code);
    });
  }
  ~QtWatchedRun() override {
    QObject::disconnect(proc_.get(), nullptr, nullptr, nullptr);
    if (proc_->state() == QProcess::NotRunning) return;
    new StoppingRun(std::move(proc_));
  }

  bool start(const std::string& path, const std::vector<std::string>& args, const std::string& workingDir,
             std::string& error) {
    QStringList arguments;
    for (const std::string& a : args) arguments << QString::fromStdString(a);
    proc_->setProgram(QString::fromStdString(path));
    proc_->setArguments(arguments);
    if (!workingDir.empty()) proc_->setWorkingDirectory(QString::fromStdString(workingDir));
    proc_->setStandardInputFile(QProcess::nullDevice());
    // In the new process, before the program runs (only calls that are safe after fork): a group
    // of its own, and the end of ours asks it to end too.
    const pid_t parent = ::getpid();
    proc_->setChildProcessModifier([parent] {
      ::setpgid(0, 0);
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(127);  // we ended before the request was made
    });
    proc_->start(QIODevice::ReadOnly);
    // The start's outcome comes back at once (the new process reports its exec); bounded.
    if (proc_->waitForStarted(30000)) return true;
    error = "Cannot start \"" + path + "\": " + proc_->errorString().toStdString() + ".";
    return false;
  }
  long pid() const { return long(proc_->processId()); }

 private:
  void pass(const QByteArray& bytes, bool fromErrorStream) {
    if (!bytes.isEmpty() && watch_.output) watch_.output(bytes.toStdString(), fromErrorStream);
  }

  Watch watch_;
  std::unique_ptr<QProcess> proc_;
};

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

  WatchedStart startWatched(const std::string& program, const std::vector<std::string>& args,
                            const std::string& workingDir, Watch watch) override {
    WatchedStart out;
    const std::optional<std::string> path = programPath(program, out.result.error);
    if (!path) return out;
    auto run = std::make_unique<QtWatchedRun>(std::move(watch));
    if (!run->start(*path, args, workingDir, out.result.error)) return out;
    out.result.started = true;
    out.result.pid = run->pid();
    out.run = std::move(run);
    return out;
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

void FinishStopping() {
  if (!anyStopping() || !QCoreApplication::instance()) return;
  // Each run is killed at the end of its grace and its leader's end follows; the bound only
  // guards against a process the system cannot end.
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&loop] {
    if (!anyStopping()) loop.quit();
  });
  check.start(10);
  QTimer::singleShot(2 * kStopGraceMs, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace vyro::process
