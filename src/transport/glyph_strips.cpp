/*
 * Draws the readout's digits and punctuation pixel by pixel and keeps one finished strip per ink.
 * The first call to GlyphStrip builds all the strips; later calls hand out references to the same
 * images, which live until the program ends.
 */
#include "transport/glyph_strips.h"

#include <array>

namespace vyro::transport {

namespace {

// Segments a-g of each digit, as bits 0-6.
constexpr std::array<int, 10> kDigitSegments = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

QImage MakeStrip(Ink ink) {
  QImage img(125, 10, QImage::Format_RGB32);
  img.fill(Qt::black);
  const InkColour c = ColourOf(ink);
  const QRgb on = qRgb(c.red, c.green, c.blue);
  // Cell 2 at x 5 lands in pixel column 2 * 7 + 5 = 19.
  auto dot = [&](int cell, int x, int y) { img.setPixel(cell * 7 + x, y, on); };
  auto hbar = [&](int cell, int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) dot(cell, x, y);
  };
  auto vbar = [&](int cell, int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) dot(cell, x, y);
  };
  for (int d = 0; d < 10; ++d) {
    const int s = kDigitSegments[size_t(d)];
    if (s & 0x01) hbar(d, 0, 1, 5);   // a
    if (s & 0x02) vbar(d, 5, 0, 4);   // b
    if (s & 0x04) vbar(d, 5, 4, 8);   // c
    if (s & 0x08) hbar(d, 8, 1, 5);   // d
    if (s & 0x10) vbar(d, 1, 4, 8);   // e
    if (s & 0x20) vbar(d, 1, 0, 4);   // f
    if (s & 0x40) hbar(d, 4, 1, 5);   // g
  }
  // Cells 10, 14 and 16 get no pixels and stay black.
  for (int cell : {11, 12}) {  // ":" and ";" alike: two dots
    dot(cell, 3, 2);
    dot(cell, 3, 6);
  }
  hbar(13, 4, 2, 4);  // "-"
  for (int x : {3, 4})  // "." 2 x 2 near the bottom
    for (int y : {7, 8}) dot(15, x, y);
  return img;
}

}  // namespace

const QImage& GlyphStrip(Ink ink) {
  // The order has to follow the numeric values of Ink, because the enumerator itself is the index.
  static const std::array<QImage, 3> strips = {MakeStrip(Ink::Thumb), MakeStrip(Ink::InMark), MakeStrip(Ink::OutMark)};
  return strips[size_t(ink)];
}

}  // namespace vyro::transport
