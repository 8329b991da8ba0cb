#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The position slider's arithmetic, layout, sweep, glide and drag steps, with no window involved.
// Everything is in twips. The window reads its controls into these plain values, calls the
// function and applies the result; a std::nullopt result is a step that failed and that the
// caller skips (it leaves the control or value as it was).
//
// What the window passes:
// - Track: Line1's X1, X2 and Y1 as laid out;
// - the Left, Width and Height of ImageBlob (thumb), Img_MarkIn, Img_MarkOut and the memo points;
// - durations: the media player's ClipDuration (seconds, read through the seconds members, so the
//   player's PositionUnit is left alone), RealAudio1's RmLength (ms) for a RealMedia entry, and
//   the current entry's Movie.DurationTime for a CD track;
// - positions: PlayPosition, RmPosition, or the MCIbas.CDStatus "Y" text for a CD track.
namespace vyro::transport {

struct Track {
  double x1 = 0;
  double x2 = 0;
  double y1 = 0;
};

// w: the track's width as a 32-bit whole number (halves to even); nullopt when it does not fit.
std::optional<int32_t> TrackWidth(const Track& t);
// u: twips per percent as a real number; places the thumb and the marks.
double RealUnit(const Track& t);
// uI: twips per percent as a 16-bit whole number; reads places back. nullopt when it does not fit.
// A track of 50 twips or less gives 0, which the readers treat as their failing step.
std::optional<int16_t> IntUnit(const Track& t);

// ---- placing (SetposAsPct) ----

enum class Marker { Thumb, In, Out };
// The marker after trimming blanks: exactly "IN" or "OUT" (case counts), anything else the thumb.
Marker NormaliseMarker(std::string_view marker);
// The text written back into the caller's Marker: "", "IN" or "OUT".
std::string MarkerText(Marker m);
// PctIn clamped to 0..100; written back into the caller's PctIn.
int16_t ClampPct(int32_t pct);
// The target x = X1 + pct * u (pct clamped first).
double PlaceX(const Track& t, int32_t pct);
// The thumb's Top: Y1 - thumb Height / 2.
double ThumbTop(const Track& t, double thumbHeight);
// A mark's Left for a target x: centred on it. nullopt: hide the mark instead, because the media
// player counts frames (positionUnit 1). An unreadable unit (nullopt) places the mark.
std::optional<double> MarkLeftAt(double x, double markWidth, std::optional<int> positionUnit);

// SetposAsPct as one step: the caller's PctIn and Marker come back clamped and normalised, with
// where the thumb or the mark goes. For the thumb the window first glides (GlideSteps) while
// GlideDone is false, then sets Top and Left; for a mark it sets Left or hides the mark.
struct Setpos {
  int16_t pctIn = 0;        // written back into the caller's PctIn
  std::string marker;       // written back into the caller's Marker
  Marker target = Marker::Thumb;
  double x = 0;             // the target place on the track
  std::optional<double> left;   // thumb: x; mark: x - Width / 2; nullopt: hide the mark
  std::optional<double> top;    // thumb only: Y1 - Height / 2
};
Setpos SetposAsPct(int32_t pctIn, std::string_view marker, const Track& t, double width, double height,
                   std::optional<int> positionUnit);

// The glide of the thumb before it is placed at x while GlideDone is false: the Lefts it passes
// through, 60 twips apart, at most 30 of them. A rightward glide (x not left of the thumb) waits
// just over 20 ms after each step and sets GlideDone afterwards; a leftward one does neither.
struct Glide {
  std::vector<double> lefts;
  bool rightward = false;   // wait 20 ms per step, then GlideDone := true
};
Glide GlideSteps(double thumbLeft, double x);
// Pending messages run once more after glide step `counter` (1-based) when this is true.
bool GlidePumpsAfter(int counter);

// ---- reading back ----

// TimeAsPct for a CD track, from the MCIbas.CDStatus "Y" text "3m 5s of 04m 12s": the position as a
// whole percent of the track's length (73 here). A length of 0 or a text that cannot be read
// gives 0.
int32_t CdTimeAsPct(std::string_view cdStatus);
// TimeAsPct for the media player (PlayPosition, ClipDuration) or RealMedia (RmPosition, RmLength):
// Q / (D / 100) as a whole number; 0 when D is 0 or the result cannot be formed.
int32_t TimeAsPct(double position, double duration);
// TimeAsPctUnfmt: SecsIn / (D / 100) as a real number, 0 when D is 0.
double TimeAsPctUnfmt(int32_t secsIn, double duration);

// The length d the readers use, in seconds with its fraction: a clip the player gives as 7.97 s is
// read as 7.97 s, not as 7 (cut to whole seconds, a click at the track's end would land a second
// before the clip's end). ClipDuration as it is, RmLength / 1000, or for a CD track minutes * 60 +
// seconds of Movie.DurationTime ("04m 12" gives 252). nullopt: no such number.
std::optional<double> LengthOfClip(double clipDurationSeconds);
double LengthOfRm(int32_t rmLengthMs);
std::optional<int32_t> WholeSecondsOfCdTrack(std::string_view durationTime);

// The whole percent p of a control's Left on the track: (left - X1) / uI, 16-bit. nullopt when uI
// is 0 or the result does not fit.
std::optional<int16_t> PctOfLeft(const Track& t, double left);
// PosPctToSecs: p * (d / 100) as a 32-bit whole number; nullopt is the failing step.
std::optional<int32_t> PosPctToSecs(const Track& t, double thumbLeft, double d);
// PosPctToSecsMark: p * (d / 100) as a real number; 0 for a CD track; nullopt is the failing step.
std::optional<double> PosPctToSecsMark(const Track& t, double markLeft, double d, bool cdTrack);

// The readout refreshes a slider tick (readoutFromTimer3 false) or a drag tick (true) asks for, in
// order: 3 while Mark In is dragged, then 2 while Mark Out is, and 0 (slider tick) or 1 (drag tick)
// when neither is.
std::vector<int> ReadoutCalls(bool markInFlag, bool markOutFlag, bool dragTick);

// ---- layout (ShowSliderStuff) ----

enum class SliderMode { Mini, Normal, Minimal };
// Mini while gMiniMode, else minimal while "Show Minimal Details" is checked, else normal.
SliderMode ModeOf(bool miniMode, bool minimalDetails);

struct SliderLayout {
  Track track;
  double lineLeft = 0;    // Lbl_Line
  double lineWidth = 0;
  double lineTop = 0;
};
// lblPosLeft: Lbl_Pos.Left; toolbarWidth: Img_Toolbar.Width.
SliderLayout LayOutSlider(SliderMode mode, double lblPosLeft, double toolbarWidth);
// The marks' Tops: In just above the track, Out 40 twips (the line width 1 times 40) below it.
double MarkInTop(const Track& t, double markInHeight);
double MarkOutTop(const Track& t, int lineWidth = 1);

// The kind that decides the slider: upper-case ExtensionOf(MovieName), or "GIF" for an
// outside-viewer entry, a web page, or a stream the media player reports not seekable.
// notSeekableStream: not RealMedia, the player holds a clip, the name holds "://" and the player
// reports it not Seekable.
std::string SliderKind(std::string_view movieName, bool isTrueQT4, bool isHTML, bool notSeekableStream);
// Kinds without a slider: GIF, JPG, BMP, TIF, PCX, FLI, FLC.
bool KindHasSlider(std::string_view kind);
// The "no duration" test: Lbl_Pos visible and its caption ending in " 0.00".
bool NoDurationCaption(bool lblPosVisible, std::string_view caption);
// Whether the section marks are shown; any value the window cannot read (nullopt) hides them.
struct MarkShowInput {
  std::optional<bool> cdTrack;
  std::string kind;                     // upper-case ExtensionOf(MovieName)
  std::optional<bool> isTrueRM, isHTML, isTrueQT4;
  std::optional<int> positionUnit;
};
bool MarksShown(const MarkShowInput& in);
// The whole percents at which the marks stand for a section, with D the ClipDuration in seconds.
// Each time is first rounded to whole seconds (halves to even); nullopt is a failing step.
std::optional<int16_t> MarkPct(double loopSeconds, double clipDurationSeconds);

// The thumb sweep when the slider is first shown: the Lefts from X2 leftwards in steps of 285
// (at most 110), then X1, then rightwards in steps of 350 (at most 80) until a quarter of the
// track. Each step but the placement at X1 waits just over 20 ms. The window stops early when
// gMiniMode becomes true.
struct Sweep {
  std::vector<double> leftward;   // after the start at X2
  std::vector<double> rightward;  // after the placement at X1
};
Sweep SweepSteps(const Track& t);

// ---- drag and click (thumb, marks, strip) ----

// The drag state the thumb and the section marks share.
struct DragState {
  bool slideFlag = false;
  int32_t slideGrabX = 0;       // twips from the pressed control's left edge
  int32_t slidePixelTwips = 0;  // twips per pixel at the press
  int32_t slideLeft = 0;
  int32_t slideNewLeft = 0;
  double slideDownX = 0;
};
// A press on the thumb or a mark at x (twips from that control's left edge). A press while a drag
// is still under way keeps the earlier grab. A value that does not fit is a skipped step.
void Press(DragState& s, double x, double controlLeft, double twipsPerPixel);
// One drag step of a control of the given width: the new Left, clamped to X1..X2 - width. The
// pointer's offset from the grab is divided by the twips per pixel, so the control trails the
// pointer. nullopt while no drag is under way. A failing division leaves the previous
// SlideNewLeft, which is then clamped and applied.
std::optional<int32_t> DragStep(DragState& s, double x, const Track& t, double controlWidth);

struct MarkBoxes {
  double inLeft = 0, inWidth = 285;
  double outLeft = 0, outWidth = 225;
  double thumbLeft = 0, thumbWidth = 150;
};
// After Mark In's drag step set inLeft: In may pass Out's left edge by half its own width before
// it snaps to a whole width before Out; then the thumb follows In.
void OrderAfterMarkInStep(MarkBoxes& b);
// After Mark Out's drag step set outLeft: the thumb follows Out first; then Out snaps to In's
// right edge as soon as it comes closer than half its own width to it.
void OrderAfterMarkOutStep(MarkBoxes& b);
// The Mark Out order check alone (run once more on a Mark Out release).
void MarkOutOrderCheck(MarkBoxes& b);
// The Mark In order check alone (run once more on a Mark In release that is not a reset).
void MarkInOrderCheck(MarkBoxes& b);
// Where the thumb goes on a Mark In release: Img_MarkIn.Left - thumb Width / 2.
double ThumbLeftAfterMarkInRelease(const MarkBoxes& b);

// The value a Mark In release stores: the mark's seconds, or 0 when they are later than the end
// (with an end of 0, every start above 0) or before the clip's start (the mark's left edge, which
// the seconds are read from, stands half the mark's width before 0 s when the mark is at 0 s).
// markSecs nullopt: the read failed and the old start stays (and is tested the same way).
double MarkInReleaseValue(std::optional<double> markSecs, double loopStart, double loopEnd);
// The value a Mark Out release stores: the mark's seconds, or the clip's duration when they are
// earlier than the start or later than the clip's end (a duration of 0 is not known: no limit).
double MarkOutReleaseValue(std::optional<double> markSecs, double loopEnd, double loopStart,
                           double clipDuration);

// A CD release: forward by T - C seconds when the release X lies right of the press, else back by
// C - T. Both land on T.
struct CdSeek {
  bool forward = true;
  int32_t seconds = 0;
};
CdSeek CdReleaseSeek(double releaseX, double slideDownX, int32_t currentSecs, int32_t targetSecs);

// Memo points: which of the three a placement takes (1, 2 or 3).
int ChooseMemo(bool memo1Visible, bool memo2Visible);
// The place of a memo set from the strip: Lbl_Line.Left + X - half the width of Img_Mark3.
double MemoLeftFromStrip(double lblLineLeft, double x, double memo3Width);
// A memo point's Top: Y1 - (its Height as a whole number \ 2).
double MemoTop(const Track& t, double memoHeight);
inline constexpr double MemoParkedLeft = 20000;
inline constexpr double ThumbParkedLeft = 20000;

}  // namespace vyro::transport
