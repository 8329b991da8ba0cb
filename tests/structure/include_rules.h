#pragma once
// The directions the includes under src/ may take, checked on a source tree.
//
// Folders stand in levels, lowest first: base; the platform layers; store; tools core and art;
// program-wide values (each folder's <folder>_state.h and .cpp); the shell; the main window's parts
// (one folder each). A file may include its own folder and any lower level, never a higher one.
// Between folders of one level: the platform layers may include each other as long as they form
// no cycle; a part's folder may include another part's folder, but never its part header
// (<name>_part.h); values may include other values; tools core and art stay apart. The other
// programs' code (ripper, converter) includes only base, platform, store, tools core and art, and
// nothing includes it. One file is exempt: shell/parts.cpp, which makes the parts.
#include <filesystem>
#include <string>
#include <vector>

namespace vyro::test {

struct IncludeViolation {
  std::string file;      // relative to the tree's root, "shell/mini_mode.cpp"
  std::string included;  // as written, "show/show_part.h"
  std::string why;
};

// Every violation of the rules above among the quoted includes of the .h and .cpp files under
// `srcRoot` (an include that names no file of the tree, such as a generated one, is not checked).
std::vector<IncludeViolation> CheckIncludes(const std::filesystem::path& srcRoot);

}  // namespace vyro::test
