#pragma once
// The red test clip ("red_wide.mpg" of the test media): one red colour from edge to edge, so that
// wherever a player shows it on the screen, only its red, or the black a player leaves around it,
// belongs there, and anything else is told from it by its pixels.
#include <QRgb>

namespace vyro::test {

inline constexpr const char* kRedClip = "red_wide.mpg";  // 640x360, 0xD02020 throughout, 8 s
inline constexpr int kRedClipWidth = 640, kRedClipHeight = 360;

inline bool Red(QRgb c) { return qRed(c) > 140 && qGreen(c) < 100 && qBlue(c) < 100; }
inline bool Black(QRgb c) { return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40; }

}  // namespace vyro::test
