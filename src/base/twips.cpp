/*
 * Converts between twips and pixels through one scale shared by the whole process, which
 * SetLargeFonts changes on both axes at once.
 */
#include "base/twips.h"

#include "base/numeric.h"

namespace vyro {

TwipsScale& Screen() {
  static TwipsScale scale;
  return scale;
}

void SetLargeFonts(bool large) {
  const int perPixel = large ? 12 : 15;
  Screen().perPixelX = perPixel;
  Screen().perPixelY = perPixel;
}

// At 15 twips a pixel, 100 twips are 6.67 and give 7.
int TwipsToPixelsX(double twips) { return ToLong(twips / Screen().perPixelX); }
int TwipsToPixelsY(double twips) { return ToLong(twips / Screen().perPixelY); }
double PixelsToTwipsX(double pixels) { return pixels * Screen().perPixelX; }
double PixelsToTwipsY(double pixels) { return pixels * Screen().perPixelY; }

}  // namespace vyro
