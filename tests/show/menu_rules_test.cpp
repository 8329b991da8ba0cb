// The menu and playlist-button decision against the table of resulting states for the common
// cases, and its order rule and button rules.
#include "show/menu_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vyro::show {
namespace {

// The dash means that the decision leaves the control as it is, which differs from switching it
// off.
char Code(Change c) { return c == Change::On ? 'E' : c == Change::Off ? 'D' : '-'; }

// Rows count from 0, so the default selection is the middle one of three. The viewer and RealMedia
// flags stay at their defaults; the kind does not set them, so callers must.
MenuInputs Collection3(const std::string& kind, int selected = 1) {
  MenuInputs in;
  in.entries = in.rows = 3;
  in.selectedRow = selected;
  in.kind = kind;
  return in;
}

// Columns: empty collection, external-viewer entry, RealMedia entry, CD track, MP3 entry, other
// entry; three entries with the middle one selected, so the order rule enables both order entries.
TEST(EnabledMenus, MatchesTheTableOfResultingStates) {
  MenuInputs empty;
  empty.selectedRow = -1;
  MenuInputs viewer = Collection3("MOV");
  viewer.viewerEntry = true;
  MenuInputs real = Collection3("RM");
  real.realMedia = true;
  const std::vector<MenuInputs> columns{empty, viewer, real, Collection3("CDA"), Collection3("MP3"), Collection3("AVI")};
  // Each string has one letter per entry of columns, in the same order. For example "D-DDED" for
  // mnu_ID3 enables it for MP3 alone and leaves it unchanged for a viewer entry. A new column
  // needs a letter in every row.
  const std::map<std::string, std::string> oracle{
      {"mnu_Dummy", "--E---"},          {"Mnu_AddMovie", "-EEEEE"},   {"mnu_SaveShow", "DEEEEE"},
      {"mnu_LoadShow", "-EE---"},       {"mnu_Remove", "DEEEEE"},     {"Mnu_PlayshwithMouse", "D--EEE"},
      {"mnu_Media", "D--EEE"},          {"mnu_Settings", "D-EDEE"},   {"Mnu_Properties", "D-EEEE"},
      {"mnu_SectionName", "D-EEEE"},    {"mnu_Dummorder", "EEEEEE"},  {"mnu_Advmovie", "DEEEEE"},
      {"mnu_RetMovie", "DEEEEE"},       {"Mnu_Dummy46", "D--EEE"},    {"Mnu_BackdropHi", "D-----"},
      {"Mnu_Createscr", "D-----"},      {"mnu_Extract", "D-D---"},    {"mnu_ID3", "D-DDED"},
      {"mnu_AllDetOff", "D-EEEE"},      {"mnu_Showfillist", "D--EEE"}, {"mnu_Position", "---D--"},
      {"mnu_Audio", "D-DEEE"},          {"mnu_Help", "E--EEE"}};
  // The equal size catches a table row that no control uses; a control without a row is caught by
  // at(), which throws.
  ASSERT_EQ(oracle.size(), MenuControlCount);
  for (size_t col = 0; col < columns.size(); ++col) {
    const MenuDecision d = DecideMenus(columns[col]);
    for (size_t c = 0; c < MenuControlCount; ++c) {
      // The loop index serves both as the enum value and as the place in d.menus, so the two must
      // keep the same order.
      const std::string name(MenuControlName(MenuControl(c)));
      EXPECT_EQ(Code(d.menus[c]), oracle.at(name)[col]) << name << " in column " << col;
    }
  }
}

TEST(EnabledMenus, OrderRuleFollowsThePlaylistPosition) {
  struct Case {
    int rows, selected;
    char advance, moveDown;
  };
  // mnu_Advmovie goes off on the first row and mnu_RetMovie on the last one. With two rows, row 1
  // is the last; with a single row both go off.
  for (const Case& c : {Case{3, 0, 'D', 'E'}, Case{3, 2, 'E', 'D'}, Case{3, 1, 'E', 'E'}, Case{2, 0, 'D', 'E'},
                        Case{2, 1, 'E', 'D'}, Case{1, 0, 'D', 'D'}}) {
    MenuInputs in = Collection3("MPG", c.selected);
    in.entries = in.rows = c.rows;
    const MenuDecision d = DecideMenus(in);
    EXPECT_EQ(Code(d[MenuControl::mnu_Advmovie]), c.advance) << c.rows << " rows, row " << c.selected;
    EXPECT_EQ(Code(d[MenuControl::mnu_RetMovie]), c.moveDown) << c.rows << " rows, row " << c.selected;
  }
}

TEST(EnabledMenus, ShowPlaylistIsDisabledForAOneEntryViewerOrRealMediaCollectionOnly) {
  struct Case {
    bool viewer, real;
    int rows;
    char showPlaylist;
  };
  for (const Case& c : {Case{true, false, 1, 'D'}, Case{false, true, 1, 'D'}, Case{false, false, 1, 'E'},
                        Case{true, false, 2, '-'}, Case{false, true, 2, '-'}}) {
    // The plain case is also given the kind "MOV", which shows that the viewer flag decides here
    // and not the kind.
    MenuInputs in = Collection3(c.real ? "RM" : "MOV", 0);
    in.entries = in.rows = c.rows;
    in.viewerEntry = c.viewer;
    in.realMedia = c.real;
    EXPECT_EQ(Code(DecideMenus(in)[MenuControl::mnu_Showfillist]), c.showPlaylist);
  }
}

TEST(EnabledMenus, PlaylistButtonsFollowTheEntriesTheModeAndThePlaylist) {
  struct Case {
    int entries;
    bool mini, minimal, playlistVisible;
    const char* buttons;  // Image1..Image4: S shown, H hidden, - unchanged
  };
  // No entries hide all four buttons, one entry shows the last two, and two show all. Mini mode or
  // a hidden playlist leaves them unchanged, but mini mode together with minimal details hides
  // them, even when the playlist is hidden too. Minimal details without mini mode change nothing.
  for (const Case& c : {Case{0, false, false, true, "HHHH"}, Case{1, false, false, true, "HHSS"},
                        Case{2, false, false, true, "SSSS"}, Case{2, true, false, true, "----"},
                        Case{2, false, false, false, "----"}, Case{2, true, true, false, "HHHH"},
                        Case{2, false, true, true, "SSSS"}}) {
    MenuInputs in = Collection3("MPG", 0);
    in.entries = in.rows = c.entries;
    in.miniMode = c.mini;
    in.minimalDetails = c.minimal;
    in.playlistVisible = c.playlistVisible;
    const MenuDecision d = DecideMenus(in);
    std::string got;
    for (Change b : d.buttons) got += b == Change::On ? 'S' : b == Change::Off ? 'H' : '-';
    EXPECT_EQ(got, c.buttons) << c.entries << " entries, mini " << c.mini << ", minimal " << c.minimal
                              << ", playlist " << c.playlistVisible;
  }
}

TEST(EnabledMenus, TheId3EditorFollowsTheKindAndPositionTheMinimalDetailsForCdTracks) {
  for (const char* kind : {"MP3", "MPG", "WAV", "CDA"}) {
    // The kinds other than MP3 must switch the entry off, not merely leave it alone.
    EXPECT_EQ(DecideMenus(Collection3(kind))[MenuControl::mnu_ID3], std::string(kind) == "MP3" ? Change::On : Change::Off)
        << kind;
  }
  // For a CD track this entry is set both ways by minimalDetails; the other kinds in the table
  // above leave it unchanged.
  MenuInputs cd = Collection3("CDA");
  cd.minimalDetails = true;
  EXPECT_EQ(DecideMenus(cd)[MenuControl::mnu_Position], Change::On);
  cd.minimalDetails = false;
  EXPECT_EQ(DecideMenus(cd)[MenuControl::mnu_Position], Change::Off);
}

TEST(EnabledMenus, NoSelectionSelectsTheFirstRowBeforeTheOrderRule) {
  MenuInputs in = Collection3("MPG", -1);
  // The decision asks its caller to select row 0 and already applies the order rule to that row,
  // so mnu_Advmovie is off and mnu_RetMovie is on, just as for a selected first row.
  const MenuDecision d = DecideMenus(in);
  EXPECT_TRUE(d.selectFirstRow);
  EXPECT_EQ(d[MenuControl::mnu_Advmovie], Change::Off);
  EXPECT_EQ(d[MenuControl::mnu_RetMovie], Change::On);
  // An existing selection is kept, even on the last row.
  EXPECT_FALSE(DecideMenus(Collection3("MPG", 2)).selectFirstRow);
}

}  // namespace
}  // namespace vyro::show
