/*
 * Gives tests their media paths, temporary folders and whole-file reads and writes, and asks
 * Linux's /proc about open files, threads and processes. The process checks go through
 * StatOfProcess, so a process that vanishes between listing and reading counts as not running.
 */
#include "support/test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vyro::test {

std::filesystem::path mediaDir() {
  const char* dir = std::getenv("VYRO_TEST_MEDIA");
  if (!dir || !*dir) throw std::runtime_error("VYRO_TEST_MEDIA is not set");
  return dir;
}

std::filesystem::path mediaFile(const std::string& name) {
  auto p = mediaDir() / name;
  if (!std::filesystem::exists(p)) throw std::runtime_error("missing test media " + p.string());
  return p;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vyro-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards the pattern holds the real folder name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken away the owner's rights, without which the entries could not be removed.
  // Errors go to ec because a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void makeSharedFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // A separate chmod, since the umask would cut the mode at creation; the sticky bit keeps users
  // from deleting each other's files.
  if (::chmod(folder.c_str(), 01777) != 0) throw std::runtime_error("cannot open " + folder.string() + " to all");
}

bool linkOfUser(const std::filesystem::path& link, const std::filesystem::path& target, uid_t uid) {
  std::filesystem::create_symlink(target, link);
  // lchown changes the link itself, not its target; giving it to another user needs privilege,
  // otherwise this returns false.
  return ::lchown(link.c_str(), uid, gid_t(uid)) == 0;
}

bool OpenInThisProcess(const std::filesystem::path& path) {
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkError;
    // Compares the text of the paths, so a relative path or one through a symlink does not match.
    if (std::filesystem::read_symlink(fd.path(), linkError) == path) return true;
  }
  return false;
}

int ThreadsNamed(const std::string& name) {
  int n = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(task.path() / "comm");
    std::string line;
    // The kernel keeps only 15 bytes of a thread's name, so a longer one never matches.
    n += std::getline(comm, line) && line == name;
  }
  return n;
}

std::optional<ProcessStat> StatOfProcess(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // The name may itself hold spaces and parentheses: "42 (a) b) S 1 42" is cut at the last one,
  // leaving state S, parent 1, group 42.
  const size_t name = line.rfind(')');
  if (name == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(name + 1));
  ProcessStat stat;
  if (!(fields >> stat.state >> stat.parent >> stat.group)) return std::nullopt;
  return stat;
}

bool ProcessRuns(long pid) {
  const auto stat = StatOfProcess(pid);
  // A zombie has ended and only waits for its parent to collect it.
  return stat && stat->state != 'Z';
}

std::vector<long> RunningInGroup(long group) {
  std::vector<long> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto stat = StatOfProcess(std::stol(name));
    if (stat && stat->state != 'Z' && stat->group == group) found.push_back(std::stol(name));
  }
  return found;
}

}  // namespace vyro::test
