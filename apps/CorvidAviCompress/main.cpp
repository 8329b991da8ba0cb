// CorvidAviCompress: the encoder the converter front end starts. It takes the front end's options
// and has ffmpeg (found on PATH, started with an argument vector) write the MPEG-1 file they
// describe. The output appears under its name only when the encoding succeeded.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "converter/encoder_options.h"
#include "platform/process/signal_group.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace vyro::encoder;

namespace {

constexpr const char* kName = "CorvidAviCompress";
volatile sig_atomic_t gStopSignal = 0;

void OnStopSignal(int sig) { gStopSignal = sig; }
// A child's end only has to wake the wait (below).
void OnChildEnded(int) {}

// The signals that stop us, and the end of a child.
constexpr int kTakenSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGCHLD};

// These signals are blocked all the time and taken only inside Pause(), so that none comes
// between a look at what is left to do and the wait.
void BlockTakenSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kTakenSignals) sigaddset(&set, sig);
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

// Waits until a child ends, a stop signal comes, `fd` (when not -1) can be read, or `wait` is over.
void Pause(int fd, std::chrono::nanoseconds wait) {
  if (wait.count() < 0) wait = {};
  const timespec t{static_cast<time_t>(wait.count() / 1000000000), static_cast<long>(wait.count() % 1000000000)};
  sigset_t open;
  sigprocmask(SIG_SETMASK, nullptr, &open);
  for (int sig : kTakenSignals) sigdelset(&open, sig);
  pollfd p{fd, POLLIN, 0};
  ppoll(fd >= 0 ? &p : nullptr, fd >= 0 ? 1 : 0, &t, &open);
}

// Whether a stop was asked for, also by a signal that is still waiting to be taken. Only a stop
// signal is taken here: a child's end stays waiting for the next Pause(), which a look at the
// children always comes before.
bool StopAsked() {
  if (!gStopSignal) {
    sigset_t stops;
    sigemptyset(&stops);
    for (int sig : kTakenSignals)
      if (sig != SIGCHLD) sigaddset(&stops, sig);
    const timespec now{0, 0};
    const int sig = sigtimedwait(&stops, nullptr, &now);
    if (sig > 0) gStopSignal = sig;
  }
  return gStopSignal != 0;
}

// The pointers point into `program` and `args`, which must outlive the list: a temporary may not
// be given.
std::vector<char*> Argv(std::string&&, const std::vector<std::string>&) = delete;
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> v;
  v.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

// How a started program's standard streams and group are set up.
struct Setup {
  int out = -1;             // its standard output: ours when -1
  bool errorToOut = false;  // its standard error on its standard output (else on ours)
  bool ownGroup = false;    // the leader of a process group of its own
};

// The first argument with which we start ourselves as the first step of a program we start (see
// DieWithParentThenRun).
constexpr const char* kDieWithParent = "--corvid-die-with-parent";

// The program named `program` on PATH (a name with a "/" as it is), as an executable file; ENOENT
// or EACCES in `error` when there is none.
std::optional<std::string> FindProgram(const std::string& program, int& error) {
  error = ENOENT;
  auto runnable = [&](const std::string& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (access(file.c_str(), X_OK) == 0) return true;
    error = EACCES;
    return false;
  };
  if (program.find('/') != std::string::npos) {
    if (runnable(program)) return program;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::stringstream folders(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string file = (folder.empty() ? std::string(".") : folder) + "/" + program;
    if (runnable(file)) return file;
  }
  return std::nullopt;
}

// Starts a program found on PATH with standard input empty and none of our other descriptors, the
// signals as a program starts with them (none blocked, none ignored). The program ends with us, also
// when we are killed outright: it is started through ourselves, which asks the kernel for that (a
// spawn cannot) and then becomes the program. The pid, or 0 with `error`.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const Setup& setup, int& error) {
  const std::optional<std::string> file = FindProgram(program, error);
  if (!file) return 0;
  error = 0;
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  if ((error = posix_spawn_file_actions_init(&files)) != 0) return 0;
  if ((error = posix_spawnattr_init(&attr)) != 0) {
    posix_spawn_file_actions_destroy(&files);
    return 0;
  }
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (setup.ownGroup) flags |= POSIX_SPAWN_SETPGROUP;
  for (const int step : {
           posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0),
           setup.out >= 0 ? posix_spawn_file_actions_adddup2(&files, setup.out, STDOUT_FILENO) : 0,
           setup.errorToOut ? posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO) : 0,
           posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1),
           posix_spawnattr_setsigmask(&attr, &none),
           posix_spawnattr_setsigdefault(&attr, &all),
           posix_spawnattr_setpgroup(&attr, 0),
           posix_spawnattr_setflags(&attr, flags),
       })
    if (step != 0 && error == 0) error = step;
  pid_t pid = 0;
  if (error == 0) {
    std::vector<std::string> steps = {kDieWithParent, std::to_string(getpid()), *file};
    steps.insert(steps.end(), args.begin(), args.end());
    const std::string self = "/proc/self/exe";
    auto argv = Argv(self, steps);
    error = posix_spawn(&pid, self.c_str(), &files, &attr, argv.data(), environ);
  }
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  return error == 0 ? pid : 0;
}

