#pragma once
#include <QtCore/qnamespace.h>

#include <cstdint>
#include <optional>

// The keyboard rules of the main window that need no window.
namespace vyro::shell {

// Shift states as key events report them, added together.
inline constexpr int ShiftKey = 1, CtrlKey = 2, AltKey = 4;

// Key codes of the program's key tables: letters are their upper-case character codes (65-90),
// the keypad digits 96-105, the function keys F1-F12 112-123.
inline constexpr int KeyO = 79;

// The key-up code of a released key, from the one table every key handler of the program uses:
// letters by their upper case, digits 48-57, F1-F12 112-123, Tab 9, Shift 16, Ctrl 17, Print 44,
// Delete 46, comma 188 and full stop 190 (also as < and > with Shift held), the keypad with Num
// Lock on 96-105, * 106, + 107, - 109, decimal point 110, / 111. Qt's own values are never passed
// on. nullopt: a key without a code, which reaches no table.
std::optional<int> KeyUpCode(int qtKey, Qt::KeyboardModifiers modifiers);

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
