/*
 * Polls the guarded pipes from a background thread, pausing 10 ms between rounds, until the
 * destructor ends it.
 */
#include "support/pipe_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace vyro::test {

PipeGuard::PipeGuard(std::vector<std::filesystem::path> pipes) : pipes_(std::move(pipes)) {
  watcher_ = std::thread([this] {
    while (!stop_) {
      for (const auto& p : pipes_) {
        // Without a reader waiting, this open fails at once (ENXIO).
        const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          released_ = true;
          ::close(fd);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
}

PipeGuard::~PipeGuard() {
  // Set before the join, or the loop would never end; joining keeps the thread from outliving the
  // fields.
  stop_ = true;
  watcher_.join();
}

}  // namespace vyro::test
