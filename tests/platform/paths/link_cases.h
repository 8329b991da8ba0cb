#pragma once
// Cases of the rule for protected links: links given to users in "shared", a folder of the test's
// folder that is open to all (or not, as the case says), beside the user's folder "private".
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace vyro::test {

struct LinkOf {
  const char* name;    // in the test's folder
  std::string target;  // as the link holds it; "@" stands for the test's folder
  uid_t owner;
};

struct LinkCase {
  const char* what;
  std::vector<LinkOf> links;
  const char* path;  // walked or written, in the test's folder
  mode_t sharedMode;
  uid_t sharedOwner;
  const char* refused;  // the link that is not followed, or null
  const char* leads;    // where the message says it leads ("@" as above)
};

// `text` with a leading "@" standing for the folder `root`.
inline std::string InFolder(const std::string& root, std::string text) {
  if (!text.empty() && text.front() == '@') text = root + text.substr(1);
  return text;
}

// Makes the case's scene in `dir`: "private" (the user's alone), "shared" with "shared/sub", the
// links, and "shared" given its mode and owner. False when the links cannot be given to their
// owners (only the super-user may).
inline bool MakeLinkScene(const std::filesystem::path& dir, const LinkCase& c) {
  std::filesystem::create_directories(dir / "private");
  ::chmod((dir / "private").c_str(), 0700);
  const std::filesystem::path shared = dir / "shared";
  makeSharedFolder(shared / "sub");
  bool given = true;
  for (const LinkOf& l : c.links) given = linkOfUser(dir / l.name, InFolder(dir.string(), l.target), l.owner) && given;
  if (!given) return false;
  // chown drops the sticky bit on some systems: the mode comes after it.
  return ::chown(shared.c_str(), c.sharedOwner, gid_t(c.sharedOwner)) == 0 && ::chmod(shared.c_str(), c.sharedMode) == 0;
}

}  // namespace vyro::test
