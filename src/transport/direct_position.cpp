/*
 * Does the arithmetic behind stepping through a clip by frames and setting its marks, with no
 * player or dialog of its own. The frame rate sets which step sizes are offered and how large a
 * step is, and a held arrow turns that step into a target position. The switch to seconds reaches
 * the player through the caller's callbacks.
 */
#include "transport/direct_position.h"

#include "base/numeric.h"

#include <cmath>

namespace vyro::transport {

std::optional<double> FrameRateOf(double playerFrames, std::string_view durationTime) {
  if (!IsNumeric(durationTime)) return std::nullopt;
  double secs = Val(durationTime);
  if (secs == 0) return std::nullopt;
  double rate = playerFrames / secs;
  if (!std::isfinite(rate)) return std::nullopt;
  return rate;
}

std::string FrameCaption(double frameRate) { return "Frame - (" + Format(frameRate, "###0.##0") + " fps)"; }

IncrementOffer OfferFor(double frameRate) {
  if (frameRate / 10 > 1) return {"Units", false};
  return {"10ths", true};
}

// The first option gives 1 frame at 30 fps but 0.8 of a frame at 8 fps. The other two ignore the
// 10 fps limit, so the caller must not leave them selected when OfferFor disables them.
double StepFrames(double frameRate, int option) {
  switch (option) {
    case 1: return frameRate / 100;
    case 2: return frameRate / 1000;
    default: return frameRate / 10 > 1 ? 1.0 : frameRate / 10;
  }
}

std::optional<double> StepTarget(bool holdUp, bool holdDown, double labelValue, double d,
                                 double clipDuration) {
  std::optional<double> target;
  if (holdUp) {
    double q = labelValue + d;
    if (clipDuration > q) target = q;
  }
  // Down is worked out last and wins when both flags are set. From label 0.5 with a step of 1 it
  // lands on 1, not below zero.
  if (holdDown) {
    double q = labelValue - d;
    target = q > 0 ? q : 1.0;
  }
  return target;
}

std::string TickLabel(double playPosition) { return Format(playPosition, "####0.##0"); }
std::string ActivationLabel(double playPosition) { return Format(playPosition, "####0.###0"); }

std::string PressLabel(double labelValue, bool up, int option) {
  double step = option == 1 ? 0.01 : option == 2 ? 0.001 : 0.1;
  return NumberText(up ? labelValue + step : labelValue - step);
}

bool TickCloses(double clipDuration, std::string_view durationTime) {
  return !(clipDuration > 0) || durationTime == "N/A";
}

int SwitchToSeconds(const std::function<int()>& readUnit, const std::function<void(int)>& setUnit,
                    const std::function<void()>& pumpEvents) {
  int tries = 0;
  // The unit is read again after each pump, because the loop trusts what the player reports and
  // not the call that set it. The limit ends the wait if the unit never changes.
  while (tries < UnitSwitchTries && readUnit() != 0) {
    setUnit(0);
    pumpEvents();
    ++tries;
  }
  return tries;
}

MarkOutApply ApplyMarkOut(double endSeconds, double loopStart, double clipDurationSeconds) {
  if (endSeconds <= loopStart) return {clipDurationSeconds, true};
  return {endSeconds, false};
}

}  // namespace vyro::transport
