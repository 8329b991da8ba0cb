/*
 * Runs a program with its output on a pipe and gathers what it prints in said_, while pid_ tracks
 * its life. A positive pid_ means the process is not yet collected; the paths that collect it set
 * pid_ to -1, so no later kill or wait can hit a reused number. WaitFor and both forms of Finish
 * append to the same said_, so text read by one is there for the next. ThreadStacks uses the class
 * itself to run gdb.
 */
#include "support/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

extern char** environ;

namespace vyro::test {

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& args,
                           const ChildOptions& options) {
  int fds[2];
  // Close-on-exec keeps the original descriptors out of the child, which gets just the copies made
  // by dup2. A stray write end there would hold back the end of the output.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  if (options.errorStreamToo) posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  if (!options.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (const std::string& e : options.environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  // A given environment replaces this process's entirely; nothing is merged.
  char** const envp = options.environment.empty() ? environ : env.data();
  // The program is taken as a path, not searched for in PATH.
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  out_ = fds[0];
}

ChildProgram::~ChildProgram() {
  // Killing first means the child does not outlive this object.
  Kill();
  if (out_ >= 0) ::close(out_);
}

bool ChildProgram::WaitFor(const std::string& word, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + limit;
  // The whole text so far is searched, so a word split over two reads is found, and one already
  // read succeeds at once.
  while (said_.find(word) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0 || out_ < 0) return false;
    pollfd p{out_, POLLIN, 0};
    // A timeout or an interrupted poll goes round again; the deadline above decides.
    if (::poll(&p, 1, int(left)) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    said_.append(buf, size_t(n));
  }
  return true;
}

bool ChildProgram::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  pid_ = -1;
  status_ = status;
  return false;
}

int ChildProgram::Finish() {
  if (pid_ <= 0) {
    // Already collected: if Running stored a status, whatever is still in the pipe is read before
    // that status is returned. After Kill status_ is still -1, so nothing is read and -1 comes
    // back.
    while (out_ >= 0 && status_ != -1) {
      char buf[512];
      const ssize_t n = ::read(out_, buf, sizeof buf);
      if (n > 0) said_.append(buf, size_t(n));
      else if (n == 0 || errno != EINTR) break;
    }
    return status_;
  }
  char buf[512];
  ssize_t n;
  // The output is drained before the wait, because a child that fills the pipe blocks in its write
  // and would never end.
  while (out_ >= 0 && ((n = ::read(out_, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)))
    if (n > 0) said_.append(buf, size_t(n));
  int status = -1;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  // The raw wait status, not the exit code: on Linux exit(1) gives 256.
  return status;
}

int ChildProgram::Finish(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return Finish();
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + limit;
  auto left = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count(); };
  while (pid_ > 0 && out_ >= 0 && left() > 0) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, int(left())) <= 0) continue;
    char buf[512];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n == 0) break;
    if (n > 0) said_.append(buf, size_t(n));
  }
  // Its output has ended; the program itself ends a moment later.
  while (pid_ > 0) {
    // Polled without blocking, every 10 ms, so a program that closes its output but keeps running
    // cannot outlast the limit.
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      return status;
    }
    if (r < 0 && errno != EINTR) return -1;
    if (left() <= 0) break;
    ::poll(nullptr, 0, 10);
  }
  Kill();
  return -1;
}

// The status is dropped, so a Finish after this returns -1.
void ChildProgram::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

std::string ThreadStacks(long pid) {
  const std::string gdb = "/usr/bin/gdb";
  std::error_code ec;
  if (!std::filesystem::exists(gdb, ec)) return "(no stacks: gdb is not installed)\n";
  // -nx skips gdb's start-up files, and -batch makes it exit after the command.
  ChildProgram run(gdb, {"-nx", "-batch", "-p", std::to_string(pid), "-ex", "thread apply all bt 25"});
  if (!run.started()) return "(no stacks: gdb did not start)\n";
  const int status = run.Finish(std::chrono::minutes(1));
  return "The program's threads:\n" + run.said() + (status == -1 ? "(gdb did not end within a minute)\n" : "");
}

}  // namespace vyro::test
