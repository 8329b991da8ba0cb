#pragma once
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vyro::test {

// Folder of the generated media (VYRO_TEST_MEDIA); a test that needs a missing file fails.
std::filesystem::path mediaDir();
std::filesystem::path mediaFile(const std::string& name);

// A fresh private folder under the system temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Sets an environment variable for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& bytes);

// Whether a descriptor of this process is open on `path`.
bool OpenInThisProcess(const std::filesystem::path& path);
// The threads of this process named `name`.
int ThreadsNamed(const std::string& name);

// What /proc says of process `pid`; nullopt when there is none.
struct ProcessStat {
  char state = 0;  // 'Z': it ended and was not collected yet
  long parent = 0;
  long group = 0;
};
std::optional<ProcessStat> StatOfProcess(long pid);
// Whether process `pid` runs (one that ended but was not collected yet does not).
bool ProcessRuns(long pid);
// The processes that run in the process group `group`.
std::vector<long> RunningInGroup(long group);

// A user the tests are not: the one that owns what `LinkOfUser` makes.
inline constexpr uid_t kOtherUser = 65534;
// Makes `folder` a folder open to all as /tmp is: sticky, and writable by everyone.
void makeSharedFolder(const std::filesystem::path& folder);
// Makes the symbolic link `link` to `target` and gives it to the user `uid`, as that user would
// leave it in a shared folder. False when the link cannot be given away (only the super-user may:
// a test run as another user then skips).
bool linkOfUser(const std::filesystem::path& link, const std::filesystem::path& target, uid_t uid = kOtherUser);

}  // namespace vyro::test
