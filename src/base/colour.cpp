/*
 * Converts colour numbers to and from text, in decimal or in the &H hexadecimal form. Parsing
 * writes the result only once the whole text has been accepted.
 */
#include "base/colour.h"

#include <charconv>
#include <cstdio>

#include "base/strings.h"

namespace vyro {

bool ColourFromText(std::string_view text, int32_t& out) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  if (t.size() > 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h')) {
    std::string_view digits(t);
    digits.remove_prefix(2);
    if (!digits.empty() && digits.back() == '&') digits.remove_suffix(1);
    if (digits.empty() || digits.size() > 8) return false;
    // Parsed unsigned so that all eight digits fit: &HFFFFFFFF& is too big for int32_t but becomes
    // -1 through the cast.
    uint32_t value = 0;
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (res.ec != std::errc{} || res.ptr != digits.data() + digits.size()) return false;
    out = static_cast<int32_t>(value);
    return true;
  }
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // from_chars accepts a minus sign but no plus sign, so a plus is stepped over here.
  if (*first == '+') ++first;
  if (first == last) return false;
  int32_t value = 0;
  auto res = std::from_chars(first, last, value, 10);
  if (res.ec != std::errc{} || res.ptr != last) return false;
  out = value;
  return true;
}

std::string ColourDecimalText(int32_t colour) { return std::to_string(colour); }

std::string ColourHexText(int32_t colour) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "&H%08X&", static_cast<unsigned>(static_cast<uint32_t>(colour)));
  return buf;
}

}  // namespace vyro
