#pragma once

namespace vyro {

// Geometry is kept in twips; it becomes pixels only where a widget is placed. 15 twips a pixel on
// each axis, 12 under the large-font rule (gSmallFonts False).
struct TwipsScale {
  int perPixelX = 15;
  int perPixelY = 15;
};
TwipsScale& Screen();                 // the scale in force for this run
void SetLargeFonts(bool large);       // 12 twips a pixel when true, 15 otherwise
// Pixels from twips: the nearest whole pixel, halves to even. Twips from pixels: exact products.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);

}  // namespace vyro
