#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The way from a path to the file it names, as the programs walk it before they write or read a
// file that a user of the machine could have placed links on: each name of the path is opened on
// its own, relative to the folder held open before it, and every symbolic link met on the way is
// held to the kernel's rule for protected links whether or not the kernel applies it. Another
// user's link in a folder that is sticky and writable by all (such as /tmp) is followed only when
// that user also owns the folder; such a link, wherever it lies on the path, refuses the path.
namespace vyro::paths {

// A descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset();

 private:
  int fd_;
};

// "<what>: <the system's text for err>".
std::string ErrnoText(const char* what, int err);

// `name` in `folder` ("" for none), joined by one slash.
std::string JoinName(const std::string& folder, std::string_view name);
// The folder part of a path; "." for a bare name.
std::string FolderOfPath(const std::string& path);

// The text of the link that `fd` (opened with O_PATH | O_NOFOLLOW) is; nullopt when it cannot be
// read.
std::optional<std::string> LinkText(int fd);
// Where the open file or folder `fd` lies, as the kernel names it; nullopt when it cannot tell.
std::optional<std::string> PlaceOf(int fd);

// Where a path leads, as Walk found it. The folder that holds the file is held open from the walk
// on: a caller that goes by that descriptor, never by the folder's name again, is not moved by a
// folder of the path that is swapped for a link after the walk.
struct Target {
  std::string path;     // the path with every link followed (see ResolveTarget)
  Fd folder;            // O_PATH of the folder that holds `name`; none where no folder is there
  int folderError = 0;  // then why not (ENOENT, ENOTDIR, EACCES...)
  std::string name;     // the file's name in `folder`
  Fd self;              // O_PATH of the file itself when it is a folder
  std::string folderPath() const { return FolderOfPath(path); }
};

// Walks `path` name by name, following links as the kernel would (at most as many as it follows
// in one path). Past a name that cannot be walked (missing, or no folder) the rest is taken as
// written. nullopt, with `error` naming the link and where it leads, for another user's link in a
// folder open to all, and for too many links.
std::optional<Target> Walk(const std::string& path, std::string* error = nullptr);

// The path that a write to `path` reaches (Walk's `path`): it holds no link, unless past a name
// that cannot be walked, whose rest is taken as written; nullopt as for Walk.
std::optional<std::string> ResolveTarget(const std::string& path, std::string* error = nullptr);

// A path that reaches `name` in the folder held open on `folder` whatever has become of the
// folder's own name since: through the process's own descriptor where /proc is there, else by
// `folderPath`.
std::string HeldPath(int folder, const std::string& folderPath, const std::string& name);

}  // namespace vyro::paths
