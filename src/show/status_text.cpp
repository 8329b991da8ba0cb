/*
 * Turns plain numbers and names into the texts the status timer shows, and steps its two counters.
 * The functions touch no window or player: StatusTick reads the figures through its host, passes
 * them in and writes the result back. No state is kept here, so both counters belong to the
 * callers. NextStatusTick returns the new value, while NextPulse changes the caller's counter in
 * place.
 */
#include "show/status_text.h"

#include "base/numeric.h"
#include "base/strings.h"

namespace vyro::show {

// The counter runs from 0 to 4000: after 3999 comes 4000, and the tick after that gives 4001,
// which becomes 0.
int NextStatusTick(int statusTick) {
  const int next = statusTick + 1;
  return next > 4000 ? 0 : next;
}

bool IsRealMediaRefreshTick(int statusTick) {
  for (int t : {3, 9, 25, 40, 80})
    if (statusTick == t) return true;
  return false;
}

std::string PositionPrefix(bool previewHoldsFile, int displayUnit) {
  if (!previewHoldsFile) return "";
  return displayUnit == 0 ? "Time = " : "Frame = ";
}

std::string PlayerPositionText(bool mainVisible, std::string_view prefix, double position, double duration) {
  // The prefix is ignored here, so a clip counted in frames also reads "Time = " while the window
  // is hidden.
  if (!mainVisible) return "Time = " + Format(position, "0.00") + " Of " + Format(duration, "0.00");
  return std::string(prefix) + Format(position, "0.00") + " of " + Format(duration, "0.00");
}

std::string RealPositionText(std::string_view prefix, double positionMs, double lengthMs) {
  // A position of 83500 ms in a clip of 120000 ms gives "83.50 of 120.00" after the prefix.
  return std::string(prefix) + Format(positionMs / 1000, "0.00") + " of " + Format(lengthMs / 1000, "0.00");
}

std::string CdPositionText(bool mainVisible, std::string_view movieName, std::string_view cdText) {
  return (mainVisible ? "" : "Playing ") + Trim(movieName) + " - " + std::string(cdText);
}

std::string PlayingToolTip(std::string_view movieName, double position, double duration) {
  return "Currently Playing " + std::string(movieName) + " - " + Format(position, "0.000") + " of " +
         Format(duration, "0.000");
}

std::string CdToolTip(std::string_view path, std::string_view movieName, std::string_view cdText) {
  return "Currently Playing " + Trim(path) + Trim(movieName) + " - " + std::string(cdText);
}

std::string CdIconCaption(std::string_view path, std::string_view movieName, std::string_view cdText) {
  return Space(15) + "Playing " + Trim(path) + Trim(movieName) + " - " + std::string(cdText);
}

std::optional<double> Utilisation(double receptionBps, double bandwidthBps) {
  // Keeps the division below from running with a zero divisor. A rate of 300 on a bandwidth of 400
  // gives 300 / 4 = 75.
  if (bandwidthBps == 0) return std::nullopt;
  return receptionBps / (bandwidthBps / 100);
}

std::string UtilisationText(std::optional<double> utilisation) {
  if (!utilisation) return "N/A";
  return Format(*utilisation, "###.###");
}

std::string BufferingCaption(long progress, long receptionBps) {
  return "Buff = " + std::to_string(progress) + "%  @ " + std::to_string(receptionBps) + " bps";
}

// Halved as a floating-point number: a bandwidth of 5 against a rate of 2 compares 2.5 with 2 and
// counts as traffic, where whole-number division would compare 2 with 2 and not.
bool IsNetTraffic(long bandwidthBps, long receptionBps) { return bandwidthBps / 2.0 > double(receptionBps); }

std::string BufferingText(long progress, long receptionBps, long bandwidthBps) {
  std::string text = BufferingCaption(progress, receptionBps);
  if (IsNetTraffic(bandwidthBps, receptionBps)) text += NetTrafficText;
  return text;
}

PulseStep NextPulse(int& counter) {
  ++counter;
  PulseStep step;
  switch (counter) {
    case 1:
      step.italic = false;
      step.points = 10;
      break;
    case 2:
      step.italic = false;
      step.points = 12;
      step.white = true;
      break;
    case 3:
      step.italic = true;
      step.points = 14;
      break;
    default: break;
  }
  // Back to 0 after the third step, so the next call gives step 1 again. A counter that arrives at
  // 3 or more gets an empty step and is reset as well.
  if (counter >= 3) counter = 0;
  return step;
}

PromptPlace PlacePrompt(bool playlistVisible, double listLeft, double listWidth, double windowWidth,
                        double windowHeight, double labelWidth, double labelHeight) {
  PromptPlace p;
  p.left = playlistVisible ? listLeft + listWidth : (windowWidth - labelWidth) / 2;
  // In a window 6000 high with a label of 400, the top is 3000 - 600 = 2400; the label's middle is
  // then at 2600, 400 above the window's middle.
  p.top = windowHeight / 2 - (labelHeight / 2 + labelHeight);
  return p;
}

std::string PromptCaption(std::string_view caption) { return caption.empty() ? "    " : std::string(caption); }

}  // namespace vyro::show
