#pragma once
#include <optional>
#include <string>
#include <string_view>

// The texts and counters of the main window's status timer (Timer1, 900 ms), its stream statistics
// stage and the add-media prompt's pulse (Timer2, 940 ms).
namespace vyro::show {

// ---- Status refresh -------------------------------------------------------------------------

// The status counter after one tick: +1, back to 0 above 4000.
int NextStatusTick(int statusTick);
// The ticks after a preview start on which a RealMedia entry's details are refreshed.
bool IsRealMediaRefreshTick(int statusTick);
// The media player tool tip of the playlist is rewritten on every tenth tick only (0 included).
inline bool IsToolTipTick(int statusTick) { return statusTick % 10 == 0; }

// The prefix of the position text: empty while the preview player holds no file, else "Time = "
// for the time unit (0) and "Frame = " for any other.
std::string PositionPrefix(bool previewHoldsFile, int displayUnit);

// The position text of Lbl_Pos for a media-player entry: with the main window visible the prefix,
// the position, " of ", the duration ("0.00"); hidden always "Time = " and " Of ".
std::string PlayerPositionText(bool mainVisible, std::string_view prefix, double position, double duration);
// A RealMedia entry: positions in milliseconds, shown as seconds.
std::string RealPositionText(std::string_view prefix, double positionMs, double lengthMs);
// A CD track: the trimmed name, " - ", the CD position text; hidden main window: "Playing " first.
std::string CdPositionText(bool mainVisible, std::string_view movieName, std::string_view cdText);
// The playlist's tool tip: "Currently Playing ", the name, " - ", position " of " duration ("0.000").
std::string PlayingToolTip(std::string_view movieName, double position, double duration);
// For a CD track: "Currently Playing ", trimmed path and name, " - ", the CD position text.
std::string CdToolTip(std::string_view path, std::string_view movieName, std::string_view cdText);
// The icon window's caption for a CD track while the main window is minimised.
std::string CdIconCaption(std::string_view path, std::string_view movieName, std::string_view cdText);

// ---- Stream statistics ----------------------------------------------------------------------

// The reception rate as a percentage of the connected bandwidth; nothing while the bandwidth is 0.
std::optional<double> Utilisation(double receptionBps, double bandwidthBps);
// Label17: the utilisation with up to three decimals ("###.###"), "N/A" without a value.
std::string UtilisationText(std::optional<double> utilisation);
// The buffering label: "Buff = ", the progress, "%  @ ", the reception rate, " bps", and
// " - Net Traffic" while half the bandwidth is above the reception rate.
std::string BufferingText(long progress, long receptionBps, long bandwidthBps);
// Its two parts: the caption without the ending, and whether the ending follows.
std::string BufferingCaption(long progress, long receptionBps);
bool IsNetTraffic(long bandwidthBps, long receptionBps);
inline constexpr const char* NetTrafficText = " - Net Traffic";

// ---- Add-media prompt pulse -----------------------------------------------------------------

// One pulse step: what the tick sets on the prompt (unset: left as it is).
struct PulseStep {
  std::optional<bool> italic;
  std::optional<int> points;
  bool white = false;  // the text colour becomes white
};
// Advances the pulse counter (it keeps its value between ticks and across timer stops) and gives
// the step for the new value: 10 points, 12 points white, 14 points italic, again.
PulseStep NextPulse(int& counter);

// The prompt's place in twips: its left edge at the playlist's right edge while the playlist is
// visible, else centred; its middle one label height above the middle of the window.
struct PromptPlace {
  double left = 0;
  double top = 0;
};
PromptPlace PlacePrompt(bool playlistVisible, double listLeft, double listWidth, double windowWidth,
                        double windowHeight, double labelWidth, double labelHeight);
// An empty prompt caption becomes four blanks; the font name is set to this (as spelled; the
// system substitutes a font where none of that name is installed).
std::string PromptCaption(std::string_view caption);
inline constexpr const char* PromptFontName = "Ariel";

}  // namespace vyro::show
