#include "platform/paths/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace vyro::paths {

namespace {

// Whether the kernel's rule for protected links lets the user follow a link (its lstat in `link`)
// that lies in a folder (its stat in `folder`): a link in a folder that is sticky and writable by
// all (such as /tmp) is followed only when it belongs to the user or to the folder's owner.
// Elsewhere any link is followed.
bool MayFollowLink(const struct stat& folder, const struct stat& link) {
  if (link.st_uid == ::geteuid()) return true;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return folder.st_uid == link.st_uid;
}

// The text of the link `name` in the folder `at` (or of the link `at` itself, for an empty name);
// nullopt when it cannot be read.
std::optional<std::string> ReadLink(int at, const char* name) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(at, name, text.data(), text.size());
    if (n < 0) return std::nullopt;
    if (size_t(n) < text.size()) {
      text.resize(size_t(n));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

}  // namespace

void Fd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string ErrnoText(const char* what, int err) {
  return std::string(what) + ": " + std::strerror(err);
}

std::string JoinName(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return folder + (folder.back() == '/' ? "" : "/") + std::string(name);
}

std::string FolderOfPath(const std::string& path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

std::optional<std::string> LinkText(int fd) { return ReadLink(fd, ""); }

std::optional<std::string> PlaceOf(int fd) {
  return ReadLink(AT_FDCWD, ("/proc/self/fd/" + std::to_string(fd)).c_str());
}

std::optional<Target> Walk(const std::string& path, std::string* error) {
  Target t;
  if (path.empty()) {
    t.folder = Fd(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    t.folderError = errno;
    return t;
  }
  // The names still to walk, the next one last.
  std::vector<std::string> names;
  auto pushNames = [&](std::string_view text) {
    std::vector<std::string> in;
    for (size_t at = 0; at <= text.size();) {
      const size_t slash = std::min(text.find('/', at), text.size());
      if (slash > at) in.emplace_back(text.substr(at, slash - at));
      at = slash + 1;
    }
    names.insert(names.end(), in.rbegin(), in.rend());
  };
  pushNames(path);
  // The part walked so far, made of folders that are no links, and the last of them, held open.
  // Past a name that cannot be walked (missing, or no folder) the rest is taken as written: it
  // leads nowhere that the write could reach.
  std::string walked = path.front() == '/' ? "/" : "";
  Fd at(::open(walked.empty() ? "." : "/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  int lost = at.get() < 0 ? errno : 0;  // why `at` is not held
  bool named = false;                   // the last name is walked, and is no "." or ".."
  constexpr int kMostLinks = 40;        // as many as the kernel follows in one path
  int links = 0;
  // The last name is walked: the folder held so far is the one that holds it.
  auto holdLast = [&](const std::string& name) {
    t.folder = std::move(at);
    t.name = name;
    named = true;
  };
  while (!names.empty()) {
    const std::string name = std::move(names.back());
    names.pop_back();
    const bool last = names.empty();
    if (name == ".") continue;
    Fd next(at.get() < 0 ? -1 : ::openat(at.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (next.get() < 0 || ::fstat(next.get(), &st) != 0) {
      if (at.get() >= 0) lost = errno;
      if (last && name != "..") holdLast(name);
      at.reset();
      walked = JoinName(walked, name);
      continue;
    }
    if (S_ISLNK(st.st_mode)) {
      struct stat folder {};
      const std::optional<std::string> text = LinkText(next.get());
      if (!text || text->empty() || ::fstat(at.get(), &folder) != 0) {
        lost = text && text->empty() ? ENOENT : errno;
        if (last) holdLast(name);
        at.reset();
        walked = JoinName(walked, name);
        continue;
      }
      const std::string link = JoinName(walked, name);
      const std::string leads = text->front() == '/' ? *text : JoinName(walked, *text);
      if (!MayFollowLink(folder, st)) {
        if (error)
          *error = ErrnoText(("the name " + link + " is another user's link to " + leads +
                              " in a folder open to all, which is not followed")
                                 .c_str(),
                             EACCES);
        return std::nullopt;
      }
      if (++links > kMostLinks) {
        if (error) *error = ErrnoText(("the name " + link + " leads through too many links").c_str(), ELOOP);
        return std::nullopt;
      }
      if (text->front() == '/') {
        walked = "/";
        at = Fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        lost = at.get() < 0 ? errno : 0;
      }
      pushNames(*text);
      continue;
    }
    if (name == "..") {
      // The walked part has no links: its last folder's parent is the one written before it.
      const size_t slash = walked.find_last_of('/');
      const std::string lastName = walked.substr(slash == std::string::npos ? 0 : slash + 1);
      if (walked.empty() || lastName == "..") walked = JoinName(walked, "..");
      else if (walked != "/") walked = slash == 0 ? "/" : slash == std::string::npos ? "" : walked.substr(0, slash);
    } else {
      walked = JoinName(walked, name);
      if (last) holdLast(name);
    }
    if (S_ISDIR(st.st_mode)) {
      at = std::move(next);
    } else {
      at.reset();
      lost = ENOTDIR;
    }
  }
  t.path = walked.empty() ? std::string(".") : walked;
  if (!named) {
    // The path names a folder ("/", or ending in "." or ".."): the file is that folder, in its
    // parent.
    t.folder = Fd(at.get() < 0 ? -1 : ::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (at.get() >= 0 && t.folder.get() < 0) lost = errno;
    t.name = std::filesystem::path(t.path).filename().string();
  }
  if (t.folder.get() < 0) t.folderError = lost ? lost : ENOENT;
  t.self = std::move(at);
  return t;
}

std::optional<std::string> ResolveTarget(const std::string& path, std::string* error) {
  std::optional<Target> t = Walk(path, error);
  if (!t) return std::nullopt;
  return std::move(t->path);
}

std::string HeldPath(int folder, const std::string& folderPath, const std::string& name) {
  const std::string held = "/proc/self/fd/" + std::to_string(folder);
  struct stat st {};
  if (::stat(held.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return held + "/" + name;
  return JoinName(folderPath, name);
}

}  // namespace vyro::paths
