/*
 * Converts between times, percents and twips along the track. TimeAsPct or CdTimeAsPct gives a
 * percent that SetposAsPct clamps and places, and PctOfLeft leads back from a control's Left to a
 * percent and then to seconds. Placing uses the fractional RealUnit and reading back the rounded
 * IntUnit, so a round trip need not return the same percent. Conversions that do not fit end in
 * Long or Integer as empty results. Only DragState carries over between calls: Press must fill it
 * before DragStep gives an answer.
 */
#include "transport/slider_math.h"

#include "base/error.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "store/mod_file.h"

#include <cmath>
#include <limits>

namespace vyro::transport {

namespace {

// A whole-number conversion that fails by giving nothing instead of raising.
std::optional<int32_t> Long(double v) {
  try {
    return ToLong(v);
  } catch (const Error&) {
    return std::nullopt;
  }
}
std::optional<int16_t> Integer(double v) {
  try {
    return ToInteger(v);
  } catch (const Error&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<int32_t> TrackWidth(const Track& t) { return Long(t.x2 - t.x1); }

// A width that does not fit gives 0 twips per percent, which puts every percent at X1.
double RealUnit(const Track& t) {
  auto w = TrackWidth(t);
  return w ? *w / 100.0 : 0.0;
}

std::optional<int16_t> IntUnit(const Track& t) {
  auto w = TrackWidth(t);
  if (!w) return std::nullopt;
  return Integer(*w / 100.0);
}

Marker NormaliseMarker(std::string_view marker) {
  std::string m = Trim(marker);
  if (m == "IN") return Marker::In;
  if (m == "OUT") return Marker::Out;
  return Marker::Thumb;
}

std::string MarkerText(Marker m) {
  switch (m) {
    case Marker::In: return "IN";
    case Marker::Out: return "OUT";
    case Marker::Thumb: break;
  }
  return "";
}

int16_t ClampPct(int32_t pct) { return static_cast<int16_t>(pct > 100 ? 100 : pct < 0 ? 0 : pct); }

double PlaceX(const Track& t, int32_t pct) { return t.x1 + ClampPct(pct) * RealUnit(t); }

double ThumbTop(const Track& t, double thumbHeight) { return t.y1 - thumbHeight / 2; }

std::optional<double> MarkLeftAt(double x, double markWidth, std::optional<int> positionUnit) {
  if (positionUnit && *positionUnit != 0) return std::nullopt;
  return x - markWidth / 2;
}

// On a track from 4080 to 7500, 130 percent with " IN " comes back as 100 and "IN". The x is 7500,
// and a mark 285 wide gets the Left 7357.5.
Setpos SetposAsPct(int32_t pctIn, std::string_view marker, const Track& t, double width, double height,
                   std::optional<int> positionUnit) {
  Setpos r;
  r.target = NormaliseMarker(marker);
  r.marker = MarkerText(r.target);
  r.pctIn = ClampPct(pctIn);
  r.x = PlaceX(t, r.pctIn);
  if (r.target == Marker::Thumb) {
    r.left = r.x;
    r.top = ThumbTop(t, height);
  } else {
    r.left = MarkLeftAt(r.x, width, positionUnit);
  }
  return r;
}

// The last step may pass x by less than 60: from 100 to 250 the Lefts are 160, 220 and 280, and
// the placement afterwards corrects it. Beyond 1800 twips the placement covers the rest in one
// jump. Equal places count as rightward with no steps.
Glide GlideSteps(double thumbLeft, double x) {
  Glide g;
  g.rightward = !(x < thumbLeft);
  double left = thumbLeft;
  int counter = 0;
  if (!g.rightward) {
    while (x < left) {
      if (++counter > 30) break;
      left -= 60;
      g.lefts.push_back(left);
    }
  } else {
    while (x > left) {
      if (++counter > 30) break;
      left += 60;
      g.lefts.push_back(left);
    }
  }
  return g;
}

bool GlidePumpsAfter(int counter) { return counter == 3 || counter == 18 || counter == 28; }

int32_t CdTimeAsPct(std::string_view t) {
  // Each part is read on its own; a part that cannot be read stays 0, as a skipped step leaves it.
  auto twoBefore = [&](long at) -> int32_t {
    // This also covers a missing letter, for which InStr gives 0.
    if (at < 3) return 0;
    return static_cast<int32_t>(Val(Mid(t, at - 2, 2)));
  };
  int32_t lm = 0, ls = 0, pm = 0, ps = 0;
  long m1 = InStr(t, "m");
  long s1 = InStr(t, "s");
  // The second "m" and "s" belong to the length, the first ones to the position. In "3m 5s of 04m
  // 12s" they give 252 and 185 seconds, and 185 / 2.52 rounds to 73.
  if (m1 > 0) lm = twoBefore(InStr(t, "m", m1 + 1));
  if (s1 > 0) ls = twoBefore(InStr(t, "s", s1 + 1));
  if (m1 > 1) pm = static_cast<int32_t>(Val(Left(t, m1 - 1)));
  if (m1 > 0 && s1 > m1) ps = static_cast<int32_t>(Val(Trim(Mid(t, m1 + 1, s1 - m1 - 1))));
  auto l = Integer(double(lm) * 60 + ls);
  auto p = Integer(double(pm) * 60 + ps);
  if (!l || !p) return 0;
  return TimeAsPct(*p, *l);
}

// The result is not limited to 0..100; a position past the duration gives more, and SetposAsPct
// clamps it.
int32_t TimeAsPct(double position, double duration) {
  if (!std::isfinite(position) || !std::isfinite(duration) || duration == 0) return 0;
  return Long(position / (duration / 100)).value_or(0);
}

double TimeAsPctUnfmt(int32_t secsIn, double duration) {
  if (!std::isfinite(duration)) return 0;
  double u = duration / 100;
  // u is tested as well, because a minute duration divided by 100 can underflow to 0.
  if (u == 0 || duration == 0) return 0;
  return secsIn / u;
}

std::optional<double> LengthOfClip(double clipDurationSeconds) {
  if (!std::isfinite(clipDurationSeconds)) return std::nullopt;
  return clipDurationSeconds;
}

double LengthOfRm(int32_t rmLengthMs) { return rmLengthMs / 1000.0; }

std::optional<int32_t> WholeSecondsOfCdTrack(std::string_view durationTime) {
  long k = InStr(durationTime, "m");
  if (k < 1) return std::nullopt;
  double v = Val(Left(durationTime, k - 1)) * 60 + Val(Mid(durationTime, k + 1));
  return Long(v);
}

std::optional<int16_t> PctOfLeft(const Track& t, double left) {
  auto ui = IntUnit(t);
  if (!ui || *ui == 0) return std::nullopt;
  // On a track from 4080 to 7500 uI is 34, so a control at 7500 reads 3420 / 34 = 100.59, thus
  // 101. A Left before X1 reads negative; nothing is clamped here.
  return Integer((left - t.x1) / *ui);
}

std::optional<int32_t> PosPctToSecs(const Track& t, double thumbLeft, double d) {
  auto p = PctOfLeft(t, thumbLeft);
  if (!p) return std::nullopt;
  // Working from a whole percent limits the resolution: in a clip of 600 seconds the results lie 6
  // seconds apart.
  return Long(*p * (d / 100.0));
}

std::optional<double> PosPctToSecsMark(const Track& t, double markLeft, double d, bool cdTrack) {
  auto p = PctOfLeft(t, markLeft);
  // The place is read before the CD test, so a failed read gives nullopt for a CD track too.
  if (!p) return std::nullopt;
  if (cdTrack) return 0.0;
  return *p * (d / 100.0);
}

std::vector<int> ReadoutCalls(bool markInFlag, bool markOutFlag, bool dragTick) {
  std::vector<int> calls;
  if (markInFlag) calls.push_back(3);
  if (markOutFlag) calls.push_back(2);
  if (!markInFlag && !markOutFlag) calls.push_back(dragTick ? 1 : 0);
  return calls;
}

SliderMode ModeOf(bool miniMode, bool minimalDetails) {
  if (miniMode) return SliderMode::Mini;
  return minimalDetails ? SliderMode::Minimal : SliderMode::Normal;
}

// With lblPosLeft at 4080 the normal track runs from 4080 to 7560, 3480 twips or 34.8 per percent.
SliderLayout LayOutSlider(SliderMode mode, double lblPosLeft, double toolbarWidth) {
  SliderLayout l;
  switch (mode) {
    case SliderMode::Mini:
      l.track = {200, toolbarWidth - 200, 550};
      l.lineWidth = toolbarWidth - 200 - l.track.x1;
      l.lineTop = 540;
      break;
    case SliderMode::Normal:
      l.track = {lblPosLeft, 7560, 3840};
      l.lineWidth = 7560 - l.track.x1;
      l.lineTop = 3780;
      break;
    case SliderMode::Minimal:
      l.track = {lblPosLeft + 200, 7560, 550};
      l.lineWidth = 7560 - l.track.x1;
      l.lineTop = 540;
      break;
  }
  l.lineLeft = l.track.x1;
  return l;
}

double MarkInTop(const Track& t, double markInHeight) { return t.y1 - markInHeight; }
double MarkOutTop(const Track& t, int lineWidth) { return t.y1 + 40 * lineWidth; }

std::string SliderKind(std::string_view movieName, bool isTrueQT4, bool isHTML, bool notSeekableStream) {
  // "GIF" stands for having no slider here, since KindHasSlider refuses it. The flags win over the
  // name's extension.
  if (isTrueQT4 || isHTML || notSeekableStream) return "GIF";
  return UCase(ModFile::ExtensionOf(movieName));
}

bool KindHasSlider(std::string_view kind) {
  for (const char* k : {"GIF", "JPG", "BMP", "TIF", "PCX", "FLI", "FLC"})
    if (kind == k) return false;
  return true;
}

bool NoDurationCaption(bool lblPosVisible, std::string_view caption) {
  // The blank belongs to the test: it keeps a caption ending in "10.00" from matching.
  return lblPosVisible && Right(caption, 5) == " 0.00";
}

bool MarksShown(const MarkShowInput& in) {
  if (!in.cdTrack || *in.cdTrack) return false;
  if (in.kind == "ASF" || in.kind == "ASX") return false;
  for (const auto& flag : {in.isTrueRM, in.isHTML, in.isTrueQT4})
    if (!flag || *flag) return false;
  // An unreadable unit hides the marks here, whereas MarkLeftAt still places one.
  if (!in.positionUnit || *in.positionUnit == 1) return false;
  return true;
}

std::optional<int16_t> MarkPct(double loopSeconds, double clipDurationSeconds) {
  auto secs = Long(loopSeconds);
  if (!secs) return std::nullopt;
  // For 63.5 seconds in a clip of 252, the time becomes 64 and the percent 25.4, stored as 25.
  return Integer(TimeAsPctUnfmt(*secs, clipDurationSeconds));
}

Sweep SweepSteps(const Track& t) {
  Sweep s;
  double left = t.x2;
  int i = 0;
  // From 7560 down to 4080 this takes 13 steps and ends at 3855, past X1, hence the separate
  // placement at X1. The way back stops at the first Left not below 4950, which is 5130 after 3
  // steps.
  while (left > t.x1) {
    if (++i > 110) break;
    left -= 285;
    s.leftward.push_back(left);
  }
  left = t.x1;
  i = 0;
  while (t.x1 + (t.x2 - t.x1) / 4 > left) {
    if (++i > 80) break;
    left += 350;
    s.rightward.push_back(left);
  }
  return s;
}

void Press(DragState& s, double x, double controlLeft, double twipsPerPixel) {
  if (!s.slideFlag) {
    if (auto v = Long(x)) s.slideGrabX = *v;
    if (auto v = Long(controlLeft)) s.slideLeft = *v;
    if (auto v = Long(twipsPerPixel)) s.slidePixelTwips = *v;
    s.slideFlag = true;
  }
  // Unlike the grab, this is refreshed on a press during a drag as well.
  s.slideDownX = x;
}

std::optional<int32_t> DragStep(DragState& s, double x, const Track& t, double controlWidth) {
  if (!s.slideFlag) return std::nullopt;
  // With a grab at 20, 15 twips a pixel and a Left of 5000, an x of 170 gives 5010. The next step
  // starts from that Left, since slideLeft takes over the clamped result.
  if (s.slidePixelTwips != 0)
    if (auto v = Long(s.slideLeft + (x - s.slideGrabX) / s.slidePixelTwips)) s.slideNewLeft = *v;
  if (t.x1 > s.slideNewLeft)
    if (auto v = Long(t.x1)) s.slideNewLeft = *v;
  // The right limit is applied last, so it wins when the control is wider than the track.
  if (t.x2 - controlWidth < s.slideNewLeft)
    if (auto v = Long(t.x2 - controlWidth)) s.slideNewLeft = *v;
  s.slideLeft = s.slideNewLeft;
  return s.slideNewLeft;
}

void MarkInOrderCheck(MarkBoxes& b) {
  // With Out at 5000 and In 285 wide, In may stand at 5100, but at 5150 it snaps back to 4715.
  if (b.inLeft - b.inWidth / 2 > b.outLeft) b.inLeft = b.outLeft - b.inWidth;
}

void MarkOutOrderCheck(MarkBoxes& b) {
  if (b.inLeft + b.inWidth > b.outLeft - b.outWidth / 2) b.outLeft = b.inLeft + b.inWidth;
}

void OrderAfterMarkInStep(MarkBoxes& b) {
  // The check runs first so that the thumb follows the corrected mark.
  MarkInOrderCheck(b);
  b.thumbLeft = b.inLeft + b.thumbWidth / 2;
}

void OrderAfterMarkOutStep(MarkBoxes& b) {
  // With In's right edge at 5285 and Out dragged to 5390, the thumb goes to 5465 while Out snaps
  // to 5285.
  b.thumbLeft = b.outLeft + b.thumbWidth / 2;
  MarkOutOrderCheck(b);
}

double ThumbLeftAfterMarkInRelease(const MarkBoxes& b) { return b.inLeft - b.thumbWidth / 2; }

double MarkInReleaseValue(std::optional<double> markSecs, double loopStart, double loopEnd) {
  double start = markSecs.value_or(loopStart);
  return start > loopEnd || start < 0 ? 0.0 : start;
}

double MarkOutReleaseValue(std::optional<double> markSecs, double loopEnd, double loopStart,
                           double clipDuration) {
  double end = markSecs.value_or(loopEnd);
  // This test comes before the one for a known duration, so it can return 0, which
  // ApplyEntrySection passes on as a span end of 0.
  if (end < loopStart) return clipDuration;
  return clipDuration > 0 && end > clipDuration ? clipDuration : end;
}

CdSeek CdReleaseSeek(double releaseX, double slideDownX, int32_t currentSecs, int32_t targetSecs) {
  if (releaseX > slideDownX) return {true, targetSecs - currentSecs};
  // The seconds can be negative: from 40 to 70 with a release left of the press gives back by -30,
  // which still lands on 70.
  return {false, currentSecs - targetSecs};
}

// When only the second memo is visible the first is taken; with both visible it is the third,
// whether or not that one is in use.
int ChooseMemo(bool memo1Visible, bool memo2Visible) {
  if (memo1Visible && memo2Visible) return 3;
  if (memo1Visible) return 2;
  return 1;
}

double MemoLeftFromStrip(double lblLineLeft, double x, double memo3Width) {
  return lblLineLeft + x - memo3Width / 2;
}

double MemoTop(const Track& t, double memoHeight) {
  auto h = Long(memoHeight);
  // The half is cut to a whole number, so a height of 255 takes off 127; a height that does not
  // fit takes off nothing.
  return t.y1 - (h ? *h / 2 : 0);
}

}  // namespace vyro::transport
