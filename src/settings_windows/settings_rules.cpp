/*
 * Turns plain numbers, stored values and texts into the results the two settings windows show,
 * touching no widget and keeping no state between calls. The first functions are independent
 * formulas for slider ranges, steps, seeks and looping, and return nullopt where there may be no
 * answer. FigureEditor instead runs the bar helpers over copies of the caller's bars, in an order
 * that matters because each range change can move a bar's value. It hands back the finished bars
 * and box with the values to store.
 */
#include "settings_windows/settings_rules.h"

#include "base/colour.h"
#include "base/numeric.h"

#include <cmath>
#include <limits>

namespace vyro::settings_windows {

int32_t Whole(double v) {
  const double r = RoundHalfEven(v);
  // Written as a negated comparison so that NaN, which fails every comparison, also lands on the
  // minimum; casting it, or a number beyond the 32-bit range, would be undefined.
  if (!(r >= double(std::numeric_limits<int32_t>::min()))) return std::numeric_limits<int32_t>::min();
  if (r > double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

namespace {

// A stored value as a number: numbers as they are, numeric texts by their value; nullopt for a
// text that is not a number ("N/A") or an empty value that was never set when `emptyIsNumber`
// is false.
std::optional<double> NumberOf(const Variant& v) {
  try {
    if (v.isEmpty()) return 0.0;
    if (v.isNumeric()) return v.toDouble();
    const std::string t = v.toString();
    if (!IsNumeric(t)) return std::nullopt;
    return Val(t);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

SliderRange ZoomRange(double baseWidth) {
  SliderRange r;
  r.max = Whole(baseWidth * 10);
  r.min = Whole(baseWidth / 4);
  r.smallChange = Whole(r.max / 100.0);
  r.largeChange = Whole(r.max / 25.0);
  return r;
}

std::optional<std::string> ZoomPercentText(double value, double baseWidth) {
  if (baseWidth == 0) return std::nullopt;
  return Format(value / baseWidth * 100, "00.00") + "%";
}

int32_t ZoomPresetValue(double baseWidth, double factor, bool smaller) {
  return smaller ? Whole(baseWidth / factor) : Whole(baseWidth * factor);
}

double ScreenFillHeight(double screenHeight, double toolsHeight, double zoomHeight) {
  // A third of the tools height is kept free as well: 11520 with tools of 900 and zoom of 600
  // leaves 11520 - (900 + 600 + 300) = 9720.
  return screenHeight - (toolsHeight + zoomHeight + IntDiv(Whole(toolsHeight), 3));
}

int32_t PanStep(double baseWidth) { return Whole(baseWidth / 1000 * 160); }

double RateOfSpeed(int value) { return value / 10.0; }

std::optional<double> StepUnit(double durationFrames, const Variant& durationTime) {
  const std::optional<double> seconds = NumberOf(durationTime);
  if (!seconds || *seconds <= 0 || durationFrames <= 0) return std::nullopt;
  const double rate = durationFrames / *seconds;
  // 250 frames in 10 s make a rate of 25 and a unit of 1; 50 frames in 10 s make 5 and a unit of
  // 0.05. A rate of exactly 10 still takes the small unit, 0.1.
  return rate / 10 > 1 ? 1.0 : rate / 100;
}

std::optional<double> AdvanceTarget(double position, int stepCount, double unit, double duration) {
  const double target = position + stepCount * unit;
  // Both ends are excluded: from 95, five steps of 1 in a clip of 100 reach 100, so the position
  // stays.
  if (target > 0 && duration > target) return target;
  return std::nullopt;
}

double RewindTarget(double position, int stepCount, double unit) {
  // The count is added here too, so going back takes a negative one: from 3, a count of -5 with
  // unit 1 gives -2, which becomes 1.
  const double target = position + stepCount * unit;
  return target > 0 ? target : 1;
}

SliderRange PositionRange(const Variant& durationTime) {
  SliderRange r;
  const std::optional<double> seconds = NumberOf(durationTime);
  r.max = seconds ? Whole(*seconds) : 0;
  r.min = 0;
  r.smallChange = r.max / 100;
  r.largeChange = r.max / 10;
  // Whole-number division gives a small step of 0 for these short clips, and below 10 a large step
  // of 0 too.
  if (r.max <= 10) r.smallChange = r.largeChange = 1;
  return r;
}

SliderRelease ReleaseAt(double x, double sliderWidth, int32_t sliderMin, int32_t sliderMax) {
  SliderRelease out;
  const int32_t w = Whole(sliderWidth);
  if (w == 0) {
    out.value = sliderMin;
    return out;
  }
  // The release is rounded to a whole percent of the width before it becomes a value: x 1500 on a
  // width of 6000 is 25 percent, which is 50 for a maximum of 200. At x 7200 it is 120 percent, or
  // 240, so the slider goes to 200 without a seek.
  const int32_t p = Whole(x / (w / 100.0));
  const int32_t v = Whole(sliderMax / 100.0 * p);
  if (v < sliderMin) {
    out.value = sliderMin;
  } else if (v > sliderMax) {
    out.value = sliderMax;
  } else {
    out.value = v;
    out.seek = true;
  }
  return out;
}

std::optional<LoopChoice> ClassifyLoop(bool loopForever, const Variant& loopStart, const Variant& loopEnd,
                                       const Variant& durationTime) {
  const double start = NumberOf(loopStart).value_or(0);
  const std::optional<double> end = NumberOf(loopEnd);
  const std::optional<double> duration = NumberOf(durationTime);
  // Tested before the section rule, which an end equal to the duration would satisfy too. With a
  // duration of 60, marks 0 and 60 are the whole clip, 10 and 30 a section, and 0 and 70 match
  // nothing.
  const bool wholeClip = end && duration && *end == *duration && start <= 0;
  if (!loopForever && wholeClip) return LoopChoice{1, false};
  if (loopForever && wholeClip) return LoopChoice{0, false};
  const bool section = (end && duration && *end <= *duration) || start > 0;
  if (!loopForever && section) return LoopChoice{2, true};
  if (loopForever && section) return LoopChoice{3, true};
  return std::nullopt;
}

double MarkValue(const std::string& text) { return Val(text); }

bool SectionRefused(const std::string& markIn, const std::string& markOut) {
  // Compared as numbers, since as text 5 would sort after 12; two empty marks both read 0 and are
  // refused.
  return MarkValue(markIn) >= MarkValue(markOut);
}

std::string MarkText(double seconds) { return NumberText(seconds); }

ToolbarWidths ToolbarWidthsFor(double buttonWidth, int buttons) {
  return {buttonWidth / 8 + buttonWidth * buttons, buttonWidth / 2 + buttonWidth * buttons};
}

int32_t DisplayColourOf(const std::string& text) {
  int32_t colour = 0;
  if (ColourFromText(text, colour)) return colour;
  return kDefaultDisplayColour;
}

// ---- Bars

bool SetBarValue(Bar& bar, double value) {
  int32_t v = Whole(value);
  // Sorted because a bar can hold a minimum above its maximum for a moment, while its two ends are
  // set one after the other.
  const int32_t lo = std::min(bar.min, bar.max), hi = std::max(bar.min, bar.max);
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  if (v == bar.value) return false;
  bar.value = v;
  bar.changed = true;
  return true;
}

namespace {
void KeepInRange(Bar& bar) {
  const int32_t lo = std::min(bar.min, bar.max), hi = std::max(bar.min, bar.max);
  if (bar.value < lo || bar.value > hi) {
    bar.value = bar.value < lo ? lo : hi;
    bar.changed = true;
  }
}
}  // namespace

void SetBarMax(Bar& bar, double max) {
  bar.max = Whole(max);
  KeepInRange(bar);
}

void SetBarMin(Bar& bar, double min) {
  bar.min = Whole(min);
  KeepInRange(bar);
}

// Call it once the maximum is final, since later range changes leave the steps alone. A maximum of
// 16650 gives 1665 and, with 166.5 rounded to the even side, 166.
void SetBarSteps(Bar& bar) {
  bar.largeChange = Whole(bar.max / 10.0);
  bar.smallChange = Whole(bar.max / 100.0);
}

EditorSetup FigureEditor(const EditorInput& in) {
  EditorSetup s;
  s.hscroll1 = in.hscroll1;
  s.vscroll1 = in.vscroll1;
  s.hscroll2 = in.hscroll2;
  s.vscroll2 = in.vscroll2;
  // Cleared so that the flags report only what this set-up changes, not what the caller's bars
  // carried in.
  for (Bar* b : {&s.hscroll1, &s.vscroll1, &s.hscroll2, &s.vscroll2}) b->changed = false;
  s.left = in.left;
  s.top = in.top;
  s.width = in.width;
  s.height = in.height;
  const double L = in.label5Left + in.label5Width;
  const bool entry = in.target != EditorInput::Target::Animation;
  // The size bar's change handling keeps the player's left edge right of the "Media" label, also
  // while the set-up fills the bars.
  auto leftEdgeRule = [&] {
    if (s.left < L) {
      s.left = L;
      s.storeXPos = Whole(L);
      if (entry) s.storeDispChange = true;
    }
  };
  auto setH1 = [&](double v) {
    if (SetBarValue(s.hscroll1, v)) leftEdgeRule();
  };
  auto h1Range = [&](auto&& setRange) {
    // A new range can move the value just as a direct set does, so the left-edge rule has to run
    // then too, but only if the value really moved.
    const int32_t before = s.hscroll1.value;
    setRange();
    if (s.hscroll1.value != before) leftEdgeRule();
  };
  auto hscroll2Range = [&] {
    SetBarMax(s.hscroll2, in.mainWidth - in.label5Width);
    SetBarMin(s.hscroll2, L);
  };

  if (in.target == EditorInput::Target::Animation) {
    s.vscroll1.visible = false;
    if (!in.clipStarted) {
      s.stopped = true;
      return s;
    }
    s.heading = "Animation";
    s.headingColoured = true;
    s.optionThis = "Set for this Animation";
    s.optionAll = "Set for all Animations";
    if (in.size > 0) {
      s.height = in.size;
      s.width = in.size;
    } else {
      s.height = 3232.5;
      s.width = 5550;
    }
    // A stored top of 0 counts as no stored place, so xpos is ignored too and the box is centred,
    // raised by the hidden label's height: 9000 / 2 - 3000 / 2 - 300 puts the top at 2700.
    if (in.ypos != 0) {
      s.top = in.ypos;
      s.left = in.xpos;
    } else {
      s.top = in.mainHeight / 2 - s.height / 2 - in.label10Height;
      s.left = in.mainWidth / 2 - s.width / 2;
    }
    h1Range([&] { SetBarMax(s.hscroll1, 16650); });
    h1Range([&] { SetBarMin(s.hscroll1, s.width / 10); });
    setH1(s.width);
    SetBarSteps(s.hscroll1);
    SetBarMax(s.vscroll2, in.mainHeight - in.label5Height);
    SetBarMin(s.vscroll2, -2500);
    SetBarValue(s.vscroll2, s.top);
    SetBarSteps(s.vscroll2);
    SetBarValue(s.vscroll1, s.width);
    hscroll2Range();
    if (s.left < s.hscroll2.min) {
      s.left = s.hscroll2.min;
    } else {
      if (s.left > s.hscroll2.max) s.left = s.hscroll2.max;
      SetBarValue(s.hscroll2, s.left);
    }
    SetBarSteps(s.hscroll2);
    return s;
  }

  s.heading = "Movie";
  s.optionThis = "Set for this Movie";
  s.optionAll = "Set for all Movies";
  h1Range([&] { SetBarMax(s.hscroll1, 16650); });
  if (in.target == EditorInput::Target::RealMedia) {
    s.vscroll1.visible = true;
    h1Range([&] { SetBarMin(s.hscroll1, s.width / 10); });
    h1Range([&] { SetBarMax(s.hscroll1, 12950); });
    setH1(s.width);
    SetBarSteps(s.hscroll1);
    SetBarMax(s.vscroll1, in.mainHeight);
    SetBarMin(s.vscroll1, 1000);
    int32_t vsize = in.vsize;
    if (vsize <= 0) s.storeVsize = vsize = Whole(s.height);
    SetBarValue(s.vscroll1, vsize);
    SetBarSteps(s.vscroll1);
    hscroll2Range();
    SetBarSteps(s.hscroll2);
    // The left-edge rule may have stored a new XPos while the size bar was filled; it goes before
    // the entry's old one, which would put the bar back left of the limit.
    int32_t xpos = s.storeXPos ? *s.storeXPos : in.xpos;
    if (xpos <= 0) s.storeXPos = xpos = Whole(s.left);
    SetBarValue(s.hscroll2, xpos);
    SetBarMin(s.vscroll2, -2000);
    SetBarMax(s.vscroll2, in.mainHeight - in.label5Height);
    int32_t ypos = in.ypos;
    if (ypos <= 0) s.storeYpos = ypos = Whole(s.top);
    SetBarValue(s.vscroll2, ypos);
    SetBarSteps(s.vscroll2);
    return s;
  }
  s.vscroll1.visible = false;
  h1Range([&] { SetBarMin(s.hscroll1, s.width / 10); });
  setH1(s.width);
  SetBarMax(s.vscroll1, in.mainHeight);
  SetBarMin(s.vscroll1, 1000);
  if (s.height > s.vscroll1.max) s.height = s.vscroll1.max;
  else SetBarValue(s.vscroll1, s.height);
  SetBarSteps(s.vscroll1);
  SetBarSteps(s.hscroll1);
  SetBarMax(s.vscroll2, in.mainHeight - in.label5Height);
  // The box starts at least 1000 twips down, although the bar's range, set below, reaches up to
  // -2000.
  if (s.top < 1000) {
    s.top = 1000;
    SetBarValue(s.vscroll2, 1000);
  }
  SetBarValue(s.vscroll2, s.top);
  SetBarMin(s.vscroll2, -2000);
  SetBarSteps(s.vscroll2);
  hscroll2Range();
  SetBarValue(s.hscroll2, s.left);
  SetBarSteps(s.hscroll2);
  return s;
}

RegionSize EditorRegion(double widthTwips, double heightTwips, double twipsPerPixelX, double twipsPerPixelY) {
  RegionSize r;
  const int32_t tx = Whole(twipsPerPixelX), ty = Whole(twipsPerPixelY);
  // Whole-number division drops a partly covered pixel: 6010 twips at 15 per pixel give 400. A
  // scale of 0 or less leaves that side at 0 instead of dividing by it.
  if (tx > 0) r.width = Whole(widthTwips) / tx;
  if (ty > 0) r.height = Whole(heightTwips) / ty;
  return r;
}

}  // namespace vyro::settings_windows
