#pragma once
#include <cstdint>

// The keyboard rules of the main window that need no window.
namespace vyro::shell {

// Shift states as key events report them, added together.
inline constexpr int ShiftKey = 1, CtrlKey = 2, AltKey = 4;

// Key codes of the program's key tables: letters are their upper-case character codes (65-90),
// the keypad digits 96-105, the function keys F1-F12 112-123.
inline constexpr int KeyO = 79;

// Where a key released in the main window goes.
enum class KeyRoute {
  OpenCollection,  // O on an empty playlist
  AltTable,        // the Alt-letter table, with the letter's upper-case code
  KeyTable,        // the single-key table, with the key code unchanged
};
struct Routed {
  KeyRoute route;
  int code;
};
// Only letter keys reach the Alt table: Alt with a function or keypad key goes to the single-key
// table as any other key does.
Routed RouteMainKeyUp(int keyCode, int shift, bool playlistEmpty);

// The letters that have a row in the Alt-letter table.
bool AltLetterHasRow(int upperCaseCode);

}  // namespace vyro::shell
