/*
 * Cuts texts and "/"-separated paths into names, folders, extensions and tokens. The helpers work
 * on characters alone, except the two short-form look-ups, which ask the file system and turn a
 * failure into "". Removing an extension relies on the extension cut, which in turn relies on the
 * NUL cut. NextToken keeps its state between calls in one string, so one scan has to finish before
 * another starts, and calls must not overlap across threads.
 */
#include "store/mod_file.h"

#include <vector>

#include "base/error.h"
#include "platform/system/system.h"

namespace vyro {

namespace {

bool IsAddressText(std::string_view s) { return s.find("://") != std::string_view::npos; }

// The non-empty components of a path, split at "/" (repeated "/" count as one).
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // A start equal to size() is allowed: it finds no "/" and adds nothing, and the next start,
  // size() + 1, ends the loop. The parts are views into path and last only as long as its
  // characters.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// The rest of the scan that NextToken continues; one for the whole program.
std::string& ScanRest() {
  static std::string rest;
  return rest;
}

}  // namespace

namespace ModString {

std::string TrimAtNul(std::string_view text) {
  const size_t nul = text.find('\0');
  return std::string(nul == std::string_view::npos ? text : text.substr(0, nul));
}

std::string NextToken(std::string_view text, std::string_view delimiters) {
  std::string& rest = ScanRest();
  // An empty text continues the old scan, so a caller whose new text may be empty has to test for
  // that first.
  if (!text.empty()) rest.assign(text);
  if (delimiters.empty()) return rest;
  size_t cut = std::string::npos;
  // With delimiters ",;" the rest "a;b,c" is cut at the comma: the token is "a;b" and "c" stays.
  for (char d : delimiters) {
    cut = rest.find(d);
    if (cut != std::string::npos) break;
  }
  if (cut == std::string::npos) {
    std::string token = std::move(rest);
    rest.clear();
    return token;
  }
  std::string token = rest.substr(0, cut);
  rest.erase(0, cut + 1);
  return token;
}

}  // namespace ModString

namespace ModFile {

std::string_view LastNameOf(std::string_view path) {
  // The last of the non-empty components: what follows the last "/" once the trailing ones go.
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FileNameOf(std::string_view path) {
  if (IsAddressText(path)) return std::string(path);
  return std::string(LastNameOf(path));
}

std::string FolderOf(std::string_view path) {
  if (IsAddressText(path) || path.empty()) return {};
  const auto parts = Components(path);
  std::string folder = "/";
  // Written as i + 1 so that a path without parts, such as "/", runs no step; size() - 1 would
  // wrap round.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    folder.append(parts[i]);
    folder += '/';
  }
  return folder;
}

std::string ExtensionOf(std::string_view name) {
  const std::string cut = ModString::TrimAtNul(name);
  const std::string last = cut.size() > 3 ? cut.substr(cut.size() - 3) : cut;
  const size_t dot = last.find('.');
  return dot == std::string::npos ? last : last.substr(dot + 1);
}

std::string StripExtension(std::string_view name) {
  const std::string ext = ExtensionOf(name);
  if (ext.empty()) return std::string(name);
  // Keeps the subtraction below from wrapping: "clip.avi" keeps 8 - 3 - 1 = 4 characters, while
  // "abc" has 3 where 4 are needed.
  if (name.size() < ext.size() + 1) throw Error(err::InvalidCall, ErrorDescription(err::InvalidCall));
  return std::string(name.substr(0, name.size() - ext.size() - 1));
}

}  // namespace ModFile

namespace SubMain {

std::string LeftOf(std::string_view text, std::string_view delimiter) {
  const size_t at = text.find(delimiter);
  return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

std::string ShortNameOf(std::string_view path) {
  try {
    return system::FindFileName(std::string(path)).value_or(std::string());
  } catch (...) {
    return {};
  }
}

std::string ShortPathOf(std::string_view path) {
  try {
    if (IsAddressText(path)) return std::string(path);
    const size_t first = path.find('/');
    if (first == std::string_view::npos) return {};
    std::string result(path.substr(0, first + 1));
    std::string_view rest = path.substr(first + 1);
    while (!rest.empty()) {
      const std::string component = LeftOf(rest, "/");
      // The last component has no "/" after it, so its size plus one can exceed the rest; min
      // keeps the cut within it.
      rest.remove_prefix(std::min(rest.size(), component.size() + 1));
      if (component.empty()) continue;  // repeated "/"
      const std::string found = ShortNameOf(result + component);
      if (found.empty()) return {};
      result += found;
      result += '/';
    }
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
  } catch (...) {
    return {};
  }
}

}  // namespace SubMain

}  // namespace vyro
