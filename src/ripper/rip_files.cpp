/*
 * Moves finished recordings into the output folder and checks that folder beforehand.
 * CopyRecording streams the source through profile::ReplaceWithTemporary under the wave prefix,
 * and RemoveStaleRipFiles looks for leftovers by that same prefix, so the two must keep sharing
 * it.
 */
#include "ripper/rip_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/mci/wave_file.h"
#include "platform/paths/paths.h"
#include "platform/profile/profile.h"

namespace vyro::ripper {

bool CopyRecording(const std::string& source, const std::string& target, std::string* error) {
  const paths::Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) {
    if (error) *error = "the recording \"" + source + "\" cannot be read: " + std::strerror(errno) + ".";
    return false;
  }
  std::string readError, why;
  std::vector<char> buffer(size_t(1) << 20);
  // The callback returns true only at the end of the source; a failed read or write returns false,
  // so a partial copy is not reported as done.
  const bool copied = profile::ReplaceWithTemporary(
      target, mci::kWaveTempPrefix,
      [&](const std::function<bool(std::string_view)>& write) {
        for (;;) {
          const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
          // A signal interrupted the read before any data came, so it is simply repeated.
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) {
            readError = "the recording \"" + source + "\" cannot be read: " + std::strerror(errno) + ".";
            return false;
          }
          if (n == 0) return true;
          if (!write(std::string_view(buffer.data(), size_t(n)))) return false;
        }
      },
      &why);
  // A read failure is known only to the callback, so its text takes precedence over the writer's.
  if (!copied && error) *error = readError.empty() ? why + "." : readError;
  return copied;
}

std::optional<std::string> UnwritableFolderReason(const std::string& folder) {
  // A link on the way that no write would follow refuses the folder before anything records.
  std::string link;
  if (!paths::ResolveTarget(folder, &link)) return link + ".";
  struct stat st {};
  // ENOTDIR passes on purpose: st is still all zero then, so the next test reports "it is not a
  // folder."
  if (::stat(folder.c_str(), &st) != 0 && errno != ENOTDIR)
    return errno == ENOENT ? std::string("it does not exist.") : std::string(std::strerror(errno)) + ".";
  if (!S_ISDIR(st.st_mode)) return std::string("it is not a folder.");
  // Creating a file in a folder takes both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "it cannot be written: " + std::string(std::strerror(errno)) + ".";
  return std::nullopt;
}

void RemoveStaleRipFiles(const std::string& folder) { profile::RemoveStaleTemporariesIn(folder, mci::kWaveTempPrefix); }

}  // namespace vyro::ripper
