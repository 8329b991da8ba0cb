#include "platform/singleinstance/runtime_folder.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace vyro::singleinstance {
namespace {

// A folder of this user's alone: a real folder (lstat: a link is not one), owned by the user,
// which nobody else may read, write or enter.
bool PrivateFolder(const std::string& dir) {
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

// The temporary folder as Qt names it: $TMPDIR, else /tmp, with its links resolved; "" when it is
// not there.
std::string TempFolder() {
  const char* set = std::getenv("TMPDIR");
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(set && *set ? set : "/tmp", nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

}  // namespace

std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && PrivateFolder(runtime)) return runtime;
  // The temporary folder is shared by every user: the mailbox gets a folder of its own in it. One
  // that is there already is used only when it passes the same test (another user may have made
  // it first).
  const std::string own = TempFolder() + "/vyro-" + std::to_string(::geteuid());
  if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return PrivateFolder(own) ? own : std::string();
}

}  // namespace vyro::singleinstance
