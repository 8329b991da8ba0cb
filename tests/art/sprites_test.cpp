/*
 * Checks how button pictures get onto a face image: keyed drawing first, then the board that turns
 * a key such as PLAYON into pictures, a button state and two play flags. The fixture owns the
 * canvas, the skin name and the flags. The board reaches them through a pointer, callbacks and the
 * flags passed with the call, so a test changes a member and sees the effect at the next
 * BuildButton. The last test reads the hot spot tables and needs no board.
 */
#include "art/art.h"
#include "art/hotspots.h"
#include "art/sprites.h"

#include <gtest/gtest.h>

namespace vyro::art {
namespace {

class Sprites : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas_ = QImage(562, 410, QImage::Format_RGB32);
    canvas_.fill(QColor(1, 2, 3));
  }
  // The board keeps the address of canvas_ and callbacks that capture this, so it must not outlive
  // the fixture.
  SpriteBoard board() {
    return SpriteBoard(&canvas_, [this] { return skinPath_; }, [this] { ++refreshes_; });
  }
  // True when the picture `pic` shows at `at` (its non-key pixels) on the canvas.
  bool shows(int pic, QPoint at) const {
    // Pixel (1, 1) gives the sprite's key colour. Pixels of that colour are skipped, because there
    // the canvas keeps what it had.
    const QImage& s = SpritePicture(pic);
    const QRgb key = s.pixel(1, 1);
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x)
        if (s.pixel(x, y) != key && canvas_.pixel(at.x() + x, at.y() + y) != s.pixel(x, y)) return false;
    return true;
  }
  bool untouched() const {
    for (int y = 0; y < canvas_.height(); ++y)
      for (int x = 0; x < canvas_.width(); ++x)
        if (canvas_.pixel(x, y) != qRgb(1, 2, 3)) return false;
    return true;
  }
  // The program's flags as the painter gets them: read (font size, mini mode) and set (the play
  // flags).
  ButtonFlags flags() { return {smallFonts_, miniMode_, previewPlaying_, cdPlaying_}; }
  // Small fonts go with the 562 by 410 canvas from SetUp; places such as (70, 350) in the tests
  // below hold only for that size.
  bool smallFonts_ = true, miniMode_ = false, previewPlaying_ = false, cdPlaying_ = false;
  QImage canvas_;
  // The tests need a skin other than Def, on which MIN and MINI paint nothing.
  std::string skinPath_ = "Zorph";
  int refreshes_ = 0;
};

TEST_F(Sprites, KeyColourPixelsLeaveTheSkinAndOthersReplaceIt) {
  QImage sprite(4, 3, QImage::Format_RGB32);
  sprite.fill(qRgb(255, 0, 255));
  sprite.setPixel(2, 2, qRgb(10, 20, 30));
  QImage target(6, 6, QImage::Format_RGB32);
  target.fill(qRgb(7, 7, 7));
  // Sprite pixel (2, 2) lands on target (3, 3). The key-coloured sprite pixel (1, 1) lands on (2,
  // 2), which must stay 7, 7, 7.
  DrawKeyed(target, QPoint(1, 1), sprite);
  EXPECT_EQ(target.pixel(3, 3), qRgb(10, 20, 30));
  EXPECT_EQ(target.pixel(1, 1), qRgb(7, 7, 7));
  EXPECT_EQ(target.pixel(2, 2), qRgb(7, 7, 7));
  // A sprite that is all key colour changes nothing; one off the edge is clipped.
  QImage all(5, 5, QImage::Format_RGB32);
  all.fill(qRgb(0, 255, 0));
  QImage before = target;
  DrawKeyed(target, QPoint(0, 0), all);
  DrawKeyed(target, QPoint(5, 5), sprite);
  EXPECT_EQ(target, before);
}