// A program we started, and its end once it is collected.
struct Child {
  pid_t pid = 0;
  bool collected = false;
  int status = 0;
};

// Collects every child that has ended: `child`, and whatever process of our runs we inherited (we
// are the subreaper of our runs: a process whose parent ends before it becomes our child), so
// that none stays a zombie.
void CollectEnded(Child& child) {
  int status = 0;
  pid_t w;
  while ((w = waitpid(-1, &status, WNOHANG)) > 0) {
    if (w != child.pid) continue;
    child.collected = true;
    child.status = status;
  }
}

// Our children that are still there: the processes of our runs whose parents ended before them.
std::vector<pid_t> OurChildren() {
  std::vector<pid_t> found;
  const std::string self = " " + std::to_string(getpid()) + " ";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    // "pid (name) state ppid ...": the name may hold anything, up to the last ")".
    const size_t name_end = line.rfind(')');
    if (name_end == std::string::npos || line.size() < name_end + 4) continue;
    if (line.compare(name_end + 3, self.size(), self) == 0) found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

// How long a program that was asked to stop may take before it is killed.
constexpr std::chrono::seconds kStopGrace(3);
// How long the end of what is left of a run may take once it is killed.
constexpr std::chrono::seconds kKillBound(10);

// Sends `sig` to what runs of a run: the process group `group` that its program leads (0: none)
// and every process of it that we inherited (the program itself has it once, with its group).
void SignalRun(pid_t group, int sig) {
  if (group) vyro::process::SignalGroup(group, sig);
  for (const pid_t child : OurChildren())
    if (child != group) vyro::process::SignalProcess(child, sig);
}

// Whether anything of a run is left once its program has been collected: a process of its group,
// or a child of ours (the ended ones are collected here).
bool AnythingLeft(pid_t group) {
  Child none;
  CollectEnded(none);
  siginfo_t info{};
  return (group && vyro::process::SignalGroup(group, 0)) || waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

// Ends whatever is left of a run once its program has ended: asked to end first, when `ask`, and
// killed after the grace. A killed process's children come to us in turn and are killed too, until
// nothing is left.
void EndWhatIsLeft(pid_t group, bool ask) {
  if (!AnythingLeft(group)) return;
  if (ask) {
    SignalRun(group, SIGTERM);
    const auto graceEnd = std::chrono::steady_clock::now() + kStopGrace;
    while (AnythingLeft(group) && std::chrono::steady_clock::now() < graceEnd)
      Pause(-1, graceEnd - std::chrono::steady_clock::now());
  }
  const auto end = std::chrono::steady_clock::now() + kKillBound;
  while (AnythingLeft(group)) {
    if (std::chrono::steady_clock::now() >= end) {
      std::cerr << kName << ": a process the encoding started could not be ended\n";
      return;
    }
    SignalRun(group, SIGKILL);
    // A killed process's end goes to its own parent, which may not be us: looked at again soon.
    Pause(-1, std::chrono::milliseconds(20));
  }
}

struct RunResult {
  bool started = false;
  int spawnError = 0;
  std::optional<int> exitCode;  // nullopt when killed or timed out
  std::string out;
};

// Runs a program found on PATH, collecting its standard output, for at most `timeout`; a stop
// ends it at once. What it leaves is ended with it.
RunResult RunCapture(const std::string& program, const std::vector<std::string>& args,
                     std::chrono::milliseconds timeout) {
  RunResult r;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    r.spawnError = errno;
    return r;
  }
  // Only our end reads without waiting: the program writes as a program does.
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  Setup setup;
  setup.out = fds[1];
  Child child;
  child.pid = Spawn(program, args, setup, r.spawnError);
  close(fds[1]);
  if (!child.pid) {
    close(fds[0]);
    return r;
  }
  r.started = true;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int in = fds[0];
  bool killed = false;
  char buf[4096];
  for (;;) {
    CollectEnded(child);
    // What it wrote before it ended is all in the pipe: read up to there, not to the pipe's end,
    // which a process it left may hold open.
    while (in >= 0) {
      const ssize_t got = read(in, buf, sizeof buf);
      if (got > 0) {
        r.out.append(buf, static_cast<size_t>(got));
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got == 0) {
        close(in);
        in = -1;
      }
      break;
    }
    if (child.collected) break;
    if (StopAsked() || std::chrono::steady_clock::now() >= deadline) {
      vyro::process::SignalProcess(child.pid, SIGKILL);
      killed = true;
      while (waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    Pause(in, deadline - std::chrono::steady_clock::now());
  }
  if (in >= 0) close(in);
  if (!killed && WIFEXITED(child.status)) r.exitCode = WEXITSTATUS(child.status);
  EndWhatIsLeft(0, !killed);
  return r;
}

// Runs a program found on PATH, until it ends, with our own standard output, which also takes
// its standard error: what it says as it runs (its progress, its messages) is our output, and our
// standard error keeps our own words about how the run ended. It leads a process group of its own,
// which holds what it starts in turn. A stop signal to us is passed on to that group, which is
// killed when it has not ended within the grace, so that a stop always ends the run and what it
// leaves is cleaned up; what it leaves when it ends by itself is ended too.
RunResult RunInherit(const std::string& program, const std::vector<std::string>& args) {
  RunResult r;
  Setup setup;
  setup.errorToOut = true;
  setup.ownGroup = true;
  Child child;
  child.pid = Spawn(program, args, setup, r.spawnError);
  if (!child.pid) return r;
  r.started = true;
  bool asked = false, killed = false;
  std::chrono::steady_clock::time_point deadline;
  for (;;) {
    CollectEnded(child);
    if (child.collected) break;
    std::chrono::nanoseconds wait = std::chrono::hours(1);
    if (StopAsked() && !asked) {
      SignalRun(child.pid, SIGTERM);
      asked = true;
      deadline = std::chrono::steady_clock::now() + kStopGrace;
    }
    if (asked && !killed) {
      wait = deadline - std::chrono::steady_clock::now();
      if (wait.count() <= 0) {
        SignalRun(child.pid, SIGKILL);
        killed = true;
        continue;
      }
    }
    Pause(-1, wait);
  }
  // A stopped run was asked to end already: what is left of it is killed at once.
  EndWhatIsLeft(child.pid, !asked);
  if (WIFEXITED(child.status)) r.exitCode = WEXITSTATUS(child.status);
  return r;
}

// The first step of a program we start: `argv` is ourselves, kDieWithParent, the pid of the
// encoder that started us, the program's file and its arguments. Asks to be killed when that encoder
// ends (a program exec'd keeps the request), then becomes the program; where the encoder has ended
// already, or the program cannot be run, ends at once.
int DieWithParentThenRun(char** argv) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != static_cast<pid_t>(std::atol(argv[2]))) _exit(127);
  execv(argv[3], argv + 3);
  _exit(127);
}

int Fail(int code, const std::string& message) {
  std::cerr << kName << ": " << message << "\n";
  return code;
}

std::string ToolMissingText(const char* tool) {
  return std::string(tool) + " was not found on PATH; install the ffmpeg package";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], kDieWithParent) == 0) return DieWithParentThenRun(argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
    std::cout << Usage();
    return Done;
  }
  ParseResult parsed = ParseArgs(args);
  if (!parsed.ok()) {
    std::cerr << kName << ": " << parsed.error << "\n\n" << Usage();
    return BadOptions;
  }
  EncoderOptions o = parsed.options;

  if (o.paramFile) {
    std::ifstream in(*o.paramFile, std::ios::binary);
    if (!in || fs::is_directory(*o.paramFile))
      return Fail(BadOptions, "cannot read the parameter file \"" + *o.paramFile + "\"");
    std::stringstream text;
    text << in.rdbuf();
    const std::string err = ApplyParameterFile(o, text.str());
    if (!err.empty())
      return Fail(BadOptions, "parameter file \"" + *o.paramFile + "\": " + err);
  }

  std::error_code ec;
  if (!fs::exists(o.input, ec)) return Fail(BadInput, "the input file \"" + o.input + "\" does not exist");
  if (fs::is_directory(o.input, ec)) return Fail(BadInput, "the input \"" + o.input + "\" is a folder");
  if (access(o.input.c_str(), R_OK) != 0)
    return Fail(BadInput, "the input file \"" + o.input + "\" cannot be read");

  if (o.output.empty()) {
    o.output = DefaultOutputName(o.input);
    std::cout << kName << ": no output name given: writing \"" << o.output << "\"\n";
  }
  if (fs::exists(o.output, ec) && fs::equivalent(o.input, o.output, ec))
    return Fail(BadOptions, "the output \"" + o.output + "\" is the input file itself");
  if (fs::is_directory(o.output, ec)) return Fail(EncodeFailed, "the output \"" + o.output + "\" is a folder");
  fs::path outPath = fs::absolute(o.output, ec);
  fs::path folder = outPath.parent_path();
  if (!fs::is_directory(folder, ec))
    return Fail(EncodeFailed, "the output folder \"" + folder.string() + "\" does not exist");

  // Every process our runs leave behind comes to us, to be ended with the run.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  struct sigaction child {};
  child.sa_handler = OnChildEnded;
  child.sa_flags = SA_NOCLDSTOP;
  sigaction(SIGCHLD, &child, nullptr);
  BlockTakenSignals();
  // Whoever reads our output may go first (the front end ended): a write then fails instead of
  // ending us before we cleaned up.
  signal(SIGPIPE, SIG_IGN);

  RunResult probe = RunCapture("ffprobe", ProbeArgs(o.input), std::chrono::seconds(60));
  if (!probe.started) return Fail(ToolMissing, ToolMissingText("ffprobe"));
  if (!probe.exitCode || *probe.exitCode != 0)
    return Fail(BadInput, "the input file \"" + o.input + "\" is not a media file ffmpeg can read");
  const SourceInfo src = ParseProbe(probe.out);

  bool haveTwolame = false;
  if (o.jointStereo && !o.videoOnly) {
    RunResult enc = RunCapture("ffmpeg", {"-hide_banner", "-encoders"}, std::chrono::seconds(30));
    if (!enc.started) return Fail(ToolMissing, ToolMissingText("ffmpeg"));
    haveTwolame = enc.out.find(" libtwolame ") != std::string::npos;
  }

  if (StopAsked()) return Fail(EncodeFailed, "stopped; no output was written");

  // The encoding goes to a hidden file in the output folder, renamed when it is complete.
  long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = NAME_MAX;
  std::string tmpl =
      (folder / TemporaryNameTemplate(outPath.filename().string(), static_cast<size_t>(nameMax))).string();
  std::vector<char> tmplBuf(tmpl.begin(), tmpl.end());
  tmplBuf.push_back('\0');
  const int tmpFd = mkstemp(tmplBuf.data());
  if (tmpFd < 0)
    return Fail(EncodeFailed, "cannot write in the output folder \"" + folder.string() + "\": " +
                                  std::strerror(errno));
  close(tmpFd);
  const std::string target(tmplBuf.data());

  Plan plan = PlanEncoding(o, src, target, haveTwolame);
  if (!plan.ok()) {
    fs::remove(target, ec);
    return Fail(BadInput, plan.error);
  }
  for (const std::string& n : plan.notes) std::cout << kName << ": " << n << "\n";
  std::cout << kName << ": encoding \"" << o.input << "\" to \"" << o.output << "\"" << std::endl;

  // ffmpeg's progress line shows while it encodes, whatever its level of messages.
  std::vector<std::string> ffmpegArgs = plan.ffmpegArgs;
  ffmpegArgs.insert(ffmpegArgs.begin(), "-stats");
  RunResult run = RunInherit("ffmpeg", ffmpegArgs);
  if (!run.started) {
    fs::remove(target, ec);
    return Fail(ToolMissing, ToolMissingText("ffmpeg"));
  }
  if (StopAsked()) {
    fs::remove(target, ec);
    return Fail(EncodeFailed, "stopped; no output was written");
  }
  if (!run.exitCode || *run.exitCode != 0) {
    fs::remove(target, ec);
    return Fail(EncodeFailed, "ffmpeg could not encode \"" + o.input + "\"; no output was written");
  }
  // mkstemp made the file private; give it the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  chmod(target.c_str(), 0666 & ~mask);
  fs::rename(target, outPath, ec);
  if (ec) {
    fs::remove(target, ec);
    return Fail(EncodeFailed, "cannot write \"" + o.output + "\"");
  }
  std::cout << kName << ": done: \"" << o.output << "\"\n";
  return Done;
}
