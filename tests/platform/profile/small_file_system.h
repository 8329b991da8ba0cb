#pragma once
// A small file system of its own (tmpfs) for tests of a full disk. Mounting needs the right to
// mount (the super-user, or a test run in a mount namespace of its own); where it is refused,
// mounted() is false and the test injects the write failure instead.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace vyro::test {

class SmallFileSystem {
 public:
  explicit SmallFileSystem(size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return dir_.path() / name; }

  // Fills what room is left with a file named "filler", up to the last byte the system takes.
  void Fill() {
    const int fd = ::open((dir_.path() / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    static const char block[4096] = {};
    for (size_t size = sizeof block; size > 0;) {
      const ssize_t n = ::write(fd, block, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) size /= 2;  // full for this much: try smaller pieces down to one byte
    }
    ::close(fd);
  }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

}  // namespace vyro::test
