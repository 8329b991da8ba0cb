/*
 * Checks that quoted includes in a source tree follow its layering. Each file's relative path is
 * classified into a level and a unit, and every include found under the root is classified the
 * same way and judged by comparing the two places. Includes between platform layers can't be
 * judged one at a time, so they are gathered as edges and searched for a cycle after all files are
 * read. Violations come out in path order, with a cycle last.
 */
#include "structure/include_rules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace vyro::test {
namespace {

namespace fs = std::filesystem;

// A lower number is a lower layer, and CheckIncludes compares the numbers directly. Values sits
// below Shell so that the shell may read a part's state files. Program is handled by equality
// before that comparison.
enum Level { Base = 0, Platform = 1, Store = 2, ToolsAndArt = 3, Values = 4, Shell = 5, Parts = 6, Program = 9 };

// A top folder missing from these sets and from the names in Classify is reported as having no
// place, so a new folder must be entered.
const std::set<std::string> kPartFolders{"skin",     "playback", "transport", "editing",     "show",
                                         "settings_windows", "remote",   "info",      "tool_windows"};
const std::set<std::string> kPrograms{"ripper", "converter", "movie_viewer"};

// Files with the same unit may include each other freely.
struct Place {
  Level level;
  std::string unit;  // the folder, "platform/<layer>", or "values"
  bool partHeader = false;
};

std::vector<std::string> Components(const std::string& rel) {
  std::vector<std::string> out;
  for (const auto& c : fs::path(rel)) out.push_back(c.string());
  return out;
}

// Gives nothing for a file directly in the root or in an unknown folder.
std::optional<Place> Classify(const std::string& rel) {
  const std::vector<std::string> c = Components(rel);
  if (c.size() < 2) return std::nullopt;
  const std::string& folder = c[0];
  const std::string file = c.back();
  const bool stateFile = c.size() == 2 && (file == folder + "_state.h" || file == folder + "_state.cpp");
  if (folder == "base") return Place{Base, folder};
  // platform/cd/cd.h belongs to "platform/cd", while platform/backend_slot.h belongs to plain
  // "platform".
  if (folder == "platform") return Place{Platform, c.size() > 2 ? "platform/" + c[1] : "platform"};
  if (folder == "store") return Place{Store, folder};
  if (folder == "tools" || folder == "art") return Place{ToolsAndArt, folder};
  if (folder == "shell") return stateFile ? Place{Values, "values"} : Place{Shell, folder};
  if (kPartFolders.count(folder)) {
    if (stateFile) return Place{Values, "values"};
    // "_part.h" is 7 characters, so something must precede it.
    return Place{Parts, folder, file.size() > 7 && file.ends_with("_part.h")};
  }
  if (kPrograms.count(folder)) return Place{Program, folder};
  return std::nullopt;
}

std::vector<std::string> QuotedIncludes(const fs::path& file) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> out;
  std::ifstream in(file);
  std::string line;
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_search(line, m, include)) out.push_back(m[1]);
  return out;
}

// The first cycle among the platform layers' includes, as "a -> b -> a", or "" when there is none.
std::string PlatformCycle(const std::map<std::string, std::set<std::string>>& edges) {
  // operator[] creates a missing entry as 0, so a layer is unseen until visited.
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path;
  std::string found;
  std::function<void(const std::string&)> visit = [&](const std::string& n) {
    state[n] = 1;
    path.push_back(n);
    const auto it = edges.find(n);
    if (it != edges.end())
      for (const std::string& next : it->second) {
        if (!found.empty()) break;
        // A layer still on the path closes a cycle. The path is cut to start there: with platform,
        // platform/cd, platform/dialogs on it and platform/cd next, the result is "platform/cd ->
        // platform/dialogs -> platform/cd".
        if (state[next] == 1) {
          const auto from = std::find(path.begin(), path.end(), next);
          for (auto p = from; p != path.end(); ++p) found += *p + " -> ";
          found += next;
        } else if (state[next] == 0) {
          visit(next);
        }
      }
    path.pop_back();
    state[n] = 2;
  };
  for (const auto& [n, _] : edges)
    if (found.empty() && state[n] == 0) visit(n);
  return found;
}

}  // namespace

std::vector<IncludeViolation> CheckIncludes(const fs::path& srcRoot) {
  std::vector<IncludeViolation> out;
  std::map<std::string, std::set<std::string>> platformEdges;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(srcRoot))
    if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
      files.push_back(e.path());
  // Directory iteration has no fixed order; sorting keeps the report stable.
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    const std::string rel = fs::relative(path, srcRoot).generic_string();
    const std::optional<Place> from = Classify(rel);
    if (!from) {
      out.push_back({rel, "", "its folder has no place in the levels"});
      continue;
    }
    // This one file may include the parts' headers, which lie above the shell.
    if (rel == "shell/parts.cpp") continue;
    for (const std::string& inc : QuotedIncludes(path)) {
      // Names are looked up from the root only; one not found there is passed over.
      if (!fs::exists(srcRoot / inc)) continue;
      const std::optional<Place> to = Classify(inc);
      auto violation = [&](const std::string& why) { out.push_back({rel, inc, why}); };
      if (!to) {
        violation("the included folder has no place in the levels");
        continue;
      }
      // Must come before the Program test, or a program's own includes would be reported.
      if (to->unit == from->unit) continue;
      if (to->level == Program) {
        violation("no code includes another program's");
      } else if (from->level == Program) {
        // Other programs may use base, platform, store, tools and art, but not Values, Shell or
        // Parts.
        if (to->level > ToolsAndArt) violation("another program's code includes the main program's window code");
      } else if (to->level > from->level) {
        violation("an upward include");
      } else if (to->level == from->level) {
        if (from->level == Platform) {
          platformEdges[from->unit].insert(to->unit);
        } else if (from->level == Parts) {
          // Between parts only a "_part.h" header is refused here; state files were already
          // classed as Values.
          if (to->partHeader) violation("a part's folder includes another part's header");
        } else if (from->level != Values) {
          // In practice this is tools against art, the only other level with two units.
          violation("folders of one level include each other");
        }
      }
    }
  }
  if (const std::string cycle = PlatformCycle(platformEdges); !cycle.empty())
    out.push_back({"platform", cycle, "the platform layers include each other in a cycle"});
  return out;
}

}  // namespace vyro::test
