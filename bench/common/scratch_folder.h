#pragma once
// A benchmark's own folder in the temporary folder, removed however the benchmark ends: at its
// normal end, and also after a signal, an abort or an exception nobody caught. A small process
// of its own (started at once, before the benchmark has threads) waits for the benchmark to end
// and then removes the folder; it holds nothing else of the benchmark's.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace vyro::bench {

class ScratchFolder {
 public:
  // Makes `$TMPDIR/<name>-<pid>`; ends the program with a message when it cannot.
  explicit ScratchFolder(const std::string& name) {
    std::error_code ec;
    path_ = std::filesystem::temp_directory_path(ec) / (name + "-" + std::to_string(::getpid()));
    if (ec || !std::filesystem::create_directories(path_, ec)) {
      std::fprintf(stderr, "cannot make the folder %s: %s\n", path_.c_str(), ec.message().c_str());
      std::exit(1);
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The janitor: out of the terminal's process group (a Ctrl+C ends the benchmark, not this),
      // with no stream of the benchmark's held open, until the benchmark's end of the pipe closes.
      ::close(ends[1]);
      ::setsid();
      const int null = ::open("/dev/null", O_RDWR);
      for (int fd : {0, 1, 2}) ::dup2(null, fd);
      char c;
      while (::read(ends[0], &c, 1) < 0 && errno == EINTR) {
      }
      std::filesystem::remove_all(path_, ec);
      ::_exit(0);
    }
    ::close(ends[0]);
    if (pid > 0) keepAlive_ = ends[1];
    else ::close(ends[1]);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    if (keepAlive_ >= 0) ::close(keepAlive_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  int keepAlive_ = -1;
};

// For a child process between fork and exec: it ends with the benchmark, so that it writes
// nothing into a folder that is being removed.
inline void EndWithParent() { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }

}  // namespace vyro::bench
