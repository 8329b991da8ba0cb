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

extern char** environ;

namespace fs = std::filesystem;
using namespace vyro::encoder;

namespace {

constexpr const char* kName = "CorvidAviCompress";
volatile sig_atomic_t gStopSignal = 0;

void OnStopSignal(int sig) { gStopSignal = sig; }

std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> v;
  v.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

struct RunResult {
  bool started = false;
  int spawnError = 0;
  std::optional<int> exitCode;  // nullopt when killed or timed out
  std::string out;
};

// Runs a program found on PATH, collecting its standard output, for at most `timeout`.
RunResult RunCapture(const std::string& program, const std::vector<std::string>& args,
                     std::chrono::milliseconds timeout) {
  RunResult r;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    r.spawnError = errno;
    return r;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  auto argv = Argv(program, args);
  r.spawnError = posix_spawnp(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (r.spawnError != 0) {
    close(fds[0]);
    return r;
  }
  r.started = true;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  char buf[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    const int n = poll(&p, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) {
      if (gStopSignal) break;
      continue;
    }
    if (n <= 0) break;
    const ssize_t got = read(fds[0], buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      close(fds[0]);
      fds[0] = -1;
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
      return r;
    }
    r.out.append(buf, static_cast<size_t>(got));
  }
  // Timed out or stopped.
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  close(fds[0]);
  return r;
}

// How long a program that was asked to stop may take before it is killed.
constexpr std::chrono::seconds kStopGrace(3);

// Starts a program found on PATH with standard input empty and its standard error on our standard
// output, as the leader of a process group of its own, which holds what it starts in turn; it is
// killed when we end. The pid, or 0 with `error` set.
pid_t StartInGroup(const std::string& program, const std::vector<std::string>& args, int& error) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = errno;
    return 0;
  }
  auto argv = Argv(program, args);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // We have one thread: the child may do what a program does until the exec.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // we ended before the request was made
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, STDIN_FILENO);
    dup2(STDOUT_FILENO, STDERR_FILENO);
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execvp(program.c_str(), argv.data());
    const int e = errno;
    (void)!write(report[1], &e, sizeof e);
    _exit(127);
  }
  if (pid < 0) {
    error = errno;
    close(report[0]);
    close(report[1]);
    return 0;
  }
  setpgid(pid, pid);  // here too, so that the group is there before we signal it
  close(report[1]);
  int e = 0;
  ssize_t got;
  while ((got = read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof e)) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    error = e;
    return 0;
  }
  return pid;
}

// Runs a program found on PATH, until it ends, with our own standard output, which also takes
// its standard error: what it says as it runs (its progress, its messages) is our output, and our
// standard error keeps our own words about how the run ended. A stop signal to us is passed on
// to its process group, which is killed when it has not ended within the grace, so that a stop
// always ends the run and what it leaves is cleaned up.
RunResult RunInherit(const std::string& program, const std::vector<std::string>& args) {
  RunResult r;
  // While it runs, the stop signals and its end are waited for here, not delivered: none can
  // come between a look at the flag and the wait.
  sigset_t waited, previous;
  sigemptyset(&waited);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&waited, sig);
  sigprocmask(SIG_BLOCK, &waited, &previous);
  const pid_t pid = StartInGroup(program, args, r.spawnError);
  if (!pid) {
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return r;
  }
  r.started = true;
  bool asked = false, killed = false;
  std::chrono::steady_clock::time_point deadline;
  int status = 0;
  bool collected = false;
  for (;;) {
    const pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) collected = true;
    if (w == pid || (w < 0 && errno != EINTR)) break;
    if (gStopSignal && !asked) {
      kill(-pid, SIGTERM);
      asked = true;
      deadline = std::chrono::steady_clock::now() + kStopGrace;
    }
    timespec wait{3600, 0};
    if (asked && !killed) {
      const auto left =
          std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        kill(-pid, SIGKILL);
        killed = true;
        continue;
      }
      wait = {static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
    }
    const int sig = sigtimedwait(&waited, nullptr, &wait);
    if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP) gStopSignal = sig;
  }
  // A stopped run leaves nothing: what its leader started goes too (the group keeps its id while
  // any of them is there).
  if (asked) kill(-pid, SIGKILL);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (collected && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  return r;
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

  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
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

  if (gStopSignal) return Fail(EncodeFailed, "stopped; no output was written");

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
  if (gStopSignal) {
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
