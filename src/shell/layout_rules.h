#pragma once
#include <array>
#include <string>

// The main window's geometry formulas, in twips, with no window involved.
namespace vyro::shell {

inline constexpr int NormalWidth = 8430;
inline constexpr int NormalHeight = 6150;
inline constexpr int MiniDefaultWidth = 7590;
inline constexpr int MiniDefaultHeight = 6130;
inline constexpr int Parked = 20000;   // the left of a control that is not in use
// The title of the sizable mini window.
inline constexpr const char* MiniCaption = "Vyro Controller";

// The twelve hot spots of the mini-mode strip, left to right.
enum class StripSpot {
  Play, Pause, Rewind5, Rewind1, Advance1, Advance5, Speed025, Speed05, Speed02, Slider, MinMax, MiniMode
};
inline constexpr int StripSpotCount = 12;
// The strip factor f of each hot spot: its left is f x W / 75.9 and its width 4 x W / 75.9.
inline constexpr std::array<double, StripSpotCount> StripFactors{0,  7.5, 14, 20,   25.7, 32,
                                                                 38, 44.5, 51, 55.8, 63.4, 71};
struct Span {
  double left;
  double width;
};
Span StripSpan(StripSpot spot, double windowWidth);

// What the mini window is sized from.
struct MiniSizeInput {
  double screenWidth, screenHeight;      // twips
  double twipsPerPixelX, twipsPerPixelY;
  double toolbarHeight;                  // Img_Toolbar's height
  bool realMedia;                        // the entry is a RealMedia entry
  bool playerHasFile;                    // the media player holds a file
  double sourceWidthPx, sourceHeightPx;  // the picture the player reports, pixels
  bool audioDisplayOn;
};
struct Size {
  double width;
  double height;
  bool operator==(const Size&) const = default;
};
// The mini window's size for the current entry.
Size MiniWindowSize(const MiniSizeInput& in);

// The rounded region of the normal window: its right and bottom in pixels.
struct RegionBox {
  int right, bottom;
};
RegionBox RoundedRegion(double widthTwips, double heightTwips, int twipsPerPixelX, int twipsPerPixelY);

// Centres a window of the given size on the screen (left, top).
Size CentredOn(double screenWidth, double screenHeight, double width, double height);

// The size of the window while full screen is being entered: the screen width, and the screen
// height plus twice the toolbar's height.
Size FullScreenSize(double screenWidth, double screenHeight, double toolbarHeight);

}  // namespace vyro::shell
