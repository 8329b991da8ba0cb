#pragma once

// The natural-size clamps of the normal-details video box, with no player involved. The window's
// SizeRM and SizeWMStream read the loaded clip's natural size from their player (RealAudio1
// members 265 and 266, Med_Preview members 1001 and 1002, whole pixels) and the screen's twips per
// pixel (base/twips: 15, or 12 under the large-font rule), and give the player the size returned.
namespace vyro::skin {

// The largest video box of normal details, and the least height a natural size may have.
inline constexpr int NormalBoxWidth = 3700;
inline constexpr int NormalBoxHeight = 2155;
inline constexpr int LeastNaturalHeight = 300;

// A size in whole twips.
struct TwipsSize {
  int width = 0;
  int height = 0;
  bool operator==(const TwipsSize&) const = default;
};

// The clip's natural size in twips when it fits the box and is not too flat, else the whole box
// 3700 x 2155. Never scaled down. Both test that the height is from 300 to 2155 twips and the width
// at most 3700; the first test differs:
// - SizeRM (RealAudio1) keeps the natural size only when its width is below 3700 twips, so a clip
//   exactly 3700 twips wide gets the whole box;
// - SizeWMStream (Med_Preview) asks first whether its height is below 3700, so a clip exactly
//   3700 twips wide keeps its size.
// A clip with no picture (0 x 0) gets the whole box. A negative natural size never comes back:
// the box is given instead.
TwipsSize SizeRM(int naturalWidthPx, int naturalHeightPx, double twipsPerPixelX, double twipsPerPixelY);
TwipsSize SizeWMStream(int naturalWidthPx, int naturalHeightPx, double twipsPerPixelX, double twipsPerPixelY);

}  // namespace vyro::skin