TEST_F(Sprites, EveryKeyPaintsItsPictureAtItsSmallAndLargeFontPlace) {
  struct Row {
    const char* key;
    int pic;
    QPoint small, large;
  };
  // The large places are a table of their own, not the small ones scaled: the large canvas is
  // about 1.25 times as wide, which would put VOLUME's 30 at 37.5, yet it belongs at 42.
  const Row rows[] = {{"VOLUME", 5, {30, 338}, {42, 429}},   {"FFOFF", 7, {250, 370}, {315, 465}},
                      {"RROFF", 9, {158, 370}, {215, 465}},  {"FOFF", 11, {220, 370}, {280, 465}},
                      {"ROFF", 13, {188, 370}, {250, 465}},  {"025", 14, {300, 370}, {378, 465}},
                      {"MAG", 15, {402, 370}, {500, 463}},   {"PLAYALL", 16, {444, 370}, {560, 463}},
                      {"MIN", 18, {425, 0}, {538, 1}},       {"MINI", 19, {500, 375}, {635, 470}}};
  for (bool small : {true, false}) {
    smallFonts_ = small;
    canvas_ = QImage(small ? 562 : 703, small ? 410 : 513, QImage::Format_RGB32);
    canvas_.fill(QColor(1, 2, 3));
    SpriteBoard b = board();
    for (const Row& r : rows) {
      b.BuildButton(r.key, flags());
      // Checked before the next row is painted, because neighbours can overlap: MAG is 50 wide
      // from x 402 and so reaches 451, while PLAYALL starts at 444.
      EXPECT_TRUE(shows(r.pic, small ? r.small : r.large)) << r.key << " small=" << small;
    }
  }
}

TEST_F(Sprites, PlayAndPauseKeepTheirState) {
  SpriteBoard b = board();
  // Spaces around the key and its letter case do not matter.
  b.BuildButton("  playon ", flags());
  EXPECT_EQ(b.ButtonState, "PLAYING");
  EXPECT_TRUE(shows(2, {70, 350}));
  EXPECT_TRUE(shows(3, {126, 355}));
  EXPECT_TRUE(previewPlaying_);  // PauseOff runs last
  EXPECT_TRUE(cdPlaying_);
  // While playing, PLAYON paints nothing and touches no flag.
  canvas_.fill(QColor(1, 2, 3));
  // Cleared by hand so that a PLAYON that wrongly ran again would show by setting it back to true.
  previewPlaying_ = false;
  b.BuildButton("PLAYON", flags());
  EXPECT_TRUE(untouched());
  EXPECT_FALSE(previewPlaying_);
  // PAUSEON repaints every time.
  b.BuildButton("PAUSEON", flags());
  EXPECT_EQ(b.ButtonState, "PAUSED");
  EXPECT_TRUE(shows(4, {126, 355}));
  EXPECT_TRUE(shows(1, {70, 350}));
  EXPECT_FALSE(previewPlaying_);
  EXPECT_FALSE(cdPlaying_);
  canvas_.fill(QColor(1, 2, 3));
  b.BuildButton("PAUSEON", flags());
  EXPECT_TRUE(shows(4, {126, 355}));
}

// The play button released (a clip's end) leaves the playing state: the next PLAYON lights play
// again and marks the preview as playing.
TEST_F(Sprites, PlayOffLeavesThePlayingStateForTheNextPlay) {
  SpriteBoard b = board();
  b.BuildButton("PLAYON", flags());
  b.BuildButton("PLAYOFF", flags());
  EXPECT_TRUE(shows(1, {70, 350}));
  EXPECT_FALSE(previewPlaying_);
  EXPECT_EQ(b.ButtonState, "");
  canvas_.fill(QColor(1, 2, 3));
  b.BuildButton("PLAYON", flags());
  EXPECT_TRUE(shows(2, {70, 350}));
  EXPECT_TRUE(previewPlaying_);
  EXPECT_EQ(b.ButtonState, "PLAYING");
  // Released while paused, the buttons stay paused.
  b.BuildButton("PAUSEON", flags());
  b.BuildButton("PLAYOFF", flags());
  EXPECT_EQ(b.ButtonState, "PAUSED");
}

