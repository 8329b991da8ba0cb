// The includes under src/ go downward only: on the real tree, and on small trees that show each
// rule fail.
#include "structure/include_rules.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>

namespace vyro::test {
namespace {

namespace fs = std::filesystem;

std::string Describe(const std::vector<IncludeViolation>& vs) {
  std::string out;
  for (const IncludeViolation& v : vs) out += v.file + " -> " + v.included + ": " + v.why + "\n";
  return out;
}

TEST(IncludeDirections, TheSourceTreeIncludesOnlyDownward) {
  const char* source = std::getenv("VYRO_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "VYRO_SOURCE_DIR names the source tree";
  const fs::path src = fs::path(source) / "src";
  ASSERT_TRUE(fs::is_directory(src / "shell"));
  const std::vector<IncludeViolation> found = CheckIncludes(src);
  EXPECT_TRUE(found.empty()) << Describe(found);
}

// The lines of the files under `folders` (below the source tree) that match `pattern`, each as
// "file:line: text"; the files `skip` names are passed over.
std::string LinesMatching(const std::vector<std::string>& folders, const std::regex& pattern,
                          const std::function<bool(const fs::path&)>& skip = {}) {
  const char* source = std::getenv("VYRO_SOURCE_DIR");
  if (!source) return "VYRO_SOURCE_DIR names no source tree";
  std::string found;
  for (const std::string& folder : folders)
    for (const auto& e : fs::recursive_directory_iterator(fs::path(source) / folder)) {
      if (!e.is_regular_file() || (skip && skip(e.path()))) continue;
      std::ifstream in(e.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n)
        if (std::regex_search(line, pattern)) found += e.path().string() + ":" + std::to_string(n) + ": " + line + "\n";
    }
  return found;
}

// The main window's menu entries are named in code by the menu table's constants, so a misspelt
// name does not compile: no call names one as a text.
TEST(MenuNames, CodeNamesMenuEntriesByTheTablesConstants) {
  const std::regex byText(R"re(\b(Action|Checked|SetChecked|MenuEnabled|SetMenuHandler)\(\s*")re");
  EXPECT_EQ(LinesMatching({"src"}, byText), "");
}

// Outside text (names, tags, titles) is shown as typed: the programs make their labels as
// PlainLabel and their boxes through the dialogs layer, never a label or one of Qt's ready-made
// boxes that would read a text that looks like markup as markup.
TEST(PlainText, LabelsAndBoxesShowTheirTextAsTyped) {
  const std::regex guessing(
      R"re(new QLabel\b|public QLabel\b|QMessageBox::(warning|information|critical|question|about)\(|QInputDialog::get)re");
  const auto inBase = [](const fs::path& file) { return file.parent_path().filename() == "base"; };
  EXPECT_EQ(LinesMatching({"src"}, guessing, inBase), "");
}

// The programs signal the processes they started only through the calls that refuse an id of 1 or
// below (platform/process/signal_group.h), never by kill() itself, to which 0 is the caller's own
// group and -1 every process it may signal.
TEST(Signals, ProgramsSignalOnlyThroughTheCallsThatRefuseIdsNotTheirs) {
  const std::regex bare(R"re((^|[^\w.>:])(::)?(kill|killpg)\s*\()re");
  // The guarded calls themselves.
  const auto guarded = [](const fs::path& file) {
    return file.filename() == "signal_group.h" && file.parent_path().filename() == "process";
  };
  EXPECT_EQ(LinesMatching({"src", "apps"}, bare, guarded), "");
}

// A small tree: each file with the includes it holds.
struct File {
  std::string path;
  std::vector<std::string> includes;
};
struct Case {
  const char* what;
  std::vector<File> files;
  std::vector<std::string> violations;  // "file -> included", in the checker's order
};

// Files every case has, so that every include of a case names a file of its tree.
const std::vector<File> kCommon{
    {"base/strings.h", {}},
    {"platform/backend_slot.h", {}},
    {"platform/dialogs/dialogs.h", {"base/strings.h", "platform/backend_slot.h"}},
    {"platform/cd/cd.h", {}},
    {"store/collection.h", {"platform/dialogs/dialogs.h"}},
    {"tools/disc_id.h", {"store/collection.h"}},
    {"art/sprites.h", {"base/strings.h"}},
    {"shell/shell_state.h", {}},
    {"shell/frm_file_open.h", {"store/collection.h", "shell/shell_state.h"}},
    {"shell/parts.cpp", {"show/show_part.h", "skin/skin_part.h", "show/show_state.h"}},
    {"show/show_part.h", {}},
    {"show/show_state.h", {"shell/shell_state.h"}},
    {"skin/skin_part.h", {"art/sprites.h"}},
    {"skin/skin_state.h", {}},
    {"skin/skins.cpp", {"skin/skin_part.h", "shell/frm_file_open.h", "show/show_state.h"}},
    {"converter/encoder.cpp", {"platform/dialogs/dialogs.h"}},
};

TEST(IncludeDirections, EachRuleFailsOnASmallTree) {
  const Case cases[] = {
      {"the common files alone", {}, {}},
      {"base includes the shell", {{"base/numeric.cpp", {"shell/frm_file_open.h"}}},
       {"base/numeric.cpp -> shell/frm_file_open.h"}},
      {"store includes tools", {{"store/file.cpp", {"tools/disc_id.h"}}}, {"store/file.cpp -> tools/disc_id.h"}},
      {"art includes a shell header", {{"art/art.cpp", {"shell/shell_state.h"}}}, {"art/art.cpp -> shell/shell_state.h"}},
      {"art includes tools", {{"art/art.cpp", {"tools/disc_id.h"}}}, {"art/art.cpp -> tools/disc_id.h"}},
      {"the shell includes a part", {{"shell/mini_mode.cpp", {"show/show_part.h"}}},
       {"shell/mini_mode.cpp -> show/show_part.h"}},
      {"the shell reads a part's values", {{"shell/mini_mode.cpp", {"show/show_state.h"}}}, {}},
      {"a part includes another part", {{"show/show.cpp", {"skin/skin_part.h"}}}, {"show/show.cpp -> skin/skin_part.h"}},
      {"a part reads another's values and its own part", {{"show/show.cpp", {"skin/skin_state.h", "show/show_part.h"}}},
       {}},
      {"values include window code", {{"skin/skin_state.cpp", {"skin/skin_part.h"}}},
       {"skin/skin_state.cpp -> skin/skin_part.h"}},
      {"the shell's values include the frame", {{"shell/shell_state.cpp", {"shell/frm_file_open.h"}}},
       {"shell/shell_state.cpp -> shell/frm_file_open.h"}},
      {"platform layers without a cycle", {{"platform/cd/cd.cpp", {"platform/dialogs/dialogs.h"}}}, {}},
      {"platform layers in a cycle",
       {{"platform/cd/cd.cpp", {"platform/dialogs/dialogs.h"}}, {"platform/dialogs/list.cpp", {"platform/cd/cd.h"}}},
       {"platform -> platform/cd -> platform/dialogs -> platform/cd"}},
      {"a platform layer includes the store", {{"platform/cd/cd.cpp", {"store/collection.h"}}},
       {"platform/cd/cd.cpp -> store/collection.h"}},
      {"another program includes the shell", {{"converter/main.cpp", {"shell/frm_file_open.h"}}},
       {"converter/main.cpp -> shell/frm_file_open.h"}},
      {"the shell includes another program", {{"shell/tools.cpp", {"converter/encoder.cpp"}}},
       {"shell/tools.cpp -> converter/encoder.cpp"}},
      {"a folder outside the levels", {{"gadgets/gadget.h", {"base/strings.h"}}}, {"gadgets/gadget.h -> "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::vector<File> files = kCommon;
    files.insert(files.end(), c.files.begin(), c.files.end());
    for (const File& f : files) {
      const fs::path p = dir.path() / f.path;
      fs::create_directories(p.parent_path());
      std::ofstream out(p);
      out << "#pragma once\n#include <vector>\n";
      for (const std::string& inc : f.includes) out << "#include \"" << inc << "\"\n";
    }
    std::vector<std::string> got;
    for (const IncludeViolation& v : CheckIncludes(dir.path())) got.push_back(v.file + " -> " + v.included);
    EXPECT_EQ(got, c.violations);
  }
}

}  // namespace
}  // namespace vyro::test
