// The slider's arithmetic, layout, sweep, glide and drag steps, without a window.
#include "transport/slider_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vyro::transport {
namespace {

// The normal-details track at its design place: 3480 twips from X1 4080.
constexpr Track kTrack3480{4080, 7560, 3840};
constexpr Track kTrack3420{4080, 7500, 3840};

TEST(SliderUnits, TheRealUnitPlacesAndTheWholeUnitReadsBack) {
  EXPECT_DOUBLE_EQ(RealUnit(kTrack3480), 34.8);
  EXPECT_EQ(IntUnit(kTrack3480), 35);
  EXPECT_EQ(IntUnit(kTrack3420), 34);
  // A track of 50 twips or less has no whole unit to read back with.
  EXPECT_EQ(IntUnit(Track{4080, 4130, 0}), 0);
}

struct ReadBackCase {
  const char* name;
  Track track;
  double left;
  int16_t pct;
};

class ReadBack : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(ReadBack, APlaceReadsBackAsTheWholeUnitSays) {
  const auto& c = GetParam();
  EXPECT_EQ(PctOfLeft(c.track, c.left), c.pct);
}

// The two units differ, so a place set can read back a percent off: the drift is kept.
INSTANTIATE_TEST_SUITE_P(
    Drift, ReadBack,
    ::testing::Values(ReadBackCase{"ThumbAtHalf", kTrack3480, 4080 + 1740, 50},
                      ReadBackCase{"RightEndOfTheWideTrack", kTrack3480, 7560, 99},
                      ReadBackCase{"RightEndOfTheNarrowTrack", kTrack3420, 7500, 101},
                      // Mark In, 285 wide, centred on 50 %: its left edge at X1 + 1597.5.
                      ReadBackCase{"MarkInAtHalf", kTrack3480, 4080 + 1740 - 142.5, 46}),
    [](const auto& info) { return info.param.name; });

TEST(SetposAsPct, ClampsThePercentAndNormalisesTheMarker) {
  EXPECT_EQ(ClampPct(150), 100);
  EXPECT_EQ(ClampPct(-5), 0);
  EXPECT_EQ(ClampPct(73), 73);
  EXPECT_DOUBLE_EQ(PlaceX(kTrack3480, 150), 7560);
  EXPECT_DOUBLE_EQ(PlaceX(kTrack3480, -5), 4080);

  EXPECT_EQ(NormaliseMarker(" IN "), Marker::In);
  EXPECT_EQ(NormaliseMarker("OUT"), Marker::Out);
  EXPECT_EQ(NormaliseMarker("in"), Marker::Thumb);
  EXPECT_EQ(NormaliseMarker(" out"), Marker::Thumb);
  EXPECT_EQ(NormaliseMarker("THUMB"), Marker::Thumb);
  EXPECT_EQ(MarkerText(NormaliseMarker(" IN ")), "IN");
  EXPECT_EQ(MarkerText(NormaliseMarker("in")), "");
}

TEST(SetposAsPct, MarksAreCentredAndHiddenWhileThePlayerCountsFrames) {
  EXPECT_EQ(MarkLeftAt(5820, 285, 0), 5677.5);
  EXPECT_EQ(MarkLeftAt(5820, 225, 1), std::nullopt);
  // A unit that cannot be read places the mark.
  EXPECT_EQ(MarkLeftAt(5820, 225, std::nullopt), 5707.5);
  EXPECT_DOUBLE_EQ(ThumbTop(kTrack3480, 165), 3757.5);
}

TEST(SetposAsPct, OneStepGivesBackTheCallersValuesAndThePlace) {
  Setpos thumb = SetposAsPct(150, "in", kTrack3480, 150, 165, 0);
  EXPECT_EQ(thumb.pctIn, 100);
  EXPECT_EQ(thumb.marker, "");
  EXPECT_EQ(thumb.left, 7560);
  EXPECT_EQ(thumb.top, 3757.5);

  Setpos in = SetposAsPct(50, " IN ", kTrack3480, 285, 60, 0);
  EXPECT_EQ(in.marker, "IN");
  EXPECT_EQ(in.target, Marker::In);
  EXPECT_EQ(in.left, 4080 + 1597.5);
  EXPECT_EQ(in.top, std::nullopt);
  EXPECT_EQ(PctOfLeft(kTrack3480, *in.left), 46);

  Setpos framesOut = SetposAsPct(-5, "OUT", kTrack3480, 225, 60, 1);
  EXPECT_EQ(framesOut.pctIn, 0);
  EXPECT_EQ(framesOut.left, std::nullopt);  // hidden while the player counts frames
}

TEST(Glide, RightwardStepsWaitAndSetTheFlagLeftwardOnesAreCappedAt30) {
  Glide right = GlideSteps(5000, 5300);
  EXPECT_TRUE(right.rightward);
  EXPECT_EQ(right.lefts, (std::vector<double>{5060, 5120, 5180, 5240, 5300}));

  Glide left = GlideSteps(5000, 1000);
  EXPECT_FALSE(left.rightward);
  ASSERT_EQ(left.lefts.size(), 30u);
  EXPECT_DOUBLE_EQ(left.lefts.back(), 5000 - 1800);

  // Standing on the target counts as rightward: no step, and the glide is done.
  Glide none = GlideSteps(5000, 5000);
  EXPECT_TRUE(none.rightward);
  EXPECT_TRUE(none.lefts.empty());

  EXPECT_TRUE(GlidePumpsAfter(3));
  EXPECT_TRUE(GlidePumpsAfter(18));
  EXPECT_TRUE(GlidePumpsAfter(28));
  EXPECT_FALSE(GlidePumpsAfter(4));
}

TEST(TimeAsPct, CdStatusTextGivesThePositionAsAPercentOfTheTrack) {
  EXPECT_EQ(CdTimeAsPct("3m 5s of 04m 12s"), 73);
  EXPECT_EQ(CdTimeAsPct("0m 0s of 04m 12s"), 0);
  // A track of no length, or a text that cannot be read, gives 0 and no failure.
  EXPECT_EQ(CdTimeAsPct("3m 5s of 00m 00s"), 0);
  EXPECT_EQ(CdTimeAsPct(""), 0);
  EXPECT_EQ(CdTimeAsPct("N/A"), 0);
}

TEST(TimeAsPct, AZeroOrUnreadableDurationGivesZero) {
  EXPECT_EQ(TimeAsPct(12.34, 56.78), 22);
  EXPECT_EQ(TimeAsPct(30000, 60000), 50);  // RealMedia milliseconds
  EXPECT_EQ(TimeAsPct(5, 0), 0);
  EXPECT_EQ(TimeAsPct(5, std::nan("")), 0);
  EXPECT_EQ(TimeAsPct(std::numeric_limits<double>::infinity(), 10), 0);
  EXPECT_EQ(TimeAsPct(1e300, 1e-300), 0);  // beyond 32 bits

  EXPECT_DOUBLE_EQ(TimeAsPctUnfmt(10, 40), 25);
  EXPECT_DOUBLE_EQ(TimeAsPctUnfmt(10, 0), 0);
  EXPECT_DOUBLE_EQ(TimeAsPctUnfmt(10, std::nan("")), 0);
}

TEST(Duration, LengthsComeFromThePlayerWithTheirFraction) {
  EXPECT_EQ(LengthOfClip(56.78), 56.78);
  EXPECT_EQ(LengthOfClip(0.99), 0.99);
  EXPECT_EQ(LengthOfClip(40000.5), 40000.5);
  EXPECT_EQ(LengthOfClip(std::nan("")), std::nullopt);
  EXPECT_EQ(LengthOfClip(std::numeric_limits<double>::infinity()), std::nullopt);
  EXPECT_DOUBLE_EQ(LengthOfRm(56780), 56.78);
  EXPECT_DOUBLE_EQ(LengthOfRm(999), 0.999);
  EXPECT_EQ(WholeSecondsOfCdTrack("04m 12"), 252);
  EXPECT_EQ(WholeSecondsOfCdTrack("03m 25s"), 205);
  EXPECT_EQ(WholeSecondsOfCdTrack("N/A"), std::nullopt);
}

TEST(PosPctToSecs, ThumbAndMarkAtHalfOfA56SecondClip) {
  double half = PlaceX(kTrack3480, 50);
  EXPECT_EQ(PosPctToSecs(kTrack3480, half, 56), 28);
  EXPECT_DOUBLE_EQ(*PosPctToSecsMark(kTrack3480, half, 56, false), 28.0);
  EXPECT_EQ(PosPctToSecsMark(kTrack3480, half, 56, true), 0.0);
  // The length's fraction counts: half of 56.78 s.
  EXPECT_EQ(PosPctToSecs(kTrack3480, half, *LengthOfClip(56.78)), 28);
  EXPECT_DOUBLE_EQ(*PosPctToSecsMark(kTrack3480, half, *LengthOfClip(56.78), false), 28.39);
}

// An 8 s clip the player gives as 7.97 s (its last picture starts there), on the track of normal
// details: a thumb put down anywhere on the track reads as the whole second of its place. Cut to
// 7 whole seconds, the right half read up to a second early (5.89 s as 5, the end as 7).
TEST(PosPctToSecs, EveryPlaceOnTheTrackOfAnEightSecondClipReadsItsOwnSecond) {
  constexpr Track normal{4150, 7560, 3840};
  const double length = *LengthOfClip(7.966667);
  struct Case {
    double share;  // of the track, from X1
    int32_t second;
  };
  for (const Case c : {Case{0.0, 0}, Case{0.13, 1}, Case{0.40, 3}, Case{0.50, 4}, Case{0.61, 5}, Case{0.74, 6},
                       Case{0.87, 7}, Case{1.0, 8}}) {
    const double left = normal.x1 + c.share * (normal.x2 - normal.x1);
    EXPECT_EQ(PosPctToSecs(normal, left, length), c.second) << "at " << c.share << " of the track";
    // The place itself, to the whole second.
    EXPECT_EQ(c.second, std::lround(c.share * length)) << "at " << c.share << " of the track";
  }
}

TEST(PosPctToSecs, FailingStepsGiveNothingNotInfinityOrACrash) {
  constexpr Track narrow{4080, 4130, 0};
  EXPECT_EQ(PosPctToSecs(narrow, 4100, 56), std::nullopt);
  EXPECT_EQ(PosPctToSecsMark(narrow, 4100, 56, false), std::nullopt);
  // Far off the track the percent no longer fits 16 bits.
  EXPECT_EQ(PosPctToSecs(kTrack3480, 4080 + 35.0 * 40000, 56), std::nullopt);
  // A duration over 32767 s converts instead of failing.
  EXPECT_EQ(PosPctToSecs(kTrack3480, PlaceX(kTrack3480, 50), 40000), 20000);
}

TEST(ReadoutCalls, InMarkFirstThenOutMarkThenTheThumb) {
  EXPECT_EQ(ReadoutCalls(false, false, false), std::vector<int>{0});
  EXPECT_EQ(ReadoutCalls(false, false, true), std::vector<int>{1});
  EXPECT_EQ(ReadoutCalls(true, false, true), std::vector<int>{3});
  EXPECT_EQ(ReadoutCalls(false, true, false), std::vector<int>{2});
  EXPECT_EQ(ReadoutCalls(true, true, false), (std::vector<int>{3, 2}));
}

struct LayoutCase {
  const char* name;
  SliderMode mode;
  Track track;
  double lineWidth, lineTop;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, TrackAndStripPerMode) {
  const auto& c = GetParam();
  SliderLayout l = LayOutSlider(c.mode, 4080, 8000);
  EXPECT_EQ(l.track.x1, c.track.x1);
  EXPECT_EQ(l.track.x2, c.track.x2);
  EXPECT_EQ(l.track.y1, c.track.y1);
  EXPECT_EQ(l.lineLeft, c.track.x1);
  EXPECT_EQ(l.lineWidth, c.lineWidth);
  EXPECT_EQ(l.lineTop, c.lineTop);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Layout,
    ::testing::Values(LayoutCase{"Mini", SliderMode::Mini, {200, 7800, 550}, 7600, 540},
                      LayoutCase{"Normal", SliderMode::Normal, {4080, 7560, 3840}, 3480, 3780},
                      LayoutCase{"Minimal", SliderMode::Minimal, {4280, 7560, 550}, 3280, 540}),
    [](const auto& info) { return info.param.name; });

TEST(Layout, ModeByFlags) {
  EXPECT_EQ(ModeOf(true, true), SliderMode::Mini);
  EXPECT_EQ(ModeOf(false, true), SliderMode::Minimal);
  EXPECT_EQ(ModeOf(false, false), SliderMode::Normal);
  EXPECT_EQ(MarkInTop(kTrack3480, 60), 3780);
  EXPECT_EQ(MarkOutTop(kTrack3480), 3880);
}

TEST(Layout, KindsWithoutASlider) {
  struct Case {
    const char* name;
    bool qt4, html, notSeekable;
    const char* kind;
    bool slider;
  } cases[] = {
      {"/p/clip.mpg", false, false, false, "MPG", true},
      {"/p/clip.mpeg", false, false, false, "PEG", true},
      {"/p/photo.jpg", false, false, false, "JPG", false},
      {"/p/Photo.Bmp", false, false, false, "BMP", false},
      {"/p/anim.flc", false, false, false, "FLC", false},
      {"/p/movie.mov", true, false, false, "GIF", false},
      {"http://h/page.htm", false, true, false, "GIF", false},
      {"http://h/live.asf", false, false, true, "GIF", false},
      {"http://h/seekable.asf", false, false, false, "ASF", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string kind = SliderKind(c.name, c.qt4, c.html, c.notSeekable);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(KindHasSlider(kind), c.slider);
  }
  EXPECT_TRUE(NoDurationCaption(true, "Time = 0.00 of 0.00"));
  EXPECT_FALSE(NoDurationCaption(false, "Time = 0.00 of 0.00"));
  EXPECT_FALSE(NoDurationCaption(true, "Time = 0.00 of 10.00"));
}

TEST(Layout, MarksShownOnlyWhenEveryTestReadsClear) {
  MarkShowInput plain{false, "MPG", false, false, false, 0};
  EXPECT_TRUE(MarksShown(plain));
  auto with = [&](auto change) {
    MarkShowInput in = plain;
    change(in);
    return MarksShown(in);
  };
  EXPECT_FALSE(with([](auto& in) { in.cdTrack = true; }));
  EXPECT_FALSE(with([](auto& in) { in.kind = "ASX"; }));
  EXPECT_FALSE(with([](auto& in) { in.kind = "ASF"; }));
  EXPECT_FALSE(with([](auto& in) { in.isTrueRM = true; }));
  EXPECT_FALSE(with([](auto& in) { in.isHTML = true; }));
  EXPECT_FALSE(with([](auto& in) { in.isTrueQT4 = true; }));
  EXPECT_FALSE(with([](auto& in) { in.positionUnit = 1; }));
  // A value that cannot be read hides the marks.
  EXPECT_FALSE(with([](auto& in) { in.isTrueRM = std::nullopt; }));
  EXPECT_FALSE(with([](auto& in) { in.positionUnit = std::nullopt; }));
}

TEST(Layout, ASectionOf10To20SecondsOfA40SecondClip) {
  auto in = MarkPct(10, 40);
  auto out = MarkPct(20, 40);
  ASSERT_TRUE(in && out);
  EXPECT_EQ(*in, 25);
  EXPECT_EQ(*out, 50);
  double u = RealUnit(kTrack3480);
  EXPECT_DOUBLE_EQ(*MarkLeftAt(PlaceX(kTrack3480, *in), 285, 0) + 285 / 2.0, 4080 + 25 * u);
  EXPECT_DOUBLE_EQ(*MarkLeftAt(PlaceX(kTrack3480, *out), 225, 0) + 225 / 2.0, 4080 + 50 * u);
  // Seconds round to whole ones first (halves to even): 10.5 s counts as 10.
  EXPECT_EQ(MarkPct(10.5, 40), 25);
  // No duration: the mark goes to the left end.
  EXPECT_EQ(MarkPct(10, 0), 0);
}

TEST(Sweep, ATrackOf3410TwipsTakes12And3Steps) {
  Sweep s = SweepSteps(Track{4080, 7490, 3840});
  ASSERT_EQ(s.leftward.size(), 12u);
  ASSERT_EQ(s.rightward.size(), 3u);
  EXPECT_DOUBLE_EQ(s.leftward.back(), 7490 - 12 * 285);
  EXPECT_EQ(s.rightward, (std::vector<double>{4430, 4780, 5130}));
}

TEST(Sweep, LongTracksStopAtTheStepLimits) {
  Sweep s = SweepSteps(Track{0, 200000, 0});
  EXPECT_EQ(s.leftward.size(), 110u);
  EXPECT_EQ(s.rightward.size(), 80u);
}

TEST(Drag, TheThumbTrailsThePointerAndStaysOnTheTrack) {
  DragState s;
  EXPECT_EQ(DragStep(s, 300, kTrack3480, 150), std::nullopt);  // no drag yet
  Press(s, 75, 5000, 15);
  EXPECT_TRUE(s.slideFlag);
  // The pointer 300 twips right of the grab moves the thumb 300 / 15 = 20 twips.
  EXPECT_EQ(DragStep(s, 375, kTrack3480, 150), 5020);
  EXPECT_EQ(s.slideLeft, 5020);
  EXPECT_EQ(DragStep(s, 75, kTrack3480, 150), 5020);
  EXPECT_EQ(DragStep(s, 75 + 15 * 10000, kTrack3480, 150), 7560 - 150);
  EXPECT_EQ(DragStep(s, 75 - 15 * 10000, kTrack3480, 150), 4080);
}

TEST(Drag, APressDuringADragKeepsTheEarlierGrab) {
  DragState s;
  Press(s, 75, 5000, 15);
  Press(s, 10, 6000, 12);
  EXPECT_EQ(s.slideGrabX, 75);
  EXPECT_EQ(s.slideLeft, 5000);
  EXPECT_EQ(s.slidePixelTwips, 15);
  EXPECT_DOUBLE_EQ(s.slideDownX, 10);
}

TEST(Drag, AZeroPixelScaleSkipsTheDivisionAndKeepsThePreviousStep) {
  DragState s;
  Press(s, 75, 5000, 15);
  ASSERT_EQ(DragStep(s, 375, kTrack3480, 150), 5020);
  s.slidePixelTwips = 0;
  EXPECT_EQ(DragStep(s, 3000, kTrack3480, 150), 5020);
}

TEST(Drag, MarkInMayPassOutByHalfItsWidthThenSnapsAWholeWidthBefore) {
  MarkBoxes b{5242, 285, 5100, 225, 0, 150};
  OrderAfterMarkInStep(b);
  EXPECT_DOUBLE_EQ(b.inLeft, 5242);  // 5242 - 142.5 is not past 5100
  EXPECT_DOUBLE_EQ(b.thumbLeft, 5242 + 75);
  b.inLeft = 5243;
  OrderAfterMarkInStep(b);
  EXPECT_DOUBLE_EQ(b.inLeft, 5100 - 285);
  EXPECT_DOUBLE_EQ(b.thumbLeft, 5100 - 285 + 75);
}

TEST(Drag, MarkOutSnapsToInsRightEdgeWithinHalfItsWidth) {
  MarkBoxes b{5000, 285, 5398, 225, 0, 150};
  OrderAfterMarkOutStep(b);
  EXPECT_DOUBLE_EQ(b.outLeft, 5398);  // 5285 is not past 5398 - 112.5
  b.outLeft = 5397;
  OrderAfterMarkOutStep(b);
  EXPECT_DOUBLE_EQ(b.outLeft, 5285);
  // The thumb moved with Out before the check.
  EXPECT_DOUBLE_EQ(b.thumbLeft, 5397 + 75);
  EXPECT_DOUBLE_EQ(ThumbLeftAfterMarkInRelease(b), 5000 - 75);
}

TEST(MarkRelease, OutOfOrderValuesFallBackToTheWholeClip) {
  EXPECT_DOUBLE_EQ(MarkInReleaseValue(12.5, 0, 20), 12.5);
  EXPECT_DOUBLE_EQ(MarkInReleaseValue(25, 0, 20), 0);
  // An end of 0 (to the end of the clip) turns every later start into 0.
  EXPECT_DOUBLE_EQ(MarkInReleaseValue(3, 0, 0), 0);
  // A failed read keeps the old start, tested the same way.
  EXPECT_DOUBLE_EQ(MarkInReleaseValue(std::nullopt, 7, 20), 7);

  EXPECT_DOUBLE_EQ(MarkOutReleaseValue(30, 0, 10, 40), 30);
  EXPECT_DOUBLE_EQ(MarkOutReleaseValue(5, 0, 10, 40), 40);
  EXPECT_DOUBLE_EQ(MarkOutReleaseValue(std::nullopt, 35, 10, 40), 35);
}

// A section lies within the clip: the start mark at 0 s reads half its width before the track
// (-0.4 s of a 10 s clip), an end mark can read past the clip's end where the track's unit was
// rounded down.
TEST(MarkRelease, TheSectionStaysWithinTheClip) {
  EXPECT_DOUBLE_EQ(MarkInReleaseValue(-0.4, 0, 10), 0);
  EXPECT_DOUBLE_EQ(MarkInReleaseValue(std::nullopt, -0.4, 10), 0);
  EXPECT_DOUBLE_EQ(MarkOutReleaseValue(10.2, 10, 0, 10), 10);
  EXPECT_DOUBLE_EQ(MarkOutReleaseValue(std::nullopt, 10.2, 0, 10), 10);
  // With no duration known, an end is taken as read.
  EXPECT_DOUBLE_EQ(MarkOutReleaseValue(10.2, 10, 0, 0), 10.2);
}

TEST(Release, CdSeekDirectionFollowsThePressBothLandOnTheTarget) {
  CdSeek fwd = CdReleaseSeek(500, 100, 30, 90);
  EXPECT_TRUE(fwd.forward);
  EXPECT_EQ(fwd.seconds, 60);
  CdSeek back = CdReleaseSeek(50, 100, 90, 30);
  EXPECT_FALSE(back.forward);
  EXPECT_EQ(back.seconds, 60);
}

TEST(Memo, ChoiceAndPlace) {
  EXPECT_EQ(ChooseMemo(false, false), 1);
  EXPECT_EQ(ChooseMemo(true, false), 2);
  EXPECT_EQ(ChooseMemo(true, true), 3);
  EXPECT_EQ(ChooseMemo(false, true), 1);  // memo 1 free again, even with 2 shown
  EXPECT_DOUBLE_EQ(MemoLeftFromStrip(4080, 500, 240), 4460);
  EXPECT_DOUBLE_EQ(MemoTop(kTrack3480, 240), 3720);
  EXPECT_DOUBLE_EQ(MemoTop(kTrack3480, 241), 3720);
}

}  // namespace
}  // namespace vyro::transport