TEST_F(Sprites, StepKeysLightPauseButLeavePlay) {
  SpriteBoard b = board();
  for (const char* key : {"FFON", "RRON", "FON", "RON"}) {
    canvas_.fill(QColor(1, 2, 3));
    // Forced back to PLAYING for each key, since the key before it left PAUSED and would hide a
    // missing change of state.
    b.ButtonState = "PLAYING";
    b.BuildButton(key, flags());
    EXPECT_EQ(b.ButtonState, "PAUSED") << key;
    EXPECT_TRUE(shows(4, {126, 355})) << key;
    // Play's unlit picture must be absent from the freshly filled canvas: a step key does not
    // repaint play, unlike PAUSEON.
    EXPECT_FALSE(shows(1, {70, 350})) << key;
  }
}

TEST_F(Sprites, RebuildPaintsFromTheState) {
  SpriteBoard b = board();
  // With an empty state both buttons are painted unlit. The state stays empty although the preview
  // flag is set, as it is by PLAYON.
  b.BuildButton("REBUILD", flags());
  EXPECT_TRUE(shows(1, {70, 350}));
  EXPECT_TRUE(shows(3, {126, 355}));
  EXPECT_TRUE(previewPlaying_);
  EXPECT_EQ(b.ButtonState, "");
  b.ButtonState = "PAUSED";
  b.BuildButton("REBUILD", flags());
  EXPECT_TRUE(shows(4, {126, 355}));
  EXPECT_TRUE(shows(1, {70, 350}));
  EXPECT_EQ(b.ButtonState, "PAUSED");
}

TEST_F(Sprites, NothingInMiniModeNorForUnknownKeysNorCornerOnDef) {
  SpriteBoard b = board();
  miniMode_ = true;
  b.BuildButton("PLAYON", flags());
  b.BuildButton("PLAYALLB", flags());
  EXPECT_TRUE(untouched());
  // Mini mode stops the call before it changes the state or PlayAllLit, not just before it paints.
  EXPECT_EQ(b.ButtonState, "");
  EXPECT_FALSE(b.PlayAllLit);
  miniMode_ = false;
  // PAUSED is a value of ButtonState, not a key, so it paints nothing.
  for (const char* key : {"CLOSE", "PAUSED", ""}) b.BuildButton(key, flags());
  EXPECT_TRUE(untouched());
  skinPath_ = "Def";
  b.BuildButton("MIN", flags());
  b.BuildButton("MINI", flags());
  EXPECT_TRUE(untouched());
  skinPath_ = "def";  // the comparison is exact
  b.BuildButton("MIN", flags());
  EXPECT_TRUE(shows(18, {425, 0}));
}

TEST_F(Sprites, PlayAllLitIsSetByTheLitKeyOnly) {
  SpriteBoard b = board();
  b.BuildButton("PLAYALL", flags());
  EXPECT_FALSE(b.PlayAllLit);
  b.BuildButton("playallb", flags());
  EXPECT_TRUE(b.PlayAllLit);
  EXPECT_TRUE(shows(17, {444, 370}));
  b.BuildButton("PLAYALL", flags());
  EXPECT_TRUE(b.PlayAllLit);  // clearing it is the caller's step
}

TEST(HotSpots, LayoutsParkWhatTheOtherModeUses) {
  // Looks a place up by name and returns a default one when the name is absent, so a renamed hot
  // spot fails on its values.
  auto full = [](std::string_view n) {
    for (const auto& p : FullLayout)
      if (p.name == n) return p;
    return HotSpotPlace{};
  };
  // A left of 20000 puts the spot far beyond the right edge of a face 562 or 703 pixels wide, so
  // it cannot be hit there.
  EXPECT_EQ(full("Lbl_MinMax").left, 20000);
  EXPECT_EQ(full("Lbl_SliderMiniMode").left, 20000);
  EXPECT_EQ(full("Lbl_Speed02").height, 312);
  EXPECT_EQ(full("Lbl_Speed05").height, 372);
  for (const char* side : {"Label4", "Label5", "Label6", "Label7", "Label8", "Label9"})
    EXPECT_TRUE(full(side).makeVisible) << side;
  EXPECT_EQ(MiniRow.front().name, "Lbl_PlayGraphic");
  EXPECT_EQ(MiniRow.back().left, 7100);
  EXPECT_EQ(DesignToolTip("Label16"), "Close Vyro");
  EXPECT_EQ(DesignToolTip("Lbl_MiniMode"), "");
}

}  // namespace
}  // namespace vyro::art
