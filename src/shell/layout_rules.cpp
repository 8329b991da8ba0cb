/*
 * Turns screen, window and picture measurements into window geometry in twips, with plain
 * arithmetic and no stored state. The mini-window formulas serve mini mode: one picks the window's
 * size, the other spreads the toolbar strip across whatever width results.
 */
#include "shell/layout_rules.h"

#include "base/numeric.h"

namespace vyro::shell {

// At a width of 7590 the unit u is 100, so Pause starts at 750 and is 400 wide.
Span StripSpan(StripSpot spot, double windowWidth) {
  const double u = windowWidth / 75.9;
  return {StripFactors[size_t(spot)] * u, 4 * u};
}

// RealMedia sizes are taken as they come; other files fall back to the default size when too large
// or under 1000 twips either way.
Size MiniWindowSize(const MiniSizeInput& in) {
  Size s{in.screenWidth + 100, in.screenHeight + 50};
  if (in.realMedia) {
    s.height = in.sourceHeightPx * in.twipsPerPixelY + in.toolbarHeight + 600;
    s.width = in.sourceWidthPx * in.twipsPerPixelX;
  } else if (in.playerHasFile) {
    s.height = in.sourceHeightPx * in.twipsPerPixelY + in.toolbarHeight + 600;
    s.width = in.sourceWidthPx * in.twipsPerPixelX;
    const Size def{MiniDefaultWidth, MiniDefaultHeight};
    // On a screen 11520 high the limit is 7680: a 480-pixel picture at 15 twips with a 420 toolbar
    // needs 8220 and gets the default.
    if (s.height > in.screenHeight / 1.5) s = def;
    if (s.width > in.screenWidth / 1.5) s = def;
    if (s.width > in.screenWidth) s = def;
    if (s.height < 1000) s = def;
    if (s.width < 1000) s = def;
  }
  // This comes last so that the audio display overrides every size chosen above.
  if (in.audioDisplayOn) s = {MiniDefaultWidth, MiniDefaultHeight};
  return s;
}

RegionBox RoundedRegion(double widthTwips, double heightTwips, int twipsPerPixelX, int twipsPerPixelY) {
  return {IntDiv(RoundHalfEven(widthTwips), twipsPerPixelX), IntDiv(RoundHalfEven(heightTwips), twipsPerPixelY)};
}

// The result is a position held in a Size: width is the left, height the top.
Size CentredOn(double screenWidth, double screenHeight, double width, double height) {
  return {screenWidth / 2 - width / 2, screenHeight / 2 - height / 2};
}

Size FullScreenSize(double screenWidth, double screenHeight, double toolbarHeight) {
  return {screenWidth, toolbarHeight * 2 + screenHeight};
}

}  // namespace vyro::shell
