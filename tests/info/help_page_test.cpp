// The shipped help page against the program: every single key its key table names does the
// command the table says, and every menu command it places in a menu is in that menu.
#include "shell/menu_table.h"
#include "support/test_support.h"
#include "transport/transport_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace vyro {
namespace {

using transport::KeyCommand;

std::string HelpPage() {
  const char* source = std::getenv("VYRO_SOURCE_DIR");
  return source ? test::readFile(std::filesystem::path(source) / "apps/data/Vyrohlp.htm") : std::string();
}

// The text of the page between the heading with `id` and the next heading.
std::string Section(const std::string& page, const std::string& id) {
  const size_t start = page.find("<h2 id=\"" + id + "\"");
  if (start == std::string::npos) return "";
  const size_t end = page.find("<h2", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size())
    out.push_back(text.substr(from, at - from));
  out.push_back(text.substr(from));
  return out;
}

std::vector<std::string> Keys(const std::string& cell) {
  static const std::regex kbd("<kbd>([^<]+)</kbd>");
  std::vector<std::string> out;
  for (std::sregex_iterator it(cell.begin(), cell.end(), kbd), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

TEST(HelpPage, EveryKeyOfItsKeyTableDoesWhatTheTableSays) {
  const std::string page = HelpPage();
  ASSERT_FALSE(page.empty());
  // The key codes of the keys the page may name.
  const std::map<std::string, int> codes = {
      {"Space", 32},  {"P", 80},  {"F1", 112}, {"N", 78},  {"Q", 81},  {"H", 72},         {"D", 68},
      {",", 188},     {".", 190}, {"T", 84},   {"F5", 116}, {"V", 86}, {"F7", 118},       {"S", 83},
      {"F4", 115},    {"I", 73},  {"E", 69},   {"M", 77},   {"L", 76}, {"Delete", 46},
      {"Page Up", 33}, {"Page Down", 34}, {"Home", 36}, {"End", 35}};
  // What each row's words mean, one command per group of keys.
  const std::map<std::string, std::vector<KeyCommand>> meaning = {
      {"Play or pause", {KeyCommand::PausePlayToggle}},
      {"Play at normal speed", {KeyCommand::NormalSpeed}},
      {"Quarter, half or double speed", {KeyCommand::QuarterSpeed, KeyCommand::HalfSpeed, KeyCommand::DoubleSpeed}},
      {"Five frames back or forward", {KeyCommand::Rew5, KeyCommand::Adv5}},
      {"One frame forward", {KeyCommand::Adv1}},
      {"Next or previous entry", {KeyCommand::NextEntry, KeyCommand::PreviousEntry}},
      {"Play from the start", {KeyCommand::Restart}},
      {"Go to the middle and play", {KeyCommand::GoToMiddle}},
      {"Go to the end and pause", {KeyCommand::GoToEnd}},
      {"Sound off or on", {KeyCommand::Mute}},
      {"Show or hide the remote control", {KeyCommand::ToggleRemote}}};
  const std::string keys = Section(page, "keys");
  const std::string table = keys.substr(0, keys.find("</table>"));
  static const std::regex row("<tr><td>(.*?)</td><td>(.*?)</td></tr>");
  int rows = 0;
  transport::KeyContext ctx;
  ctx.rowSelected = true;
  for (std::sregex_iterator it(table.begin(), table.end(), row), end; it != end; ++it) {
    const std::string cell = (*it)[1], words = (*it)[2];
    if (cell.find("Alt") != std::string::npos || cell.find("playlist") != std::string::npos) continue;
    SCOPED_TRACE(words);
    ++rows;
    const auto m = meaning.find(words);
    ASSERT_NE(m, meaning.end()) << "a row the test does not know";
    // The groups of keys: "A / B" or "A, B, C" give one group per command.
    std::vector<std::string> groups = Split(cell, " / ");
    if (groups.size() != m->second.size()) groups = Split(cell, ", ");
    if (groups.size() != m->second.size()) groups = {cell};
    for (size_t g = 0; g < groups.size(); ++g)
      for (const std::string& key : Keys(groups[g])) {
        ASSERT_TRUE(codes.count(key)) << key;
        EXPECT_EQ(int(transport::KeyCommandFor(codes.at(key), ctx)), int(m->second[g % m->second.size()]))
            << "the key " << key;
      }
  }
  EXPECT_GE(rows, 5);
  // Outside its key table the page gives no key a command of its own.
  EXPECT_EQ(page.find("<kbd>Delete</kbd> to"), std::string::npos);
}

// The page names no key that desktops keep for themselves (their screenshot and menu keys): such
// a key never reaches the program.
TEST(HelpPage, NamesNoKeyThatTheDesktopKeeps) {
  const std::string page = HelpPage();
  ASSERT_FALSE(page.empty());
  const std::vector<std::string> kept = {"Print Screen", "PrtSc", "Print", "SysRq", "Super", "Windows", "Meta"};
  std::vector<std::string> named;
  for (const std::string& key : Keys(page))
    if (std::find(kept.begin(), kept.end(), key) != kept.end()) named.push_back(key);
  EXPECT_TRUE(named.empty()) << named.front();
}

// A caption as the page names it: without the accelerator's "&", the dots and the key hint.
std::string Named(std::string_view caption) {
  std::string s;
  for (char c : caption)
    if (c != '&') s += c;
  for (const char* tail : {" Alt+P", " ..", ".."})
    if (s.size() > std::strlen(tail) && s.compare(s.size() - std::strlen(tail), std::string::npos, tail) == 0)
      s.erase(s.size() - std::strlen(tail));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(HelpPage, EveryCommandItPlacesInAMenuIsInThatMenu) {
  const std::string page = HelpPage();
  ASSERT_FALSE(page.empty());
  auto rowNamed = [](std::string_view name) -> const menus::Row* {
    for (const menus::Row& r : menus::Tree)
      if (!r.name.empty() && r.name == name) return &r;
    return nullptr;
  };
  // "<b>Command</b> in the File menu", "<b>Command</b> (<kbd>..</kbd>) in the <b>Media</b> menu",
  // "<b>Command</b> in the Preferences menu's Web Pages menu".
  static const std::regex placed(
      R"(<b>([^<]+)</b>(?: \((?:<kbd>[^<]*</kbd>\+?)+\))?\s+in the (?:<b>)?([A-Za-z]+)(?:</b>)? menu(?:'s ([A-Za-z ]+) menu)?)");
  int checked = 0;
  for (std::sregex_iterator it(page.begin(), page.end(), placed), end; it != end; ++it) {
    // The page breaks its lines anywhere: a run of blanks and line ends is one blank.
    const std::string command = std::regex_replace(std::string((*it)[1]), std::regex(R"(\s+)"), " ");
    const std::string menu = (*it)[2], submenu = (*it)[3];
    SCOPED_TRACE(command + " in " + menu + (submenu.empty() ? "" : " / " + submenu));
    ++checked;
    const menus::Row* entry = nullptr;
    for (const menus::Row& r : menus::Tree)
      if (r.kind == menus::Kind::Item && Named(r.caption) == command) entry = &r;
    ASSERT_NE(entry, nullptr) << "no menu entry of that name";
    std::vector<std::string> ancestors;
    for (const menus::Row* r = rowNamed(entry->parent); r; r = r->parent.empty() ? nullptr : rowNamed(r->parent))
      ancestors.push_back(Named(r->caption));
    EXPECT_NE(std::find(ancestors.begin(), ancestors.end(), menu), ancestors.end());
    if (!submenu.empty()) {
      EXPECT_NE(std::find(ancestors.begin(), ancestors.end(), submenu), ancestors.end());
    }
  }
  EXPECT_GE(checked, 5);
}

// What the page says of a show is what a show does: a click on an entry that loops plays it again
// (it does not move on), the entries of the viewer window and CD tracks are passed over, and a
// collection of nothing but those starts no show.
TEST(HelpPage, TheShowsSectionSaysWhatAClickDoesAndWhichEntriesAShowPassesOver) {
  const std::string page = HelpPage();
  ASSERT_FALSE(page.empty());
  // The section's words, without tags, a run of blanks and line ends as one blank.
  const std::string words = std::regex_replace(std::regex_replace(Section(page, "shows"), std::regex("<[^>]*>"), ""),
                                               std::regex(R"(\s+)"), " ");
  for (const char* said : {"a click moves on to the next entry, except on an entry set to loop",
                           "there a click starts that entry again",
                           "The show passes over the entries shown in the viewer window",
                           "pictures and QuickTime movies", "audio CD tracks",
                           "a collection of nothing but pictures and viewer movies, or of nothing but CD tracks, "
                           "starts no show"})
    EXPECT_NE(words.find(said), std::string::npos) << said << "\n" << words;
}

}  // namespace
}  // namespace vyro
