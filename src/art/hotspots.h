#pragma once
#include <array>
#include <string_view>

// Where the main window's hot spots and side-menu words lie: the full layout of the normal window
// and the single row over the toolbar in mini mode (twips).
namespace vyro::art {

struct HotSpotPlace {
  std::string_view name;
  double left, top, width, height;
  bool makeVisible;
};
// In the order the layout sets them.
inline constexpr std::array<HotSpotPlace, 23> FullLayout{{
    {"Lbl_SliderMiniMode", 20000, 5520, 432, 372, false},
    {"Lbl_MinDets", 7500, 5520, 432, 372, false},
    {"Lbl_MinMax", 20000, 5520, 432, 372, false},
    {"Label22", 6600, 5580, 492, 372, false},
    {"lbl_Speed025", 4560, 5640, 360, 372, false},
    {"Lbl_Speed02", 5400, 5640, 384, 312, false},
    {"Lbl_Speed05", 5040, 5640, 324, 372, false},
    {"Lbl_Adv5dummy", 3840, 5580, 372, 432, false},
    {"Lbl_F1Dummy", 3420, 5580, 312, 432, false},
    {"Lbl_Snglfrbackdummy", 3000, 5580, 315, 435, false},
    {"Lbl_Rew5d", 2580, 5580, 315, 435, false},
    {"Lbl_PauseGraphic", 1800, 5400, 492, 492, false},
    {"Lbl_PlayGraphic", 1020, 5340, 612, 552, false},
    {"Lbl_Volgraphic", 540, 5040, 432, 432, false},
    {"Label19", 6820, 60, 315, 375, false},
    {"Label16", 7300, 60, 315, 375, false},
    {"Label4", 570, 740, 615, 375, true},
    {"Label5", 550, 1400, 612, 312, true},
    {"Label6", 550, 2120, 612, 312, true},
    {"Label7", 550, 2810, 612, 312, true},
    {"Label8", 550, 3510, 612, 312, true},
    {"Label9", 550, 4620, 552, 312, true},
    {"Lbl_MiniMode", 6100, 90, 600, 250, false},
}};

struct MiniRowPlace {
  std::string_view name;
  double left;
};
// Each gets top 90, width 400 and height 250; the minimise and close hot spots are parked.
inline constexpr std::array<MiniRowPlace, 12> MiniRow{{
    {"Lbl_PlayGraphic", 0},     {"Lbl_PauseGraphic", 750}, {"Lbl_Rew5d", 1400},
    {"Lbl_Snglfrbackdummy", 2000}, {"Lbl_F1Dummy", 2570},  {"Lbl_Adv5dummy", 3200},
    {"lbl_Speed025", 3800},     {"Lbl_Speed05", 4450},     {"Lbl_Speed02", 5100},
    {"Lbl_SliderMiniMode", 5580}, {"Lbl_MinMax", 6340},    {"Lbl_MiniMode", 7100},
}};
inline constexpr std::array<std::string_view, 2> ParkedInMiniRow{"Label19", "Label16"};

// The tool tips the hot spots carry from the window's design ("" for none).
std::string_view DesignToolTip(std::string_view name);

}  // namespace vyro::art
