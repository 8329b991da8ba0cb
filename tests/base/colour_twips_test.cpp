/*
 * Checks the two conversions that face geometry and skin colours rest on: colour numbers to and
 * from text and QColor, and twips to and from pixels. The colour functions depend on their
 * arguments alone, while the twips functions read a shared screen scale that SetLargeFonts sets,
 * so those tests must put it back.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <string>
#include <vector>

#include "base/colour.h"
#include "base/twips.h"

namespace vyro {
namespace {

TEST(Colour, ReadsDecimalAndHexText) {
  struct Case { std::string text; bool ok; int32_t colour; };
  const std::vector<Case> cases = {
      {"9079296", true, 9079296},   {"&H00FF0000&", true, 0xFF0000}, {"&HFF&", true, 255},
      {"&h808080", true, 0x808080}, {" 255 ", true, 255},             {"0", true, 0},
      {"&H80000005&", true, static_cast<int32_t>(0x80000005u)},       {"-2147483643", true, -2147483643},
      {"", false, 0},               {"red", false, 0},                {"&H", false, 0},
      {"&H&", false, 0},            {"&HGG&", false, 0},              {"12a", false, 0},
      {"&H123456789&", false, 0},   {"99999999999", false, 0},        {"1.5", false, 0},
  };
  for (const auto& c : cases) {
    // A value no case expects: rejected text must leave the output as it was.
    int32_t out = 4242;
    EXPECT_EQ(ColourFromText(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.colour : 4242) << c.text;
  }
}

TEST(Colour, TextRoundTripsAndQtOrder) {
  EXPECT_EQ(ColourHexText(0xFF0000), "&H00FF0000&");
  EXPECT_EQ(ColourHexText(255), "&H000000FF&");
  EXPECT_EQ(ColourHexText(0xABCDEF), "&H00ABCDEF&");
  EXPECT_EQ(ColourDecimalText(9079296), "9079296");
  for (int32_t c : {0, 255, 0xFF0000, 0x808080, 9079296, 0xFFFFFF, static_cast<int32_t>(0x80000005u)}) {
    int32_t back = -7;
    ASSERT_TRUE(ColourFromText(ColourHexText(c), back));
    EXPECT_EQ(back, c);
    ASSERT_TRUE(ColourFromText(ColourDecimalText(c), back));
    EXPECT_EQ(back, c);
  }
  // Red sits in the lowest byte and blue in the third, so 0xFF0000 is pure blue, the reverse of
  // Qt's own order.
  const QColor blue = ToQColor(0xFF0000);
  EXPECT_EQ(blue.red(), 0);
  EXPECT_EQ(blue.green(), 0);
  EXPECT_EQ(blue.blue(), 255);
  const QColor mixed = ToQColor(Rgb(10, 20, 30));
  EXPECT_EQ(mixed, QColor(10, 20, 30));
  EXPECT_EQ(Rgb(10, 20, 30), 10 + 20 * 256 + 30 * 65536);
  EXPECT_EQ(FromQColor(QColor(10, 20, 30)), Rgb(10, 20, 30));
  // 9079296 is 0x8A8A00: red 0, green 138, blue 138.
  EXPECT_EQ(FromQColor(ToQColor(9079296)), 9079296);
}

class TwipsTest : public ::testing::Test {
 protected:
  // The scale outlives a test, and one below also changes a single axis directly; this returns
  // both axes to 15 twips per pixel.
  void TearDown() override { SetLargeFonts(false); }
};

TEST_F(TwipsTest, PixelsFromTwipsRoundHalvesToEvenPerAxis) {
  struct Case { bool large; double twips; int pixels; };
  // Small fonts have 15 twips per pixel and large fonts 12. So 37.5 is 2.5 pixels and gives 2,
  // while 162 at large fonts is 13.5 and gives 14.
  const std::vector<Case> cases = {
      {false, 150, 10}, {false, 22.5, 2}, {false, 37.5, 2}, {false, 7, 0}, {false, 8, 1}, {false, -37.5, -2},
      {true, 150, 12},  {true, 162, 14},  {true, 6, 0},     {true, 18, 2},  {false, 20000, 1333},
  };
  for (const auto& c : cases) {
    SetLargeFonts(c.large);
    EXPECT_EQ(TwipsToPixelsX(c.twips), c.pixels) << c.twips << (c.large ? " large" : "");
    EXPECT_EQ(TwipsToPixelsY(c.twips), c.pixels) << c.twips << (c.large ? " large" : "");
  }
  SetLargeFonts(false);
  EXPECT_EQ(PixelsToTwipsX(10), 150);
  SetLargeFonts(true);
  EXPECT_EQ(PixelsToTwipsY(10), 120);
  SetLargeFonts(false);
  // Only the vertical scale changes, so 120 twips are 8 pixels across but 10 down.
  Screen().perPixelY = 12;
  EXPECT_EQ(TwipsToPixelsX(120), 8);
  EXPECT_EQ(TwipsToPixelsY(120), 10);
  EXPECT_EQ(PixelsToTwipsX(2), 30);
  EXPECT_EQ(PixelsToTwipsY(2), 24);
}

}  // namespace
}  // namespace vyro
