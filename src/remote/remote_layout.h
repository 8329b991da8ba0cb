#pragma once
// The remote control's face: its hot spots with their tooltips and places in twips, in the design
// layout (15 twips a pixel) and the large-fonts layout (12 twips a pixel). Both place the same
// 321 x 202 pixel picture. Header only: the picture's painter (at build time) reads it too.
#include <array>

namespace vyro::remote {

struct TwipsRect {
  int left, top, width, height;
};
struct HotSpot {
  const char* name;
  const char* tooltip;
  TwipsRect design;
  TwipsRect large;
};

inline constexpr int kPictureWidth = 321, kPictureHeight = 202;
inline constexpr int kDesignWidth = 4815, kDesignHeight = 3030;
inline constexpr int kLargeWidth = 3852, kLargeHeight = 2412;
inline constexpr int kDesignTwipsPerPixel = 15, kLargeTwipsPerPixel = 12;

inline constexpr std::array<HotSpot, 21> kHotSpots = {{
    {"Lbl_AniRC", "Animate Remote Control", {2280, 600, 312, 312}, {1740, 480, 312, 312}},
    {"Lbl_ShowSlider", "Show Slider", {900, 1320, 495, 135}, {720, 1020, 495, 135}},
    {"Label1", "Quit Show", {3600, 2160, 495, 195}, {2820, 1740, 495, 192}},
    {"lbl_Rew1XLabel1", "Rewind 1 frame", {300, 1620, 375, 195}, {180, 1260, 372, 192}},
    {"Lbl_Rew5", "Rewind 5 frames", {180, 1080, 375, 135}, {120, 840, 375, 135}},
    {"Lbl_1X", "Advance 1 frame", {4140, 1620, 435, 195}, {3240, 1260, 435, 195}},
    {"Lbl_5X", "Advance 5 frames", {4200, 1080, 435, 135}, {3300, 840, 435, 135}},
    {"Lbl_AudMax", "Volume Up", {3720, 1380, 195, 135}, {3000, 1080, 192, 132}},
    {"Lbl_AudioMin", "Volume Down", {3300, 1320, 135, 195}, {2640, 1080, 132, 192}},
    {"Lbl_Play", "Play", {2220, 1320, 435, 375}, {1740, 1020, 432, 372}},
    {"Lbl_Pause", "Pause", {2160, 2160, 435, 195}, {1680, 1740, 435, 195}},
    {"Lbl_20", "Double Speed", {3300, 300, 435, 135}, {2580, 180, 432, 132}},
    {"Lbl_50", "Half Speed", {2160, 180, 435, 135}, {1680, 120, 435, 135}},
    {"Lbl_025", "Quarter Speed", {1080, 300, 315, 135}, {840, 180, 315, 135}},
    {"Label6", "Hide Remote Control", {3480, 2640, 210, 180}, {2760, 2100, 210, 180}},
    {"Label10", "Repeat clip", {5400, 2640, 696, 312}, {720, 1920, 696, 312}},
    {"Lbl_NextMov", "Next Clip", {2520, 2640, 450, 165}, {1980, 2100, 450, 165}},
    {"Lbl_PrevMov", "Previous Clip", {1860, 2640, 330, 165}, {1500, 2100, 330, 165}},
    {"Lbl_Mute", "Mute Audio", {5760, 720, 432, 312}, {5760, 720, 432, 312}},
    {"Lbl_MagMin", "Zoom Down", {5760, 420, 432, 312}, {5760, 420, 432, 312}},
    {"Lbl_Mag", "Zoom Up", {5760, 240, 432, 312}, {5760, 240, 432, 312}},
}};

// The time readout's place in the design layout.
inline constexpr int kTimLeft = 900, kTimTop = 1470;

}  // namespace vyro::remote
