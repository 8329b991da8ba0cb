#pragma once
#include <QImage>

#include "transport/digital_readout.h"

namespace vyro::transport {

// The readout's glyph strip in one ink: 125 x 10 pixels, 17 cells of 7 x 10 ("0"-"9", " ", ":",
// ";", "-", "'", ".", ","), seven-segment figures in the upper nine rows, on black.
const QImage& GlyphStrip(Ink ink);

}  // namespace vyro::transport
