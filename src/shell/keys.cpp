#include "shell/keys.h"

#include <array>
#include <cstring>

namespace vyro::shell {

Routed RouteMainKeyUp(int keyCode, int shift, bool playlistEmpty) {
  if (playlistEmpty && keyCode == KeyO) return {KeyRoute::OpenCollection, keyCode};
  // Key codes of letters are their upper-case character codes; function keys (112-123) and keypad
  // digits (96-105) lie elsewhere and are no letters.
  const bool letter = keyCode >= 'A' && keyCode <= 'Z';
  if (shift == AltKey && letter) return {KeyRoute::AltTable, keyCode};
  return {KeyRoute::KeyTable, keyCode};
}

bool AltLetterHasRow(int code) {
  return code >= 'A' && code <= 'X' && std::strchr("ABDFHILMNOPRSTUVWX", code) != nullptr;
}

namespace {

struct KeyCode {
  int qtKey;
  bool keypad;   // matches only with Qt::KeypadModifier (Num Lock on)
  int code;
};

// The one table from Qt's keys to key-up codes. Qt's own values are never passed on: several of
// them (Key_Comma 44, Key_Period 46) are other keys' codes here.
constexpr auto MakeKeyTable() {
  std::array<KeyCode, 26 + 10 + 12 + 10 + 6 + 37 + 22> t{};
  size_t n = 0;
  for (int i = 0; i < 26; ++i) t[n++] = {Qt::Key_A + i, false, 'A' + i};
  for (int i = 0; i < 10; ++i) t[n++] = {Qt::Key_0 + i, false, '0' + i};
  for (int i = 0; i < 12; ++i) t[n++] = {Qt::Key_F1 + i, false, 112 + i};
  for (int i = 0; i < 10; ++i) t[n++] = {Qt::Key_0 + i, true, 96 + i};
  const KeyCode keypad[] = {
      {Qt::Key_Asterisk, true, 106}, {Qt::Key_Plus, true, 107}, {Qt::Key_Minus, true, 109},
      {Qt::Key_Period, true, 110},   {Qt::Key_Comma, true, 110}, {Qt::Key_Slash, true, 111},
  };
  for (const KeyCode& k : keypad) t[n++] = k;
  const KeyCode plain[] = {
      {Qt::Key_Backspace, false, 8}, {Qt::Key_Tab, false, 9},       {Qt::Key_Backtab, false, 9},
      {Qt::Key_Return, false, 13},   {Qt::Key_Enter, false, 13},    {Qt::Key_Shift, false, 16},
      {Qt::Key_Control, false, 17},  {Qt::Key_Alt, false, 18},      {Qt::Key_Pause, false, 19},
      {Qt::Key_CapsLock, false, 20}, {Qt::Key_Escape, false, 27},   {Qt::Key_Space, false, 32},
      {Qt::Key_PageUp, false, 33},   {Qt::Key_PageDown, false, 34}, {Qt::Key_End, false, 35},
      {Qt::Key_Home, false, 36},     {Qt::Key_Left, false, 37},     {Qt::Key_Up, false, 38},
      {Qt::Key_Right, false, 39},    {Qt::Key_Down, false, 40},     {Qt::Key_Print, false, 44},
      {Qt::Key_Insert, false, 45},   {Qt::Key_Delete, false, 46},   {Qt::Key_Meta, false, 91},
      {Qt::Key_Menu, false, 93},     {Qt::Key_NumLock, false, 144}, {Qt::Key_ScrollLock, false, 145},
      {Qt::Key_Semicolon, false, 186}, {Qt::Key_Colon, false, 186}, {Qt::Key_Equal, false, 187},
      {Qt::Key_Comma, false, 188},   {Qt::Key_Less, false, 188},    {Qt::Key_Minus, false, 189},
      {Qt::Key_Underscore, false, 189}, {Qt::Key_Period, false, 190}, {Qt::Key_Greater, false, 190},
      {Qt::Key_Slash, false, 191},
  };
  for (const KeyCode& k : plain) t[n++] = k;
  const KeyCode more[] = {
      {Qt::Key_Question, false, 191},    {Qt::Key_QuoteLeft, false, 192},
      {Qt::Key_AsciiTilde, false, 192},  {Qt::Key_BracketLeft, false, 219},
      {Qt::Key_BraceLeft, false, 219},   {Qt::Key_Backslash, false, 220},
      {Qt::Key_Bar, false, 220},         {Qt::Key_BracketRight, false, 221},
      {Qt::Key_BraceRight, false, 221},  {Qt::Key_Apostrophe, false, 222},
      {Qt::Key_QuoteDbl, false, 222},    {Qt::Key_Plus, false, 187},
      // The digit row with Shift held (a US layout): the digit keys' codes.
      {Qt::Key_Exclam, false, '1'},      {Qt::Key_At, false, '2'},
      {Qt::Key_NumberSign, false, '3'},  {Qt::Key_Dollar, false, '4'},
      {Qt::Key_Percent, false, '5'},     {Qt::Key_AsciiCircum, false, '6'},
      {Qt::Key_Ampersand, false, '7'},   {Qt::Key_Asterisk, false, '8'},
      {Qt::Key_ParenLeft, false, '9'},   {Qt::Key_ParenRight, false, '0'},
  };
  for (const KeyCode& k : more) t[n++] = k;
  return t;
}
constexpr auto kKeyTable = MakeKeyTable();

}  // namespace

std::optional<int> KeyUpCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  if (keypad)
    for (const KeyCode& k : kKeyTable)
      if (k.keypad && k.qtKey == qtKey) return k.code;
  // Keypad keys with Num Lock off (arrows, Home, Delete, Enter) take their plain keys' codes.
  for (const KeyCode& k : kKeyTable)
    if (!k.keypad && k.qtKey == qtKey) return k.code;
  return std::nullopt;
}

}  // namespace vyro::shell
