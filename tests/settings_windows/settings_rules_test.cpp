// The settings windows' arithmetic and decisions, without a window.
#include "settings_windows/settings_rules.h"

#include <gtest/gtest.h>

namespace vyro::settings_windows {
namespace {

TEST(ZoomRules, RangeOfBaseWidth) {
  struct Case {
    double base;
    int32_t min, max, small, large;
  };
  for (const Case& c : {Case{4455, 1114, 44550, 446, 1782}, Case{4800, 1200, 48000, 480, 1920},
                        Case{0, 0, 0, 0, 0}}) {
    const SliderRange r = ZoomRange(c.base);
    EXPECT_EQ(r.min, c.min) << c.base;
    EXPECT_EQ(r.max, c.max) << c.base;
    EXPECT_EQ(r.smallChange, c.small) << c.base;
    EXPECT_EQ(r.largeChange, c.large) << c.base;
  }
}

TEST(ZoomRules, PresetsAndTheirPercentTexts) {
  struct Case {
    double factor;
    bool smaller;
    int32_t value;
    const char* text;
  };
  const Case cases[] = {{4, true, 1114, "25.01%"},   {2, true, 2228, "50.01%"},  {1.25, false, 5569, "125.01%"},
                        {2, false, 8910, "200.00%"}, {4, false, 17820, "400.00%"}, {8, false, 35640, "800.00%"},
                        {10, false, 44550, "1000.00%"}};
  for (const Case& c : cases) {
    const int32_t v = ZoomPresetValue(4455, c.factor, c.smaller);
    EXPECT_EQ(v, c.value) << c.factor;
    EXPECT_EQ(ZoomPercentText(v, 4455).value_or("?"), c.text) << c.factor;
  }
  EXPECT_EQ(ZoomPercentText(4455, 4455).value_or("?"), "100.00%");
  EXPECT_EQ(ZoomPresetValue(4800, 2, false), 9600);
  // No base: the percent cannot be formed and the caller keeps the old text.
  EXPECT_FALSE(ZoomPercentText(1000, 0).has_value());
}

TEST(ZoomRules, ScreenFillLeavesRoomForTheToolFrames) {
  EXPECT_DOUBLE_EQ(ScreenFillHeight(11520, 1215, 855), 11520 - 2475);
  EXPECT_DOUBLE_EQ(ScreenFillHeight(9000, 1215, 855), 9000 - 2475);
}

TEST(PanRules, StepIsASixthOfTheBaseWidthMadeWhole) {
  EXPECT_EQ(PanStep(4455), 713);
  EXPECT_EQ(PanStep(4800), 768);
  EXPECT_EQ(PanStep(0), 0);
}

TEST(SpeedRules, EverySliderValueIsAnExactRate) {
  EXPECT_DOUBLE_EQ(RateOfSpeed(kMinSpeed), 0.1);
  EXPECT_DOUBLE_EQ(RateOfSpeed(7), 0.7);
  EXPECT_DOUBLE_EQ(RateOfSpeed(25), 2.5);
  EXPECT_DOUBLE_EQ(RateOfSpeed(kMaxSpeed), 5.0);
  for (int v = kMinSpeed; v <= kMaxSpeed; ++v) EXPECT_DOUBLE_EQ(RateOfSpeed(v) * 10, v);
}

TEST(StepRules, UnitFollowsTheFrameRate) {
  struct Case {
    double frames;
    Variant seconds;
    std::optional<double> unit;
  };
  const Case cases[] = {{50, Variant::Double(2), 1.0},       // 25 fps
                        {100, Variant::Double(10), 0.1},     // 10 fps: r / 10 is 1, not above
                        {16, Variant::Double(2), 0.08},      // 8 fps
                        {50, Variant("N/A"), std::nullopt},  // no seconds
                        {50, Variant::Long(0), std::nullopt},
                        {0, Variant::Double(2), std::nullopt}};
  for (const Case& c : cases) {
    const std::optional<double> u = StepUnit(c.frames, c.seconds);
    ASSERT_EQ(u.has_value(), c.unit.has_value()) << c.frames << " " << c.seconds.toString();
    if (u) {
      EXPECT_NEAR(*u, *c.unit, 1e-12);
    }
  }
}

TEST(StepRules, TargetsStayInsideTheClip) {
  // Advance: a target at or past the duration (or not above 0) leaves the position.
  EXPECT_EQ(AdvanceTarget(10, 10, 1, 50).value_or(-1), 20);
  EXPECT_FALSE(AdvanceTarget(45, 10, 1, 50).has_value());
  EXPECT_FALSE(AdvanceTarget(40, 10, 1, 50).has_value());  // reaching the duration stays
  EXPECT_EQ(AdvanceTarget(48, 1, 1, 50).value_or(-1), 49);
  // Rewind: once the target is 0 or less, the position becomes 1.
  EXPECT_EQ(RewindTarget(30, -10, 1), 20);
  EXPECT_EQ(RewindTarget(10, -10, 1), 1);
  EXPECT_EQ(RewindTarget(5, -10, 1), 1);
  EXPECT_NEAR(RewindTarget(1.0, -1, 0.08), 0.92, 1e-12);
}

TEST(PositionSliderRules, RangeFromTheStoredDuration) {
  struct Case {
    Variant duration;
    int32_t max, small, large;
  };
  const Case cases[] = {{Variant::Double(3600), 3600, 36, 360}, {Variant::Double(10), 10, 1, 1},
                        {Variant::Double(200), 200, 2, 20},     {Variant("N/A"), 0, 1, 1},
                        {Variant::Double(36000), 36000, 360, 3600}};
  for (const Case& c : cases) {
    const SliderRange r = PositionRange(c.duration);
    EXPECT_EQ(r.min, 0);
    EXPECT_EQ(r.max, c.max) << c.duration.toString();
    EXPECT_EQ(r.smallChange, c.small) << c.duration.toString();
    EXPECT_EQ(r.largeChange, c.large) << c.duration.toString();
  }
}

TEST(PositionSliderRules, ReleaseAtAPlaceAlongTheSlider) {
  // 30% along the 2715-twip slider of a 200 s clip is 60 s.
  SliderRelease r = ReleaseAt(814.5, 2715, 0, 200);
  EXPECT_EQ(r.value, 60);
  EXPECT_TRUE(r.seek);
  // Left of the slider: p = -11, v = -22, below the minimum: the slider goes to 0, no seek.
  r = ReleaseAt(-300, 2715, 0, 200);
  EXPECT_EQ(r.value, 0);
  EXPECT_FALSE(r.seek);
  r = ReleaseAt(4000, 2715, 0, 200);
  EXPECT_EQ(r.value, 200);
  EXPECT_FALSE(r.seek);
}

TEST(LoopRules, ClassificationFollowsTheFiveRules) {
  struct Case {
    bool loopsForever;
    Variant start, end, duration;
    std::optional<int> option;
    bool marks;
  };
  const Variant d = Variant::Double(60);
  const Case cases[] = {
      {false, Variant::Long(0), d, d, 1, false},                                   // 1: clip once
      {true, Variant::Long(0), d, d, 0, false},                                    // 2: loop clip
      {false, Variant::Double(5), Variant::Double(20), d, 2, true},                // 3: section once
      {true, Variant::Double(30), d, d, 3, true},                                  // 4: 30 s to the end loops
      {true, Variant::Long(0), Variant::Double(20), d, 3, true},                   // 4: section from 0
      {false, Variant::Long(0), Variant::Double(90), d, std::nullopt, false},      // 5: end past duration
      {false, Variant::Long(-2), d, d, 1, false},                                  // start below 0 is 0
      {false, Variant::Long(0), Variant::Double(20), Variant("N/A"), std::nullopt, false},
  };
  for (const Case& c : cases) {
    const std::optional<LoopChoice> got = ClassifyLoop(c.loopsForever, c.start, c.end, c.duration);
    ASSERT_EQ(got.has_value(), c.option.has_value()) << c.start.toString() << ".." << c.end.toString();
    if (got) {
      EXPECT_EQ(got->option, *c.option) << c.start.toString() << ".." << c.end.toString();
      EXPECT_EQ(got->setsMarks, c.marks);
    }
  }
}

TEST(LoopRules, SectionsNotEndingAfterTheirStartAreRefused) {
  EXPECT_TRUE(SectionRefused("5", "5"));
  EXPECT_TRUE(SectionRefused("6", "5.5"));
  EXPECT_TRUE(SectionRefused("", ""));  // out at 0 with no in: 0 is not above 0
  EXPECT_TRUE(SectionRefused("0", ""));
  EXPECT_FALSE(SectionRefused("", "0.04"));
  EXPECT_FALSE(SectionRefused("0.5", "1.5"));
  // A mark's text reads back to the same value.
  for (double v : {0.0, 0.04, 1.5, 123.456789012345})
    EXPECT_DOUBLE_EQ(MarkValue(MarkText(v)), v) << v;
}

TEST(ToolbarRules, WidthsOfTheToolbarAndItsFrame) {
  const ToolbarWidths w = ToolbarWidthsFor(800, 4);
  EXPECT_DOUBLE_EQ(w.toolbar, 800 * (4 + 1.0 / 8));
  EXPECT_DOUBLE_EQ(w.frame, 800 * 4.5);
}

TEST(ColourRules, DisplayColourFallsBackToTheDefault) {
  EXPECT_EQ(DisplayColourOf("9079296"), 9079296);
  EXPECT_EQ(DisplayColourOf("&H00FF0000&"), 0xFF0000);
  EXPECT_EQ(DisplayColourOf("green-ish"), kDefaultDisplayColour);
  EXPECT_EQ(DisplayColourOf(""), kDefaultDisplayColour);
}

// The main window at its laid-out size: 8430 x 6150, its "Media" label 612 wide at 550, 312 high.
EditorInput MainWindowInput(EditorInput::Target t) {
  EditorInput in;
  in.target = t;
  in.mainWidth = 8430;
  in.mainHeight = 6150;
  in.label5Left = 550;
  in.label5Width = 612;
  in.label5Height = 312;
  in.label10Height = 0;
  return in;
}

TEST(EditorRules, MediaPlayerTargetBars) {
  EditorInput in = MainWindowInput(EditorInput::Target::MediaPlayer);
  in.left = 2000;
  in.top = 1500;
  in.width = 4800;
  in.height = 3600;
  const EditorSetup s = FigureEditor(in);
  EXPECT_EQ(s.heading, "Movie");
  EXPECT_EQ(s.optionThis, "Set for this Movie");
  EXPECT_EQ(s.optionAll, "Set for all Movies");
  EXPECT_FALSE(s.vscroll1.visible);
  EXPECT_EQ(s.hscroll1.max, 16650);
  EXPECT_EQ(s.hscroll1.min, 480);
  EXPECT_EQ(s.hscroll1.value, 4800);
  EXPECT_EQ(s.hscroll1.largeChange, 1665);
  EXPECT_EQ(s.hscroll1.smallChange, 166);
  EXPECT_EQ(s.hscroll2.min, 1162);
  EXPECT_EQ(s.hscroll2.max, 7818);
  EXPECT_EQ(s.hscroll2.value, 2000);
  EXPECT_EQ(s.vscroll2.max, 5838);
  EXPECT_EQ(s.vscroll2.min, -2000);
  EXPECT_EQ(s.vscroll2.value, 1500);
  EXPECT_EQ(s.vscroll1.max, 6150);
  EXPECT_EQ(s.vscroll1.min, 1000);
  EXPECT_EQ(s.vscroll1.value, 3600);
  EXPECT_FALSE(s.storeXPos.has_value());
}

TEST(EditorRules, MediaPlayerTallOrHighPreviewIsBroughtIn) {
  EditorInput in = MainWindowInput(EditorInput::Target::MediaPlayer);
  in.left = 500;  // left of the "Media" label's right edge (1162)
  in.top = 300;   // less than 1000 below the top
  in.width = 7000;
  in.height = 7000;  // taller than the window
  const EditorSetup s = FigureEditor(in);
  EXPECT_DOUBLE_EQ(s.height, 6150);
  EXPECT_DOUBLE_EQ(s.top, 1000);
  EXPECT_EQ(s.vscroll2.value, 1000);
  EXPECT_DOUBLE_EQ(s.left, 1162);
  EXPECT_EQ(s.storeXPos.value_or(0), 1162);
  EXPECT_TRUE(s.storeDispChange);
  EXPECT_EQ(s.hscroll2.value, 1162);
}

TEST(EditorRules, RealMediaTargetBarsAndStoredDefaults) {
  EditorInput in = MainWindowInput(EditorInput::Target::RealMedia);
  in.left = 2000;
  in.top = 1200;
  in.width = 4000;
  in.height = 3000;
  const EditorSetup s = FigureEditor(in);
  EXPECT_TRUE(s.vscroll1.visible);
  EXPECT_EQ(s.hscroll1.max, 12950);
  EXPECT_EQ(s.hscroll1.largeChange, 1295);
  EXPECT_EQ(s.hscroll1.smallChange, 130);
  EXPECT_EQ(s.vscroll1.value, 3000);
  EXPECT_EQ(s.storeVsize.value_or(0), 3000);
  EXPECT_EQ(s.storeXPos.value_or(0), 2000);
  EXPECT_EQ(s.storeYpos.value_or(0), 1200);
  EXPECT_EQ(s.vscroll2.min, -2000);
  // Kept values are used as they are.
  in.vsize = 2500;
  in.xpos = 3000;
  in.ypos = 900;
  const EditorSetup kept = FigureEditor(in);
  EXPECT_EQ(kept.vscroll1.value, 2500);
  EXPECT_EQ(kept.hscroll2.value, 3000);
  EXPECT_EQ(kept.vscroll2.value, 900);
  EXPECT_FALSE(kept.storeVsize || kept.storeYpos);
}

TEST(EditorRules, ValueOutsideABarsRangeIsClampedAndTheSetUpGoesOn) {
  // A RealMedia player wider than the size bar's maximum: the bar stops at its maximum and every
  // other bar is still set up (the player itself is not resized).
  EditorInput in = MainWindowInput(EditorInput::Target::RealMedia);
  in.left = 2000;
  in.top = 1200;
  in.width = 20000;
  in.height = 3000;
  const EditorSetup s = FigureEditor(in);
  EXPECT_EQ(s.hscroll1.value, 12950);
  EXPECT_DOUBLE_EQ(s.width, 20000);
  EXPECT_EQ(s.vscroll2.max, 5838);
  EXPECT_EQ(s.hscroll2.min, 1162);
  EXPECT_EQ(s.hscroll2.max, 7818);
  // Media player above the top bar's minimum at set-up time, and far to the right.
  EditorInput far = MainWindowInput(EditorInput::Target::MediaPlayer);
  far.left = 50000;
  far.top = 2000;
  far.width = 4000;
  far.height = 3000;
  const EditorSetup f = FigureEditor(far);
  EXPECT_EQ(f.hscroll2.value, 7818);
  EXPECT_EQ(f.vscroll2.value, 2000);
}

TEST(EditorRules, AnimationTargetDefaultsAndCentring) {
  EditorInput in = MainWindowInput(EditorInput::Target::Animation);
  in.left = 0;
  in.top = 0;
  in.width = 1000;
  in.height = 1000;
  in.label10Height = 100;
  const EditorSetup s = FigureEditor(in);
  EXPECT_EQ(s.heading, "Animation");
  EXPECT_TRUE(s.headingColoured);
  EXPECT_EQ(s.optionAll, "Set for all Animations");
  EXPECT_DOUBLE_EQ(s.width, 5550);
  EXPECT_DOUBLE_EQ(s.height, 3232.5);
  EXPECT_DOUBLE_EQ(s.top, 6150 / 2.0 - 3232.5 / 2 - 100);
  EXPECT_DOUBLE_EQ(s.left, 8430 / 2.0 - 5550 / 2.0);
  EXPECT_EQ(s.vscroll2.min, -2500);
  EXPECT_EQ(s.hscroll1.value, 5550);
  EXPECT_EQ(s.hscroll1.largeChange, 1665);
  // A clip with its own size and place opens there, whatever the centre.
  in.size = 3000;
  in.xpos = 2000;
  in.ypos = 500;
  const EditorSetup own = FigureEditor(in);
  EXPECT_DOUBLE_EQ(own.width, 3000);
  EXPECT_DOUBLE_EQ(own.top, 500);
  EXPECT_DOUBLE_EQ(own.left, 2000);
  // No clip started: nothing past hiding the height bar.
  in.clipStarted = false;
  const EditorSetup none = FigureEditor(in);
  EXPECT_TRUE(none.stopped);
  EXPECT_TRUE(none.heading.empty());
}

TEST(EditorRules, RegionOfTheWindow) {
  const RegionSize r = EditorRegion(5235, 3195, 15, 15);
  EXPECT_EQ(r.width, 349);
  EXPECT_EQ(r.height, 213);
  const RegionSize large = EditorRegion(5235, 3195, 12, 12);
  EXPECT_EQ(large.width, 436);
  EXPECT_EQ(large.height, 266);
}

}  // namespace
}  // namespace vyro::settings_windows
