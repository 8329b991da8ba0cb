#pragma once
#include <optional>

// The mini-mode fit of the video player, with no window involved: the geometry ResizeincSlider
// and ReposHeightWidth give the RealMedia control or the media player. All lengths in twips.
//
// What the window passes: W and H, its Width and Height; Img_Toolbar's Top and Height; ImageBlob's
// Top and Height and whether it is visible; Picture4's Height; the tick of "Show Slider Control".
//
// The player fills from its top down to the window's lower edge: its height is H - top, never
// below 0 (a window shorter than the toolbar, or than the slider, gives 0), so it never reaches
// below the window. Without the slider the top sits under the toolbar, which is at the window's
// top, and the height is H - toolbar height.
namespace vyro::skin {

struct MiniFitInput {
  double windowWidth = 0;    // W
  double windowHeight = 0;   // H
  double toolbarTop = 0;     // TT
  double toolbarHeight = 0;  // TH
  double blobTop = 0;        // BT
  double blobHeight = 0;     // BH
  bool blobVisible = false;  // ImageBlob shown
  double readoutHeight = 0;  // RH, Picture4
  bool sliderTicked = false; // "Show Slider Control"
};

// The fit of one player; an empty value stays as it is.
struct MiniFit {
  std::optional<int> left, top, width, height;
  bool operator==(const MiniFit&) const = default;
};

// The height that fills from `top` to the window's lower edge, never negative.
int FillHeight(double windowHeight, double top);

// RealAudio1 (the current entry is flagged IsTrueRM): left 0, width W; below the slider (ImageBlob
// shown) top BT + 2 x BH, else top TT + TH.
MiniFit RealMediaMiniFit(const MiniFitInput& in);

// Med_Preview's first fit: below the slider ("Show Slider Control" ticked) top BT + BH + RH, else
// top TT + TH. Left and width stay.
MiniFit MediaPlayerMiniFit(const MiniFitInput& in);

// Med_Preview's refit of a loaded local clip: below the slider (ImageBlob shown) top BT + BH + RH,
// else top TH; width W, left 0.
MiniFit MediaPlayerRefit(const MiniFitInput& in);

}  // namespace vyro::skin
