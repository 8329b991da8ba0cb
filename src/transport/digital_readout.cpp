/*
 * Turns a player position into the readout's text, size, ink and place, through plain functions
 * that keep no state and touch no window. The text decides the width, since each character takes
 * one cell of fixed width, and half that width centres the readout on the thumb or a mark.
 * Placement uses the width of the previous paint, so a text of another length is off centre until
 * it is placed again. An Error thrown while the text or the half width is worked out comes back as
 * nullopt or 0.
 */
#include "transport/digital_readout.h"

#include "base/error.h"
#include "base/numeric.h"

#include <cmath>

namespace vyro::transport {

int CellWidth(bool smallFonts) { return smallFonts ? 105 : 85; }

std::optional<int> GlyphCell(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  switch (c) {
    case ' ': return 10;
    case ':': return 11;
    case ';': return 12;
    case '-': return 13;
    case '\'': return 14;
    case '.': return 15;
    case ',': return 16;
    default: return std::nullopt;
  }
}

std::string PaintedText(std::string_view text) { return text.empty() ? "  " : std::string(text); }

TwipsBox ReadoutSize(std::string_view text, bool smallFonts) {
  return {double(PaintedText(text).size()) * CellWidth(smallFonts), CellHeight};
}

InkColour ColourOf(Ink ink) {
  switch (ink) {
    case Ink::InMark: return {99, 231, 24};
    case Ink::OutMark: return {228, 227, 28};
    case Ink::Thumb: break;
  }
  return {0, 255, 255};
}

bool ReadoutHidden(std::string_view durationTime, bool cdTrack, bool clipSourceEmpty, bool trackVisible) {
  return durationTime == "N/A" || cdTrack || clipSourceEmpty || !trackVisible;
}

namespace {

// The seconds of a length text, or nothing when it is not a number.
std::optional<double> SecondsOf(std::string_view durationTime) {
  if (!IsNumeric(durationTime)) return std::nullopt;
  return Val(durationTime);
}

// The closing colon is there for the frame count that follows: 75 gives "01:15:". Minutes do not
// roll over into hours, so 3725 gives "62:05:".
std::string MinutesSeconds(int32_t n) {
  return Format(IntDiv(n, 60), "###00") + ":" + Format(IntMod(n, 60), "##00") + ":";
}

}  // namespace

std::optional<std::string> ReadoutText(int unit, double position, double durationFrames,
                                       std::string_view durationTime) {
  try {
    // In frames, the rate turns the position back into seconds: frame 450 of 900 in a "30" second
    // clip gives 30 fps, 15 seconds and "00:15:450". Without a frame count the time part stays at
    // zero and the position is still shown.
    if (unit == 1) {
      float s = 0;
      if (durationFrames > 0) {
        auto secs = SecondsOf(durationTime);
        if (!secs || *secs == 0) return std::nullopt;
        float r = static_cast<float>(durationFrames / *secs);
        if (r == 0 || !std::isfinite(r)) return std::nullopt;
        s = static_cast<float>(position / r);
      }
      return MinutesSeconds(ToLong(s)) + Format(position, "##0");
    }
    // In time, the rate goes the other way and yields the frame number. A zero length or frame
    // count is accepted here: the rate stays 0 and the last field reads 0.
    auto secs = SecondsOf(durationTime);
    if (!secs) return std::nullopt;
    float r = 0;
    if (durationFrames > 0 && *secs > 0) r = static_cast<float>(durationFrames / *secs);
    float p = static_cast<float>(position);
    return MinutesSeconds(ToLong(p)) + Format(ToLong(r * p), "##0");
  } catch (const Error&) {
    return std::nullopt;
  }
}

double HalfWidth(double width) {
  try {
    return ToLong(width) / 2;
  } catch (const Error&) {
    return 0;
  }
}

// Both marks take their height from the in mark's top, as the boxes carry no top for the out mark.
// An unlisted value leaves the readout where it is.
ReadoutPlace PlaceReadout(int whattoMove, const ReadoutBoxes& b) {
  double half = HalfWidth(b.readoutWidth);
  switch (whattoMove) {
    case 0: return {b.thumbLeft - half, b.thumbTop + b.thumbHeight, Ink::Thumb};
    case 1: return {b.thumbLeft - half, b.thumbTop - b.readoutHeight, Ink::Thumb};
    case 2: return {b.outLeft - half, b.inTop - b.readoutHeight, Ink::OutMark};
    case 3: return {b.inLeft - half, b.inTop - b.readoutHeight, Ink::InMark};
    default: return {std::nullopt, std::nullopt, Ink::Thumb};
  }
}

double FramesUnitLeft(double thumbLeft, double newWidth) { return thumbLeft - HalfWidth(newWidth); }

std::string DialogLabelText(int unit, double position) {
  return Format(position, unit == 1 ? "####0.##0" : "###0.##0");
}

std::string ReadoutToolTip(int unit) { return unit == 1 ? "Point Time" : "Point in Time"; }

ReadoutClick ReadoutClicked(double clipDuration, bool clipSourceEmpty) {
  // The length is tested first, so a player without one closes the dialog even when its source is
  // empty too.
  if (!(clipDuration > 0)) return ReadoutClick::CloseDialog;
  if (!clipSourceEmpty) return ReadoutClick::OpenDialog;
  return ReadoutClick::Nothing;
}

}  // namespace vyro::transport
