// The remote's decisions without a window: where each command goes, what a key does, the volume
// steps and the sound-level animation's table.
#include "remote/remote_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace vyro::remote {
namespace {

// Checks the remote's decision functions as plain calls: each takes a state, a key or a number and
// returns an answer, so no window, player or mixer is needed. The small builders up to the routing
// table each return a fresh Situation with just the fields that matter for one scene, and the rest
// stays at the struct's defaults. The tests then walk tables of inputs and expected answers, and
// streamed labels tell which row failed. No state is shared between tests, so they can run in any
// order.
Situation Main(const std::string& kind = "MPG") {
  Situation s;
  s.kind = kind;
  return s;
}
Situation Empty() {
  Situation s;
  s.collectionEmpty = true;
  return s;
}
// Sets the active flag and the window's visibility together, so rows built from it do not tell
// which of the two a command looks at. With `empty` true it also meets the empty-collection guard,
// which is how the table pins down whether the guard or the show is asked first.
Situation RealShow(bool empty = false) {
  Situation s = Main();
  s.realShowActive = true;
  s.showRMVisible = true;
  s.mainVisible = false;
  s.collectionEmpty = empty;
  return s;
}
// The cover window stays visible when `playerVisible` is false; only its player is hidden. The
// half-rate rows depend on that difference: Target::Cover with the player shown, Target::Nothing
// without it.
Situation Cover(const std::string& kind = "MPG", bool playerVisible = true) {
  Situation s = Main(kind);
  s.mainVisible = false;
  s.coverVisible = true;
  s.coverPlayerVisible = playerVisible;
  return s;
}
Situation Rm() {
  Situation s = Main("RM");
  s.isTrueRM = true;
  return s;
}
// One argument drives both cover flags, so a stream here never has a cover window with a hidden
// player. The main window is set separately because the rate rows need it visible with and without
// the cover player.
Situation Stream(bool mainVisible, bool coverPlayer) {
  Situation s = Main("ASF");
  s.isStream = true;
  s.mainVisible = mainVisible;
  s.coverVisible = coverPlayer;
  s.coverPlayerVisible = coverPlayer;
  return s;
}

struct RouteCase {
  const char* what;
  Command command;
  Situation situation;
  Target expected;
};

// Order is tested by situations that satisfy two conditions at once. An active RealMedia show on
// an empty collection gives RealShow for Pause and Adv5 but Guard for Adv1, Rew1 and Rew5, so
// reordering the checks inside RouteFor breaks a row here.
TEST(RemoteRouting, EachCommandGoesToThePlayerItsOrderFindsFirst) {
  // Same kind as the plain CD row, differing only in `earlyStartup`: Pause then falls through to
  // the main window instead of the CD.
  Situation cdEarly = Main("CDA");
  cdEarly.earlyStartup = true;
  // Both a CD and a cover show, to expose the order between them: Play must pick the CD, while
  // Rew5 must pick the cover.
  Situation cdCover = Cover("CDA");
  const std::vector<RouteCase> cases = {
      // Play: the guard, then the RealMedia show, the CD, the cover show, the main window.
      {"play, empty", Command::Play, Empty(), Target::Guard},
      {"play, RealMedia show", Command::Play, RealShow(), Target::RealShow},
      {"play, CD before cover", Command::Play, cdCover, Target::CD},
      {"play, cover", Command::Play, Cover(), Target::Cover},
      {"play, main", Command::Play, Main(), Target::Main},
      {"play, RealMedia entry on the main window", Command::Play, Rm(), Target::Main},
      // Pause: the RealMedia show before the guard; CD only after the start-up.
      {"pause, RealMedia show on an empty collection", Command::Pause, RealShow(true), Target::RealShow},
      {"pause, empty", Command::Pause, Empty(), Target::Guard},
      {"pause, CD", Command::Pause, Main("CDA"), Target::CD},
      {"pause, CD during start-up", Command::Pause, cdEarly, Target::Main},
      {"pause, cover", Command::Pause, Cover(), Target::Cover},
      // Steps: the guard first, except Adv5, which asks for the RealMedia show before it.
      {"adv1, RealMedia show on an empty collection", Command::Adv1, RealShow(true), Target::Guard},
      {"adv5, RealMedia show on an empty collection", Command::Adv5, RealShow(true), Target::RealShow},
      {"rew1, RealMedia show on an empty collection", Command::Rew1, RealShow(true), Target::Guard},
      {"rew5, RealMedia show on an empty collection", Command::Rew5, RealShow(true), Target::Guard},
      {"adv1, RealMedia show", Command::Adv1, RealShow(), Target::RealShow},
      {"rew5, cover before CD", Command::Rew5, cdCover, Target::Cover},
      {"adv1, CD", Command::Adv1, Main("CDA"), Target::CD},
      {"rew1, RealMedia entry", Command::Rew1, Rm(), Target::MainRM},
      {"adv5, main", Command::Adv5, Main(), Target::Main},
      // Rates.
      {"quarter, RealMedia show", Command::Rate025, RealShow(), Target::Nothing},
      {"quarter, empty", Command::Rate025, Empty(), Target::Guard},
      {"double, CD on the main window", Command::Rate20, Main("CDA"), Target::Nothing},
      {"double, main", Command::Rate20, Main(), Target::Main},
      {"quarter, stream", Command::Rate025, Stream(true, true), Target::Nothing},
      {"double, stream", Command::Rate20, Stream(true, true), Target::Nothing},
      {"half, stream with the cover player visible", Command::Rate50, Stream(true, true), Target::Cover},
      {"half, stream without the cover player", Command::Rate50, Stream(true, false), Target::Nothing},
      {"quarter, main window hidden", Command::Rate025, Cover(), Target::Cover},
      {"half, main hidden, cover player hidden", Command::Rate50, Cover("MPG", false), Target::Nothing},
      {"half, main hidden, cover player shown", Command::Rate50, Cover(), Target::Cover},
      // Mute.
      {"mute, empty", Command::Mute, Empty(), Target::Nothing},
      {"mute, RealMedia show", Command::Mute, RealShow(), Target::RealShow},
      {"mute, cover", Command::Mute, Cover(), Target::Cover},
      {"mute, main", Command::Mute, Main(), Target::Main},
      // Next and previous: the RealMedia window's visibility, the guard, the cover, the main window.
      {"next, RealMedia window on an empty collection", Command::Next, RealShow(true), Target::RealShow},
      {"previous, empty", Command::Previous, Empty(), Target::Guard},
      {"next, cover", Command::Next, Cover(), Target::Cover},
      {"previous, main", Command::Previous, Main(), Target::Main},
  };
  // EXPECT_EQ does not stop the test, so one run reports every wrong row by its `what` text.
  for (const RouteCase& c : cases) EXPECT_EQ(RouteFor(c.command, c.situation), c.expected) << c.what;
}

// The rows fit a strict rule at both ends: position plus step must lie above 0 and below the
// duration. With a duration of 100, a step of 5 from 94 lands on 99 and is allowed, but from 95 it
// lands on 100 and is refused; a step of -1 from 1.5 is allowed, from 1 it would reach 0 and is
// refused.
TEST(RemoteRouting, StepBoundsLeaveThePositionInsideTheClip) {
  struct Case {
    int step;
    double duration, position;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {1, 100, 98, true},  {1, 100, 99, false},  {1, 100, 99.5, false}, {5, 100, 94, true},
      {5, 100, 95, false}, {-1, 100, 1.5, true}, {-1, 100, 1, false},   {-5, 100, 5.5, true},
      {-5, 100, 5, false}, {-1, 100, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepAllowed(c.step, c.duration, c.position), c.allowed)
        << c.step << " from " << c.position << " of " << c.duration;
}

// Precedence matters more than the single mappings. A RealMedia show wins over everything, even
// Esc with a show window up; arrows keep their meaning under any modifier tried here; and Alt
// counts only when it is the whole shift state, so Alt with Shift is an ordinary key command.
TEST(RemoteKeys, ArrowsMoveShiftStateFourIsAltAndARealMediaShowIgnoresAll) {
  struct Case {
    int key, shift;
    bool realShow;
    KeyAction expected;
    // Defaults to false so that rows without a show window can leave it out.
    bool showWindowUp = false;
  };
  const std::vector<Case> cases = {
      {kKeyUp, 0, false, KeyAction::Previous},     {kKeyDown, 0, false, KeyAction::Next},
      {kKeyUp, kAltMask, false, KeyAction::Previous}, {kKeyDown, kShiftMask | kCtrlMask, false, KeyAction::Next},
      {'P', kAltMask, false, KeyAction::AltCommand},  {'P', kAltMask | kShiftMask, false, KeyAction::KeyCommand},
      {'P', kShiftMask, false, KeyAction::KeyCommand}, {'P', 0, false, KeyAction::KeyCommand},
      {kKeyUp, 0, true, KeyAction::Ignore},           {'P', kAltMask, true, KeyAction::Ignore},
      // Esc ends the show on the show window; with no show window it is the main window's key.
      {kKeyEscape, 0, false, KeyAction::ShowKey, true}, {kKeyEscape, kShiftMask, false, KeyAction::ShowKey, true},
      {kKeyEscape, 0, false, KeyAction::KeyCommand},    {kKeyEscape, 0, true, KeyAction::Ignore, true},
      {'P', 0, false, KeyAction::KeyCommand, true},     {kKeyDown, 0, false, KeyAction::Next, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyActionFor(c.key, c.shift, c.realShow, c.showWindowUp), c.expected)
        << c.key << "/" << c.shift << (c.showWindowUp ? " over a show" : "");
}

// Stop and Nothing are separate answers: with the main window visible, a release that does not
// qualify stops reverse play, but with it hidden the release leaves reverse play as it is. Shift
// must be the only modifier, so Shift with Ctrl gives Stop.
TEST(RemoteKeys, ReleaseOverPlayStartsReverseOnlyForLocalVideoWithShiftAlone) {
  struct Case {
    bool mainVisible;
    const char* kind;
    int shift;
    ReverseAction expected;
  };
  const std::vector<Case> cases = {
      {true, "AVI", kShiftMask, ReverseAction::Start}, {true, "MPG", kShiftMask, ReverseAction::Start},
      {true, "MPE", kShiftMask, ReverseAction::Start}, {true, "AVI", 0, ReverseAction::Stop},
      {true, "AVI", kShiftMask | kCtrlMask, ReverseAction::Stop}, {true, "MP3", kShiftMask, ReverseAction::Stop},
      {false, "AVI", kShiftMask, ReverseAction::Nothing},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReverseOnRelease(c.mainVisible, c.kind, c.shift), c.expected) << c.kind << "/" << c.shift;
}

TEST(RemoteVolume, DownHalvesToTheMinimumAndUpDoublesFromHalfTheMaximum) {
  std::vector<int32_t> down;
  // Each result is fed back as the next input, and the list's size ends the loop. The starting
  // 65535 is not recorded: the first entry is 32768, from 32767.5 rounded to even. The last
  // halving, 0.5, rounds to 0, so repeated presses do reach the minimum.
  for (int32_t v = 65535; down.size() < 19;) down.push_back(v = VolumeDown(v, 0));
  const std::vector<int32_t> expectedDown = {32768, 16384, 8192, 4096, 2048, 1024, 512, 256, 128, 64,
                                             32,    16,    8,    4,    2,    1,    0,   0,   0};
  EXPECT_EQ(down, expectedDown);
  EXPECT_EQ(VolumeDown(3, 0), 2);     // 1.5 rounds to the even 2
  EXPECT_EQ(VolumeDown(10, 5), 5);    // not above the minimum: the minimum
  EXPECT_EQ(VolumeDown(12, 5), 6);

  std::vector<int32_t> up;
  // From 0, doubling alone would never leave 0, so the first step jumps to half the maximum, cut
  // down to 32767. Doubling gives 65534, and the next doubling is capped at 65535.
  for (int32_t v = 0; up.size() < 6;) up.push_back(v = VolumeUp(v, 65535));
  EXPECT_EQ(up, (std::vector<int32_t>{32767, 65534, 65535, 65535, 65535, 65535}));
  EXPECT_EQ(VolumeUp(65535, 65535), 65535);  // the first Up after load sets the maximum
  // A level below zero is treated like silence and also goes to half the maximum.
  EXPECT_EQ(VolumeUp(-40, 100), 50);
}

// Levels just inside and just outside the rows are paired: 10900 still belongs to a row, 10950
// falls in the gap before 11000 and gets the fallback of speed 10, count 10, picture 4. The sign
// is ignored, so -25000 gives the same plan as 25000.
TEST(RemoteAnimationTable, LevelsAtTheRowEdges) {
  struct Case {
    int32_t level;
    int speed, count, picture;
  };
  // Count here is after doubling; picture 0 means the row keeps the picture (mode 2 only).
  const std::vector<Case> cases = {
      {999, 0, 0, 4},       {1000, 10, 10, 4},    {10000, 2, 4, 3},     {10900, 2, 4, 3},
      {10950, 10, 10, 4},   {11000, 4, 30, 3},    {12000, 4, 30, 3},    {12050, 10, 10, 4},
      {12100, 4, 12, 1},    {21000, 20, 20, 1},   {21899, 20, 20, 1},   {21900, 20, 100, 6},
      {22900, 20, 100, 6},  {25000, 25, 110, 3},  {26000, 25, 110, 3},  {26500, 10, 10, 4},
      {27000, 10, 10, 4},   {27001, 30, 100, 3},  {32768, 30, 100, 3},  {-25000, 25, 110, 3},
      {19500, 10, 30, 7},   {20000, 10, 30, 7},   {20050, 10, 10, 4},   {0, 0, 0, 4},
  };
  for (const Case& c : cases) {
    // Mode 1 is given a scale of 0 and must still draw at each level, unlike mode 2, where a scale
    // of 0 draws nothing.
    const TickPlan p = PlanTick(1, c.level, 0);
    EXPECT_TRUE(p.draw) << c.level;
    EXPECT_EQ(p.speed, c.speed) << c.level;
    EXPECT_EQ(p.count, c.count) << c.level;
    EXPECT_EQ(p.picture, c.picture) << c.level;
  }
}

TEST(RemoteAnimationTable, MeterModeTwoScalesByTheInputMeterAndNeverPassesTheLastSprite) {
  // The scale is a hundredth of the input, rounded with ties to even: 327.67 becomes 328, and
  // further down 0.5 becomes 0 while 1.5 becomes 2.
  EXPECT_EQ(ScaleOf(32767), 328);
  TickPlan p = PlanTick(2, 32767, 328);
  EXPECT_TRUE(p.draw);
  // Both speeds in this test fit a sixth of level over scale: 32767 / 328 is about 99.9, giving
  // 17, and 32767 / 2 gives 2731.
  EXPECT_EQ(p.speed, 17);
  EXPECT_EQ(p.count, 14);  // fifteen sprites, no doubling
  EXPECT_EQ(p.picture, 0);
  // A scale of 0 (no input meter) draws nothing.
  EXPECT_FALSE(PlanTick(2, 32767, 0).draw);
  // A small input scale asks for far more sprites than the 201 the tables hold: 0..200 fly.
  EXPECT_EQ(ScaleOf(50), 0);
  EXPECT_EQ(ScaleOf(150), 2);
  p = PlanTick(2, 32767, 2);
  // The count is the index of the last flying sprite, so the cap is one less than the table size;
  // a higher value would index past the tables.
  EXPECT_EQ(p.count, kSpriteCount - 1);
  EXPECT_EQ(p.speed, 2731);
  // The lowest 16-bit level has a magnitude of 32768, one more than 16 signed bits can hold, and
  // must be capped like the positive peak.
  EXPECT_EQ(PlanTick(2, -32768, 1).count, kSpriteCount - 1);
}

// The second argument stands in for a random number from 0 up to but not including 1. The results
// fit the whole part of speed times that number, plus 1: 25 * 0.999 is 24.975, giving 25. Speed 0
// still gives a step of 1.
TEST(RemoteAnimationTable, NewStepsRunFromOneToSpeed) {
  EXPECT_EQ(NewStep(0, 0.99), 1);
  EXPECT_EQ(NewStep(25, 0.0), 1);
  EXPECT_EQ(NewStep(25, 0.999), 25);
  EXPECT_EQ(NewStep(10, 0.5), 6);
}

}  // namespace
}  // namespace vyro::remote
