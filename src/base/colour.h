#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class QColor;

namespace vyro {

// Window-system colour numbers: red in the low byte, blue in the high byte (&HFF0000 is blue).
// Colour text is either decimal digits ("9079296") or the "&H00FF0000&" form; both read back.
// Text that is neither gives false and leaves `out` unchanged.
bool ColourFromText(std::string_view text, int32_t& out);
std::string ColourDecimalText(int32_t colour);   // "9079296"
std::string ColourHexText(int32_t colour);       // "&H00FF0000&": 8 hex digits, upper case
// Qt's colour of a colour number and back (library `base_gui`: these need QtGui).
QColor ToQColor(int32_t colour);
int32_t FromQColor(const QColor& c);
inline constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

}  // namespace vyro
