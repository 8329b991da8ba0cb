// The Direct Position dialog's steps, without the dialog.
#include "transport/direct_position.h"

#include <gtest/gtest.h>

namespace vyro::transport {
namespace {

// Checks the dialog's arithmetic and decisions with plain numbers, and with lambdas standing in
// for the player's unit and the event pump. A frame rate, here 3130 / 125.2 = 25, decides which
// increments are offered and how long a step is; a step then gives a target position or none.
TEST(FrameRate, FromThePlayersFramesAndTheEntrysLength) {
  EXPECT_EQ(FrameRateOf(3130, "125.2"), 25);
  EXPECT_EQ(FrameRateOf(3130, "0"), std::nullopt);
  EXPECT_EQ(FrameRateOf(3130, "N/A"), std::nullopt);
  EXPECT_EQ(FrameRateOf(3130, ""), std::nullopt);
}

TEST(Increments, UnitsAbove10FramesASecond) {
  IncrementOffer at25 = OfferFor(25);
  EXPECT_EQ(at25.caption, "Units");
  EXPECT_FALSE(at25.othersEnabled);
  EXPECT_EQ(StepFrames(25, 0), 1);

  IncrementOffer at5 = OfferFor(5);
  EXPECT_EQ(at5.caption, "10ths");
  EXPECT_TRUE(at5.othersEnabled);
  // At 10 frames a second or less a step is a tenth, hundredth or thousandth of the rate: 5 / 10 =
  // 0.5.
  EXPECT_DOUBLE_EQ(StepFrames(5, 0), 0.5);
  EXPECT_DOUBLE_EQ(StepFrames(5, 1), 0.05);
  EXPECT_DOUBLE_EQ(StepFrames(5, 2), 0.005);
  // Exactly 10 frames a second still offers tenths.
  EXPECT_EQ(OfferFor(10).caption, "10ths");
}

TEST(Steps, FloorAtOneAndShortOfTheEnd) {
  // Down to the start ends at position 1, not 0.
  EXPECT_EQ(StepTarget(false, true, 0.3, 0.5, 100), 1);
  EXPECT_EQ(StepTarget(false, true, 10, 0.5, 100), 9.5);
  // Up near the end leaves the player where it is.
  EXPECT_EQ(StepTarget(true, false, 99.6, 0.5, 100), std::nullopt);
  // Reaching the end exactly is refused too: 99.5 + 0.5 = 100 gives no target.
  EXPECT_EQ(StepTarget(true, false, 99.5, 0.5, 100), std::nullopt);
  EXPECT_EQ(StepTarget(true, false, 99.4, 0.5, 100), 99.9);
  EXPECT_EQ(StepTarget(false, false, 50, 1, 100), std::nullopt);
}

TEST(Steps, PressChangesTheLabelOnly) {
  // The label moves by 0.1, 0.01 or 0.001 according to the chosen increment, whatever the frame
  // rate.
  EXPECT_EQ(PressLabel(10, true, 0), "10.1");
  EXPECT_EQ(PressLabel(10, false, 1), "9.99");
  EXPECT_EQ(PressLabel(10, true, 2), "10.001");
}

TEST(Closing, NoLengthClosesTheDialog) {
  EXPECT_TRUE(TickCloses(0, "12"));
  EXPECT_TRUE(TickCloses(10, "N/A"));
  EXPECT_FALSE(TickCloses(10, "12"));
}

TEST(UnitSwitch, BoundedAt1002Tries) {
  int sets = 0, pumps = 0;
  // The unit never leaves 1 here, so only the bound ends the loop, with one set and one pump for
  // each try.
  int tries = SwitchToSeconds([] { return 1; }, [&](int) { ++sets; }, [&] { ++pumps; });
  EXPECT_EQ(tries, UnitSwitchTries);
  EXPECT_EQ(sets, 1002);
  EXPECT_EQ(pumps, 1002);

  int unit = 1, calls = 0;
  tries = SwitchToSeconds([&] { return unit; }, [&](int u) { if (++calls == 3) unit = u; }, [] {});
  EXPECT_EQ(tries, 3);
  // A unit already at 0 needs no try, so the setter must not run.
  EXPECT_EQ(SwitchToSeconds([] { return 0; }, [](int) { FAIL(); }, [] {}), 0);
}

TEST(MarkOut, AnEndAtOrBeforeTheStartIsRefused) {
  // The arguments are the new end, the start and the current loop end, which a refusal returns
  // unchanged.
  MarkOutApply same = ApplyMarkOut(10, 10, 40);
  EXPECT_TRUE(same.refused);
  EXPECT_EQ(same.loopEnd, 40);
  MarkOutApply earlier = ApplyMarkOut(5, 10, 40);
  EXPECT_TRUE(earlier.refused);
  EXPECT_EQ(earlier.loopEnd, 40);
  MarkOutApply later = ApplyMarkOut(20, 10, 40);
  EXPECT_FALSE(later.refused);
  EXPECT_EQ(later.loopEnd, 20);
  EXPECT_EQ(MarkOutRefusedText, "End point must be after Start point.");
  EXPECT_EQ(MarkOutRefusedTitle, "Vyro Viewer MarkOut before start");
}

TEST(Labels, Patterns) {
  EXPECT_EQ(FrameCaption(25), "Frame - (25.000 fps)");
  EXPECT_EQ(TickLabel(3130), "3130.000");
}

}  // namespace
}  // namespace vyro::transport
