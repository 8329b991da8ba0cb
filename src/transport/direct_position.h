#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The Direct Position dialog's (Frm_Position) arithmetic and decisions, without the dialog.
//
// What the dialog passes:
// - the media player's ClipDuration and PlayPosition, both in frames while the dialog is open
//   (PlayerFrames is ClipDuration read in frames), and its ClipSource emptiness;
// - the selected entry's Movie.DurationTime (text) and Movie.LoopStart;
// - the number in its own Lbl_Pos (Val of the caption) and the selected Opt_Increment (0, 1, 2);
// - HoldUp and HoldDown.
namespace vyro::transport {

// FrameRate := PlayerFrames / DurationTime; nullopt when the length is 0 or not a number (the
// dialog then keeps its previous FrameRate).
std::optional<double> FrameRateOf(double playerFrames, std::string_view durationTime);
// The lower frame's caption: "Frame - (" & rate formatted "###0.##0" & " fps)".
std::string FrameCaption(double frameRate);

// The step sizes offered: "Units" (only the first option, enabled alone) above 10 frames a second,
// else "10ths" with all three options.
struct IncrementOffer {
  std::string caption;      // of Opt_Increment(0)
  bool othersEnabled;       // Opt_Increment(1) and (2)
};
IncrementOffer OfferFor(double frameRate);
// The step d in frames for the selected option: a tenth, hundredth or thousandth of a second in
// frames, or one whole frame ("Units") above 10 frames a second.
double StepFrames(double frameRate, int option);

// The timer's step from the number in Lbl_Pos. nullopt: the player is left where it is.
// Up: label + d while that stays short of ClipDuration. Down: label - d while above 0, else 1.
std::optional<double> StepTarget(bool holdUp, bool holdDown, double labelValue, double d,
                                 double clipDuration);
// The label's text after a tick: PlayPosition formatted "####0.##0".
std::string TickLabel(double playPosition);
// The label's text on activation: "####0.###0".
std::string ActivationLabel(double playPosition);
// An arrow's press: the label's number plus or minus 0.1, 0.01 or 0.001 by the option, as plain
// decimal text.
std::string PressLabel(double labelValue, bool up, int option);

// The timer (and activation) closes the dialog when the player reports no positive length, and the
// timer also when the entry's length is "N/A".
bool TickCloses(double clipDuration, std::string_view durationTime);

// Switching the player to seconds before Apply reads the position: while the unit is not 0, set
// it to 0 and pump messages, at most UnitSwitchTries times. Returns the tries made.
inline constexpr int UnitSwitchTries = 1002;
int SwitchToSeconds(const std::function<int()>& readUnit, const std::function<void(int)>& setUnit,
                    const std::function<void()>& pumpEvents);

// Apply with "Set Markout Point": an end at or before the start is refused with a box and the end
// becomes the clip's length.
struct MarkOutApply {
  double loopEnd = 0;
  bool refused = false;
};
MarkOutApply ApplyMarkOut(double endSeconds, double loopStart, double clipDurationSeconds);
inline constexpr std::string_view MarkOutRefusedText = "End point must be after Start point.";
inline constexpr std::string_view MarkOutRefusedTitle = "Vyro Viewer MarkOut before start";

}  // namespace vyro::transport
