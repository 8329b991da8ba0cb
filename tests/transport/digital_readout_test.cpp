// The digital time readout's text, cells, size and place, without a window.
#include "transport/digital_readout.h"

#include <gtest/gtest.h>

namespace vyro::transport {
namespace {

// Checks the pure functions behind the readout with plain values: the text and its cells, then
// inks, place, the hide rule, the tooltip and the result of a click. The text cases run from one
// table through a parameterised suite, where an empty optional means that no new text is produced.
// The other tests call one or two functions directly and share no state.
struct TextCase {
  const char* name;
  int unit;
  double position;
  double frames;
  const char* durationTime;
  std::optional<std::string> text;
};

class Text : public ::testing::TestWithParam<TextCase> {};

TEST_P(Text, MinutesSecondsAndFrame) {
  const auto& c = GetParam();
  EXPECT_EQ(ReadoutText(c.unit, c.position, c.frames, c.durationTime), c.text);
}

// In the frames unit the seconds come from the frame rate: 3130 frames over 125.2 s is 25 a
// second, so position 3130 is 125.2 s, shown as 02:05. A length of 0 therefore fails there, while
// the time unit accepts it and gives 0 as the third group.
INSTANTIATE_TEST_SUITE_P(
    Readout, Text,
    ::testing::Values(
        TextCase{"TimeUnit", 0, 125.2, 3130, "125.2", "02:05:3130"},
        TextCase{"FramesUnit", 1, 3130, 3130, "125.2", "02:05:3130"},
        // Seconds round halves to even.
        TextCase{"HalfUp", 0, 59.5, 0, "120", "01:00:0"},
        TextCase{"HalfDown", 0, 58.5, 0, "120", "00:58:0"},
        TextCase{"HundredMinutes", 0, 6000, 150000, "6000", "100:00:150000"},
        // No frame count: the third group is 0 in time, the raw position in frames.
        TextCase{"NoFramesTime", 0, 61, 0, "120", "01:01:0"},
        TextCase{"NoFramesFrames", 1, 3130, 0, "125.2", "00:00:3130"},
        // The frame rate cannot be formed: the refresh ends, the readout stays as it was.
        TextCase{"FramesZeroLength", 1, 3130, 3130, "0", std::nullopt},
        TextCase{"FramesNoLength", 1, 3130, 3130, "N/A", std::nullopt},
        TextCase{"TimeNoLength", 0, 10, 3130, "abc", std::nullopt},
        TextCase{"TimeZeroLength", 0, 10, 3130, "0", "00:10:0"}),
    [](const auto& info) { return info.param.name; });

TEST(Cells, WidthsAndGlyphs) {
  // The width is the character count times a cell of 105 with true or 85 with false, so these ten
  // characters take 1050 or 850. Empty text is painted as two spaces and so keeps two cells, 210.
  EXPECT_EQ(ReadoutSize("02:05:3130", true).width, 1050);
  EXPECT_EQ(ReadoutSize("02:05:3130", false).width, 850);
  EXPECT_EQ(ReadoutSize("02:05:3130", false).height, 150);
  EXPECT_EQ(ReadoutSize("", true).width, 210);
  EXPECT_EQ(PaintedText(""), "  ");
  EXPECT_EQ(GlyphCell('0'), 0);
  EXPECT_EQ(GlyphCell('9'), 9);
  EXPECT_EQ(GlyphCell(' '), 10);
  EXPECT_EQ(GlyphCell(':'), 11);
  EXPECT_EQ(GlyphCell(';'), 12);
  EXPECT_EQ(GlyphCell('-'), 13);
  EXPECT_EQ(GlyphCell('\''), 14);
  EXPECT_EQ(GlyphCell('.'), 15);
  EXPECT_EQ(GlyphCell(','), 16);
  EXPECT_EQ(GlyphCell('x'), std::nullopt);
  // A character the strips lack still takes its cell.
  EXPECT_EQ(ReadoutSize("1x", true).width, 210);
}

TEST(Cells, Inks) {
  auto same = [](InkColour a, InkColour b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; };
  EXPECT_TRUE(same(ColourOf(Ink::Thumb), {0, 255, 255}));
  EXPECT_TRUE(same(ColourOf(Ink::InMark), {99, 231, 24}));
  EXPECT_TRUE(same(ColourOf(Ink::OutMark), {228, 227, 28}));
}

TEST(Place, ByWhatItFollows) {
  // The readout is centred on the left edge of what it follows: 5000 - 525 = 4475. Under the thumb
  // its top is 3757.5 + 165 = 3922.5, above it 3757.5 - 150 = 3607.5. Both marks use inTop: 3780 -
  // 150 = 3630. An unlisted value such as 7 gives no place but still the thumb's ink.
  ReadoutBoxes b;
  b.thumbLeft = 5000;
  b.thumbTop = 3757.5;
  b.thumbHeight = 165;
  b.inLeft = 4500;
  b.inTop = 3780;
  b.outLeft = 6000;
  b.readoutWidth = 1051;  // half: 525, the remainder dropped
  b.readoutHeight = 150;
  struct Case {
    int what;
    std::optional<double> left, top;
    Ink ink;
  } cases[] = {
      {0, 4475, 3922.5, Ink::Thumb},   {1, 4475, 3607.5, Ink::Thumb}, {2, 5475, 3630, Ink::OutMark},
      {3, 3975, 3630, Ink::InMark},    {7, std::nullopt, std::nullopt, Ink::Thumb},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadoutPlace p = PlaceReadout(c.what, b);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.ink, c.ink);
  }
  EXPECT_EQ(FramesUnitLeft(5000, 850), 4575);
}

TEST(Refresh, WhenTheReadoutHides) {
  // This is the one visible combination; each of the next four lines changes a single input, and
  // that alone hides the readout.
  EXPECT_FALSE(ReadoutHidden("125.2", false, false, true));
  EXPECT_TRUE(ReadoutHidden("N/A", false, false, true));
  EXPECT_TRUE(ReadoutHidden("125.2", true, false, true));
  EXPECT_TRUE(ReadoutHidden("125.2", false, true, true));
  EXPECT_TRUE(ReadoutHidden("125.2", false, false, false));
  EXPECT_EQ(ReadoutToolTip(1), "Point Time");
  EXPECT_EQ(ReadoutToolTip(0), "Point in Time");
}

TEST(Click, OpensTheDialogOnlyForAClipWithALength) {
  EXPECT_EQ(ReadoutClicked(0, false), ReadoutClick::CloseDialog);
  // A negative length counts as no length, just like 0.
  EXPECT_EQ(ReadoutClicked(-1, false), ReadoutClick::CloseDialog);
  EXPECT_EQ(ReadoutClicked(10, false), ReadoutClick::OpenDialog);
  EXPECT_EQ(ReadoutClicked(10, true), ReadoutClick::Nothing);
}

}  // namespace
}  // namespace vyro::transport
