#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "base/variant.h"

// The arithmetic and decisions of the media settings window and the position-and-size editor,
// without a window: zoom, pan, speed, stepping, the position slider, looping, the toolbar's
// widths, the editor's bar set-up and its rounded region. Lengths are twips; "whole" is the
// nearest whole number with halves to the even neighbour.
namespace vyro::settings_windows {

int32_t Whole(double v);

// ---- Zoom
struct SliderRange {
  int32_t min = 0, max = 0, smallChange = 1, largeChange = 1;
};
// The zoom slider's range for a base width (100%): 10 x base down to base / 4.
SliderRange ZoomRange(double baseWidth);
// "25.01%": the value as a percent of the base, at least two integer digits and two decimals.
// nullopt for a base of 0 (the percent cannot be formed; callers leave the old text).
std::optional<std::string> ZoomPercentText(double value, double baseWidth);
// The slider value of a preset: base x factor, or base / factor when `smaller`.
int32_t ZoomPresetValue(double baseWidth, double factor, bool smaller);
// The height of a RealMedia box that fills the screen below the tools and zoom frames.
double ScreenFillHeight(double screenHeight, double toolsHeight, double zoomHeight);

// ---- Pan
int32_t PanStep(double baseWidth);

// ---- Speed: slider value 1..50, rate value / 10.
inline constexpr int kMinSpeed = 1, kMaxSpeed = 50;
double RateOfSpeed(int value);

// ---- Stepping
// The step unit in frames per step count: 1 when the frame rate (frames / seconds) is above 10,
// else rate / 100. nullopt when there is no rate to take (no frames, or no seconds: a duration of
// 0 or "N/A").
std::optional<double> StepUnit(double durationFrames, const Variant& durationTime);
// Holding an advance picture: the new position, or nullopt when it stays (target not inside the
// clip).
std::optional<double> AdvanceTarget(double position, int stepCount, double unit, double duration);
// Holding a rewind picture: the new position; 1 once the target is not above 0.
double RewindTarget(double position, int stepCount, double unit);

// ---- Position slider
// The position slider's range from the entry's duration text: maximum its whole seconds (0 for a
// text that is not a number), small change max \ 100, large change max \ 10, both 1 up to 10 s.
SliderRange PositionRange(const Variant& durationTime);
// The release of the position slider at x twips from its left edge.
struct SliderRelease {
  int32_t value = 0;      // the slider's new value
  bool seek = false;      // false: the release was outside the range and only moves the slider
};
SliderRelease ReleaseAt(double x, double sliderWidth, int32_t sliderMin, int32_t sliderMax);

// ---- Looping
// The looping option that matches an entry (0 loop clip, 1 clip once, 2 section once, 3 section
// forever), or nullopt when none does. `setsMarks` tells rules 3 and 4, which fill the marks.
struct LoopChoice {
  int option = 0;
  bool setsMarks = false;
};
std::optional<LoopChoice> ClassifyLoop(bool loopForever, const Variant& loopStart, const Variant& loopEnd,
                                       const Variant& durationTime);
// The leading number of a mark label's text ("" reads 0).
double MarkValue(const std::string& text);
// A section whose start is at or after its end is refused.
bool SectionRefused(const std::string& markIn, const std::string& markOut);
// A position as a mark's text, read back to the same value.
std::string MarkText(double seconds);

// ---- Toolbar: widths of the toolbar and of the Tools frame for n buttons of width w.
struct ToolbarWidths {
  double toolbar = 0, frame = 0;
};
ToolbarWidths ToolbarWidthsFor(double buttonWidth, int buttons);

// ---- Colours
inline constexpr int32_t kDefaultDisplayColour = 9079296;
// The display colour setting as a colour number; the default for a text that is not one.
int32_t DisplayColourOf(const std::string& text);

// ---- The position-and-size editor's set-up
struct Bar {
  int32_t min = 0, max = 32767, value = 0, smallChange = 1, largeChange = 1;
  bool visible = true;
  bool changed = false;  // the value changed during the set-up (its change handling ran)
};
struct EditorInput {
  enum class Target { Animation, MediaPlayer, RealMedia };
  Target target = Target::MediaPlayer;
  bool clipStarted = true;  // animation: a clip has been started (gCurAnimIdx not 0)
  // The target player's box in the main window.
  double left = 0, top = 0, width = 0, height = 0;
  // Stored values: the clip's Size / XPos / Ypos, or the RealMedia entry's Vsize / XPos / Ypos.
  int32_t size = 0, xpos = 0, ypos = 0, vsize = 0;
  // The main window's outer size, its "Media" label's box and its hidden label's height.
  double mainWidth = 0, mainHeight = 0;
  double label5Left = 0, label5Width = 0, label5Height = 0, label10Height = 0;
  // The bars as they stand before the set-up (a fresh window: standard defaults).
  Bar hscroll1, vscroll1, hscroll2, vscroll2;
};
struct EditorSetup {
  Bar hscroll1, vscroll1, hscroll2, vscroll2;
  // The player's box after the set-up.
  double left = 0, top = 0, width = 0, height = 0;
  // Values stored by the set-up (RealMedia: the current geometry where none was kept; every
  // target: XPos from the left-edge rule).
  std::optional<int32_t> storeVsize, storeXPos, storeYpos;
  bool storeDispChange = false;  // the left-edge rule marked the entry's own geometry
  std::string heading;           // "" leaves the designed heading
  std::string optionThis, optionAll;
  bool headingColoured = false;  // the animation heading takes the display colour
  bool stopped = false;          // animation with no clip: nothing past hiding VScroll1
};
EditorSetup FigureEditor(const EditorInput& in);
// Sets a bar's value, clamped into its range; true when the value changed.
bool SetBarValue(Bar& bar, double value);
// Sets a bar's maximum or minimum (a value outside the new range moves into it), then its steps
// when `steps` is true.
void SetBarMax(Bar& bar, double max);
void SetBarMin(Bar& bar, double min);
void SetBarSteps(Bar& bar);

// The editor's rounded region in pixels: its size in twips divided by the twips per pixel.
struct RegionSize {
  int width = 0, height = 0;
};
RegionSize EditorRegion(double widthTwips, double heightTwips, double twipsPerPixelX, double twipsPerPixelY);
inline constexpr int kRegionCornerWidth = 284, kRegionCornerHeight = 154;

}  // namespace vyro::settings_windows
