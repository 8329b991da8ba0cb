/*
 * Turns a control's name into its fixed tool tip text through one linear search of a constant
 * table.
 */
#include "art/hotspots.h"

#include <utility>

namespace vyro::art {

std::string_view DesignToolTip(std::string_view name) {
  // The texts are string literals, so a returned view stays valid after the call.
  static constexpr std::pair<std::string_view, std::string_view> tips[] = {
      {"Lbl_PlayGraphic", "Play"},
      {"Lbl_PauseGraphic", "Pause"},
      {"Lbl_Rew5d", "Rewind 5 Frames"},
      {"Lbl_Snglfrbackdummy", "Rewind 1 Frame"},
      {"Lbl_F1Dummy", "Advance 1 Frame"},
      {"Lbl_Adv5dummy", "Advance 5 Frames"},
      {"lbl_Speed025", "Quarter Speed playback"},
      {"Lbl_Speed05", "Half Speed Playback"},
      {"Lbl_Speed02", "Double Speed Playback"},
      {"Label3", "Zoom Clip \\ Settings"},
      {"Label22", "Play Collection"},
      {"Lbl_MinDets", "Minimum Details Mode - dbl click to Position"},
      {"Lbl_MinMax", "Full Screen"},
      {"Lbl_SliderMiniMode", "Slider On/Off"},
      {"Label19", "Minimise Vyro"},
      {"Label16", "Close Vyro"},
  };
  // The match is exact, case included: "lbl_Speed025" is found, "Lbl_Speed025" is not.
  for (const auto& [n, t] : tips)
    if (n == name) return t;
  // An unlisted name gives an empty view.
  return {};
}

}  // namespace vyro::art
