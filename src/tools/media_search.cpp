#include "tools/media_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace vyro::finder {

namespace {

// Kernel file systems with no user files.
constexpr int64_t kVirtualMagics[] = {
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x1cd1,      // devpts
    0x27e0eb,    // cgroup
    0x63677270,  // cgroup2
    0x73636673,  // securityfs
    0x6165676c,  // pstore
    0xcafe4a11,  // bpf
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x62656570,  // configfs
    0x65735543,  // fusectl
    0x19800202,  // mqueue
    0x42494e4d,  // binfmt_misc
    0x6e736673,  // nsfs
    0xde5e81e4,  // efivarfs
    0xf97cff8c,  // selinuxfs
    0x0187,      // autofs
};

const std::set<std::string>& VirtualTypes() {
  static const std::set<std::string> types = {
      "proc",     "sysfs",    "devpts",      "cgroup",  "cgroup2",  "securityfs", "pstore",
      "bpf",      "debugfs",  "tracefs",     "configfs", "fusectl", "mqueue",     "binfmt_misc",
      "nsfs",     "efivarfs", "selinuxfs",   "autofs",  "hugetlbfs", "rpc_pipefs", "nfsd",
      "fuse.gvfsd-fuse", "fuse.portal"};
  return types;
}

// File systems in memory, offered by no drive list (their files go when the machine stops).
bool InMemory(const std::string& type) {
  return type == "tmpfs" || type == "devtmpfs" || type == "ramfs" || type == "squashfs" ||
         type == "overlay";
}

// "\040" and the other octal escapes of the mount table.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() + 0 && std::isdigit(uint8_t(s[i + 1])) &&
        std::isdigit(uint8_t(s[i + 2])) && std::isdigit(uint8_t(s[i + 3]))) {
      out += char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

using Clock = std::chrono::steady_clock;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// One match of a folder: the kind's place in the pattern list and the name, kept in the walker's
// text buffer (offset and length), so that a folder's matches cost no allocation each.
struct Match {
  size_t kind;
  size_t offset;
  size_t length;
};

struct Walker {
  std::vector<NamePattern> patterns;
  SearchHost& host;
  std::chrono::milliseconds pumpEvery;
  Clock::time_point lastPump = Clock::now();
  // Reused from folder to folder.
  std::string matchText = {};
  std::vector<Match> matches = {};
  std::vector<std::string_view> names = {};

  void pumpIfDue() {
    const auto now = Clock::now();
    if (now - lastPump >= pumpEvery) {
      host.Pump();
      lastPump = Clock::now();
    }
  }

  void pumpNow() {
    host.Pump();
    lastPump = Clock::now();
  }

  void search(const std::string& folder, dev_t device, bool start) {
    host.Searching(folder);
    pumpNow();
    std::vector<std::string> subfolders;
    // The starting folder may be reached through a link; no folder below it is.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (start ? 0 : O_NOFOLLOW));
    if (dfd < 0) return;
    DIR* dir = ::fdopendir(dfd);
    if (!dir) {
      ::close(dfd);
      return;
    }
    matchText.clear();
    matches.clear();
    bool collecting = true;
    int count = 0;
    while (dirent* e = ::readdir(dir)) {
      const char* n = e->d_name;
      if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
      if ((++count & 63) == 0) pumpIfDue();
      // Every entry of the folder is matched (a folder named like a clip too), whatever Stop says:
      // a folder that was begun is listed whole.
      const std::string_view name(n);
      for (size_t k = 0; k < patterns.size(); ++k) {
        if (!patterns[k].matches(name)) continue;
        matches.push_back({k, matchText.size(), name.size()});
        matchText.append(name);
      }
      if (collecting && host.Stopped()) collecting = false;
      if (!collecting || n[0] == '.') continue;
      unsigned char type = e->d_type;
      if (type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(dfd, n, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
      }
      // Symbolic links are never entered, so a link to a folder above cannot make a loop.
      if (type == DT_DIR) subfolders.emplace_back(n);
    }
    std::sort(subfolders.begin(), subfolders.end());

    // The sub-folders to enter, each with its device; none on a kernel file system.
    std::vector<std::pair<std::string, dev_t>> enter;
    enter.reserve(subfolders.size());
    for (const std::string& sub : subfolders) {
      struct stat st {};
      if (::fstatat(dfd, sub.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
      std::string path = folder + sub + "/";
      if (st.st_dev != device) {
        struct statfs fs {};
        if (::statfs(path.c_str(), &fs) == 0 && IsVirtualFsMagic(int64_t(fs.f_type))) continue;
      }
      enter.emplace_back(std::move(path), st.st_dev);
    }
    ::closedir(dir);

    if (!matches.empty()) {
      // Grouped by kind in the patterns' order, each kind's names sorted (the folder's own order
      // is arbitrary).
      const char* text = matchText.data();
      std::sort(matches.begin(), matches.end(), [text](const Match& a, const Match& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return std::string_view(text + a.offset, a.length) < std::string_view(text + b.offset, b.length);
      });
      names.clear();
      for (const Match& m : matches) names.emplace_back(text + m.offset, m.length);
      host.Found(folder, names);
    }

    for (const auto& [path, dev] : enter) {
      search(path, dev, false);
      if (host.Stopped()) break;
    }
  }
};

}  // namespace

NamePattern::NamePattern(const std::string& pattern) : pattern_(pattern) {
  if (pattern.size() >= 2 && pattern[0] == '*' && pattern.find_first_of("*?[\\", 1) == std::string::npos) {
    anyRunThenSuffix_ = true;
    for (size_t i = 1; i < pattern.size(); ++i) suffix_ += LowerAscii(pattern[i]);
  }
}

bool NamePattern::matches(std::string_view name) const {
  if (anyRunThenSuffix_) {
    const size_t n = suffix_.size();
    if (name.size() < n) return false;
    const char* tail = name.data() + name.size() - n;
    for (size_t i = n; i-- > 0;)
      if (LowerAscii(tail[i]) != suffix_[i]) return false;
    return true;
  }
  return ::fnmatch(pattern_.c_str(), std::string(name).c_str(), FNM_CASEFOLD) == 0;
}

bool Matches(const std::string& name, const std::string& pattern) { return NamePattern(pattern).matches(name); }

bool IsVirtualFsMagic(int64_t magic) {
  const int64_t m = magic & 0xffffffff;
  return std::find(std::begin(kVirtualMagics), std::end(kVirtualMagics), m) != std::end(kVirtualMagics);
}

bool IsVirtualFsType(const std::string& type) { return VirtualTypes().count(type) > 0; }

std::vector<std::string> SearchRoots(const std::string& home, const std::string& mountTable) {
  std::vector<std::string> roots;
  auto add = [&](const std::string& p) {
    if (p.empty()) return;
    const std::string folder = WithSlash(p);
    if (std::find(roots.begin(), roots.end(), folder) == roots.end()) roots.push_back(folder);
  };
  add(home);
  add("/");
  std::istringstream lines(mountTable);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint, type;
    if (!(fields >> device >> mountPoint >> type)) continue;
    if (IsVirtualFsType(type) || InMemory(type)) continue;
    mountPoint = Unescape(mountPoint);
    if (mountPoint.empty() || mountPoint.front() != '/') continue;
    add(mountPoint);
  }
  return roots;
}

std::vector<std::string> SearchRoots() {
  std::ifstream f("/proc/self/mounts");
  std::stringstream text;
  text << f.rdbuf();
  const char* home = std::getenv("HOME");
  return SearchRoots(home ? home : "", text.str());
}

void SearchFolder(const std::string& folder, const std::vector<std::string>& patterns, SearchHost& host,
                  const SearchOptions& options) {
  const std::string start = WithSlash(folder);
  struct stat st {};
  if (::stat(start.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    host.Searching(start);
    host.Pump();
    return;
  }
  Walker w{std::vector<NamePattern>(patterns.begin(), patterns.end()), host,
           std::chrono::milliseconds(options.pumpEveryMs)};
  w.search(start, st.st_dev, true);
}

}  // namespace vyro::finder
