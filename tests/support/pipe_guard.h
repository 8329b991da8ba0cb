#pragma once
// Named pipes that the program under test must never open to read: a read opened on a pipe waits
// until some program writes to it, which holds the program for good. While a guard lives, another
// thread keeps opening its pipes for writing without waiting; that succeeds only while a reader
// waits on one, whom it releases (the reader sees an empty pipe), so that the test goes on and
// fails instead of hanging.
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

namespace vyro::test {

class PipeGuard {
 public:
  explicit PipeGuard(std::vector<std::filesystem::path> pipes);
  ~PipeGuard();
  PipeGuard(const PipeGuard&) = delete;
  PipeGuard& operator=(const PipeGuard&) = delete;

  // True once a reader waited on one of the pipes.
  bool released() const { return released_; }

 private:
  std::vector<std::filesystem::path> pipes_;
  std::atomic<bool> stop_{false}, released_{false};
  std::thread watcher_;
};

}  // namespace vyro::test
