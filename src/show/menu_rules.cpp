/*
 * Turns a snapshot of the collection, selection and layout into a MenuDecision without touching a
 * window. DecideMenus settles the playlist buttons first, then returns early for viewer and
 * RealMedia entries, and otherwise works from the row count and the file kind. Later assignments
 * overwrite earlier ones, so the order of the steps is part of the rules. Whatever no step sets
 * stays Unchanged.
 */
#include "show/menu_rules.h"

#include <initializer_list>

namespace vyro::show {

namespace {

using C = MenuControl;

// Indexed by MenuControl, so the order must match the enum. A surplus name does not compile, but a
// missing one would silently leave the last name empty.
constexpr std::array<std::string_view, MenuControlCount> Names{
    "mnu_Dummy",      "Mnu_AddMovie",  "mnu_SaveShow",        "mnu_LoadShow",   "mnu_Remove",
    "Mnu_PlayshwithMouse", "mnu_Media", "mnu_Settings",       "Mnu_Properties", "mnu_SectionName",
    "mnu_Dummorder",  "mnu_Advmovie",  "mnu_RetMovie",        "Mnu_Dummy46",    "Mnu_BackdropHi",
    "Mnu_Createscr",  "mnu_Extract",   "mnu_ID3",             "mnu_AllDetOff",  "mnu_Showfillist",
    "mnu_Position",   "mnu_Audio",     "mnu_Help"};

void Set(MenuDecision& d, std::initializer_list<C> controls, Change to) {
  for (C c : controls) d.menus[size_t(c)] = to;
}
void Set(MenuDecision& d, C c, bool on) { d.menus[size_t(c)] = on ? Change::On : Change::Off; }

// The two Media Play Order entries from the playlist position; the short-list form also disables
// Show Playlist when there are fewer than two rows.
void OrderRule(MenuDecision& d, int rows, int selected, bool shortList) {
  // With five rows, row 0 turns mnu_Advmovie off and mnu_RetMovie on, and row 4 does the reverse;
  // rows between enable both.
  if (rows >= 2) {
    Set(d, C::mnu_Advmovie, selected != 0);
    Set(d, C::mnu_RetMovie, selected != rows - 1);
  } else {
    Set(d, {C::mnu_Advmovie, C::mnu_RetMovie}, Change::Off);
    if (shortList) Set(d, C::mnu_Showfillist, false);
  }
}

}  // namespace

std::string_view MenuControlName(MenuControl c) { return Names[size_t(c)]; }

MenuDecision DecideMenus(const MenuInputs& in) {
  MenuDecision d;
  int selected = in.selectedRow;
  auto buttons = [&](size_t first, size_t last, Change to) {
    for (size_t i = first; i <= last; ++i) d.buttons[i] = to;
  };
  if (in.entries == 0) {
    buttons(0, 3, Change::Off);
  } else if (!in.miniMode && in.playlistVisible) {
    buttons(2, 3, Change::On);
    if (in.entries >= 2) buttons(0, 1, Change::On);
    if (in.entries == 1) buttons(0, 1, Change::Off);
  }
  if (in.entries > 0) {
    // The local value changes too, so OrderRule already decides for row 0, which the caller is
    // asked to select.
    if (selected < 0 && in.rows > 0) {
      selected = 0;
      d.selectFirstRow = true;
    }
    if (in.viewerEntry) {
      Set(d, {C::mnu_Dummorder, C::mnu_SaveShow, C::mnu_LoadShow, C::Mnu_AddMovie, C::mnu_Remove}, Change::On);
      OrderRule(d, in.rows, selected, true);
      // Returning here skips the general rules below, including the one that hides the buttons
      // under minimal details.
      return d;
    }
    if (in.realMedia) {
      Set(d, C::mnu_Audio, false);
      Set(d, {C::mnu_Settings, C::Mnu_Properties, C::mnu_Dummorder}, Change::On);
      Set(d, C::mnu_Extract, false);
      Set(d, {C::mnu_AllDetOff, C::mnu_Dummy, C::mnu_SaveShow, C::mnu_LoadShow, C::Mnu_AddMovie, C::mnu_Remove},
          Change::On);
      Set(d, C::mnu_ID3, false);
      Set(d, C::mnu_SectionName, true);
      OrderRule(d, in.rows, selected, true);
      return d;
    }
  }
  if (in.rows == 0) {
    Set(d,
        {C::mnu_AllDetOff, C::mnu_Media, C::mnu_Showfillist, C::Mnu_Dummy46, C::mnu_Audio, C::mnu_Remove,
         C::mnu_SectionName, C::Mnu_BackdropHi, C::mnu_Settings, C::mnu_ID3, C::Mnu_Createscr,
         C::Mnu_PlayshwithMouse, C::mnu_SaveShow, C::mnu_Extract, C::Mnu_Properties, C::mnu_Advmovie,
         C::mnu_RetMovie},
        Change::Off);
    Set(d, {C::mnu_Help, C::mnu_Dummorder}, Change::On);
  } else {
    Set(d,
        {C::mnu_AllDetOff, C::mnu_Media, C::mnu_Help, C::Mnu_Dummy46, C::mnu_Showfillist, C::mnu_SectionName,
         C::mnu_Audio, C::mnu_Settings, C::Mnu_Properties, C::mnu_Dummorder, C::mnu_SaveShow, C::Mnu_AddMovie,
         C::mnu_Remove, C::Mnu_PlayshwithMouse},
        Change::On);
    // Matters only when entries is 0 but rows exist; with entries, the step above has already
    // picked row 0.
    if (selected < 0) {
      selected = 0;
      d.selectFirstRow = true;
    }
    Set(d, C::mnu_ID3, in.kind == "MP3");
    // Has to follow the general list, which enabled mnu_Settings; for a CD track it is switched
    // off again.
    if (in.kind == "CDA") {
      Set(d, C::mnu_Position, in.minimalDetails);
      Set(d, C::mnu_Audio, true);
      Set(d, C::mnu_Settings, false);
      Set(d, {C::Mnu_Properties, C::mnu_Dummorder}, Change::On);
    }
  }
  OrderRule(d, in.rows, selected, false);
  if (!in.playlistVisible && in.minimalDetails) buttons(0, 3, Change::Off);
  return d;
}

}  // namespace vyro::show
