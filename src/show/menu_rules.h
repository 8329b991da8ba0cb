#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Which menu entries of the main window are enabled and which playlist buttons are shown, decided
// afresh from the collection, the selection and the layout. The main window's EnabledMenus applies
// the decision; a control the decision leaves alone keeps what the last call or another command
// gave it.
namespace vyro::show {

// The controls the decision sets, by the main window's names.
enum class MenuControl : size_t {
  mnu_Dummy,
  Mnu_AddMovie,
  mnu_SaveShow,
  mnu_LoadShow,
  mnu_Remove,
  Mnu_PlayshwithMouse,
  mnu_Media,
  mnu_Settings,
  Mnu_Properties,
  mnu_SectionName,
  mnu_Dummorder,
  mnu_Advmovie,
  mnu_RetMovie,
  Mnu_Dummy46,
  Mnu_BackdropHi,
  Mnu_Createscr,
  mnu_Extract,
  mnu_ID3,
  mnu_AllDetOff,
  mnu_Showfillist,
  mnu_Position,
  mnu_Audio,
  mnu_Help,
  Count
};
inline constexpr size_t MenuControlCount = size_t(MenuControl::Count);
std::string_view MenuControlName(MenuControl c);

// The playlist buttons Image1 (advance), Image2 (move down), Image3 (remove), Image4 (add).
inline constexpr size_t PlaylistButtonCount = 4;

enum class Change { Unchanged, On, Off };  // enabled / shown, disabled / hidden

struct MenuInputs {
  int entries = 0;          // entries in the collection
  int rows = 0;             // playlist rows
  int selectedRow = -1;     // playlist ListIndex, -1 when no row is selected
  // The current entry (the selected row's, or row 0's when none was selected); read only while
  // the collection has entries.
  bool viewerEntry = false;  // IsTrueQT4
  bool realMedia = false;    // IsTrueRM
  std::string kind;          // upper-case ExtensionOf of its MovieName ("CDA", "MP3", ...)
  bool miniMode = false;
  bool minimalDetails = false;  // "Show Minimal Details" ticked
  bool playlistVisible = true;
};

struct MenuDecision {
  std::array<Change, MenuControlCount> menus{};
  std::array<Change, PlaylistButtonCount> buttons{};  // Image1..Image4 shown / hidden
  bool selectFirstRow = false;  // no row was selected: row 0 becomes the selection

  Change operator[](MenuControl c) const { return menus[size_t(c)]; }
};

MenuDecision DecideMenus(const MenuInputs& in);

}  // namespace vyro::show
