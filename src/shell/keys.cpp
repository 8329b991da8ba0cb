#include "shell/keys.h"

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

}  // namespace vyro::shell
