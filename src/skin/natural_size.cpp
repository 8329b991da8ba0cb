/*
 * Turns a clip's pixel size into twips and falls back to the whole box when it does not fit. Both
 * entry points share Clamp.
 */
#include "skin/natural_size.h"

#include "skin/whole_twips.h"

namespace vyro::skin {
namespace {

enum class Tested { Width, Height };

// At 15 twips per pixel, 200 x 100 becomes 3000 x 1500 and is kept; 320 x 240 becomes 4800 x 3600
// and gets the box.
TwipsSize Clamp(int naturalWidthPx, int naturalHeightPx, double perPixelX, double perPixelY, Tested tested) {
  const TwipsSize box{NormalBoxWidth, NormalBoxHeight};
  const int width = WholeTwips(naturalWidthPx * perPixelX);
  const int height = WholeTwips(naturalHeightPx * perPixelY);
  TwipsSize size = box;
  if ((tested == Tested::Width ? width : height) < NormalBoxWidth) size = {width, height};
  if (size.height > NormalBoxHeight || size.width > NormalBoxWidth) size = box;
  if (size.height < LeastNaturalHeight) size = box;
  // A negative width with a good height passes the tests above.
  if (size.width < 0) size = box;
  return size;
}

}  // namespace

TwipsSize SizeRM(int naturalWidthPx, int naturalHeightPx, double twipsPerPixelX, double twipsPerPixelY) {
  return Clamp(naturalWidthPx, naturalHeightPx, twipsPerPixelX, twipsPerPixelY, Tested::Width);
}

TwipsSize SizeWMStream(int naturalWidthPx, int naturalHeightPx, double twipsPerPixelX, double twipsPerPixelY) {
  return Clamp(naturalWidthPx, naturalHeightPx, twipsPerPixelX, twipsPerPixelY, Tested::Height);
}

}  // namespace vyro::skin
