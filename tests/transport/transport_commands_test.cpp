// The step family, speed guards, RealMedia end count, key table and reverse play, without a window.
#include "transport/transport_commands.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace vyro::transport {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in StepAction's own
// namespace. Moved into the unnamed namespace below, it would no longer be picked up and a failed
// plan would print as raw bytes.
void PrintTo(const StepAction& a, std::ostream* os) {
  // The enumerator's number is the index, so the names must keep the order in which Op declares
  // its values. A new operation without a name here would read past the array.
  static const char* names[] = {"SetUnitFrames", "Pause", "PumpEvents", "DrawSprite", "Seek", "SetUnitSeconds"};
  *os << names[static_cast<int>(a.op)];
  if (a.op == StepAction::Op::Seek) *os << ' ' << a.position;
  if (a.op == StepAction::Op::DrawSprite) *os << ' ' << a.sprite;
}
// Comparing two vectors of actions needs this. It looks at position and sprite even for operations
// that use neither, so an expected action must match those idle fields too.
bool operator==(const StepAction& a, const StepAction& b) {
  return a.op == b.op && a.position == b.position && a.sprite == b.sprite;
}

namespace {

using Op = StepAction::Op;
// For operations without an operand: position 0 and a value-initialised sprite, which is what a
// plan has to leave in those fields to compare equal.
StepAction A(Op op) { return {op, 0, {}}; }
StepAction Seek(double p) { return {Op::Seek, p, {}}; }
StepAction Sprite(const char* s) { return {Op::DrawSprite, 0, s}; }

// The strings are compared with their case, and the rmStep spellings differ (RmRew1Sec beside
// RMRew5Secs). cdSeconds is not a multiple of frames: 1 goes with 4, but 5 goes with 10. Backward
// steps carry the sign in both.
TEST(StepTable, SpritesHotspotsAndOtherBackEnds) {
  struct Row {
    StepMember m;
    const char *hotspot, *pressed, *released, *rm;
    int frames, cdSeconds;
  } rows[] = {
      {StepMember::Adv1, "Lbl_F1Dummy", "FON", "FOFF", "RMAdv1sec", 1, 4},
      {StepMember::Adv5, "Lbl_Adv5dummy", "FFON", "FFOFF", "RMAdv5secs", 5, 10},
      {StepMember::Rew1, "Lbl_Snglfrbackdummy", "RON", "ROFF", "RmRew1Sec", -1, -4},
      {StepMember::Rew5, "Lbl_Rew5d", "RRON", "RROFF", "RMRew5Secs", -5, -10},
  };
  for (const auto& r : rows) {
    const StepSpec& s = Spec(r.m);
    SCOPED_TRACE(s.name);
    EXPECT_STREQ(s.hotspot, r.hotspot);
    EXPECT_STREQ(s.pressed, r.pressed);
    EXPECT_STREQ(s.released, r.released);
    EXPECT_STREQ(s.rmStep, r.rm);
    EXPECT_EQ(s.frames, r.frames);
    EXPECT_EQ(s.cdSeconds, r.cdSeconds);
  }
}

TEST(StepTable, Bounds) {
  struct Case {
    StepMember m;
    double pos, dur;
    bool passes;
  } cases[] = {
      {StepMember::Adv1, 9, 11, true},   {StepMember::Adv1, 10, 11, false},
      {StepMember::Adv5, 94, 100, true}, {StepMember::Adv5, 95, 100, false},
      {StepMember::Rew1, 1.5, 100, true}, {StepMember::Rew1, 1, 100, false},
      {StepMember::Rew5, 6, 100, true},  {StepMember::Rew5, 5, 100, false},
  };
  for (const auto& c : cases) {
    // Each member has two rows, so the trace needs the position as well as the name to tell which
    // one failed.
    SCOPED_TRACE(std::string(Spec(c.m).name) + " at " + std::to_string(c.pos));
    EXPECT_EQ(StepBoundPasses(c.m, c.pos, c.dur), c.passes);
  }
}

// The last argument says whether the hot spot is held. Whole vectors are compared, so the order of
// the actions counts: the unit is set to frames first because the seek targets are frame numbers.
TEST(StepTable, MediaPlayerPlans) {
  // Advance 5 at the end: paused, nothing moves, the released sprite even during a hold.
  EXPECT_EQ(MediaStepPlan(StepMember::Adv5, 95, 100, true),
            (std::vector<StepAction>{A(Op::SetUnitFrames), A(Op::Pause), A(Op::PumpEvents), Sprite("FFOFF")}));
  // Rewind 1 at the start: no pause, so a playing clip plays on.
  EXPECT_EQ(MediaStepPlan(StepMember::Rew1, 1, 100, false),
            (std::vector<StepAction>{A(Op::SetUnitFrames), Sprite("ROFF")}));
  // Away from the start the same call also pauses, pumps events and seeks to 40 - 1 = 39 before it
  // draws the sprite.
  EXPECT_EQ(MediaStepPlan(StepMember::Rew1, 40, 100, false),
            (std::vector<StepAction>{A(Op::SetUnitFrames), A(Op::Pause), A(Op::PumpEvents), Seek(39), Sprite("ROFF")}));
  // Held: the released sprite waits for the release.
  EXPECT_EQ(MediaStepPlan(StepMember::Adv1, 40, 100, true),
            (std::vector<StepAction>{A(Op::SetUnitFrames), A(Op::Pause), Seek(41)}));
  // Rewind 5 leaves the unit on seconds.
  EXPECT_EQ(MediaStepPlan(StepMember::Rew5, 40, 100, false),
            (std::vector<StepAction>{A(Op::SetUnitFrames), A(Op::Pause), A(Op::PumpEvents), A(Op::PumpEvents),
                                     Seek(35), Sprite("RROFF"), A(Op::SetUnitSeconds), A(Op::Pause)}));
  // Unit 0 is seconds and 1 is frames. This has to agree with the plan above, whose SetUnitSeconds
  // comes after the seek to frame 35.
  EXPECT_EQ(UnitAfterStep(StepMember::Rew5), 0);
  for (StepMember m : {StepMember::Adv1, StepMember::Adv5, StepMember::Rew1}) EXPECT_EQ(UnitAfterStep(m), 1);
}

// Only the pair (true, true) holds the sprite back; either flag alone still lets it be drawn.
TEST(StepTable, PressedSpriteOncePerHold) {
  EXPECT_TRUE(DrawPressedSprite(false, false));
  EXPECT_TRUE(DrawPressedSprite(false, true));
  EXPECT_TRUE(DrawPressedSprite(true, false));
  EXPECT_FALSE(DrawPressedSprite(true, true));
}

// The flags are tried from left to right and the first one set wins, so (false, true, true, true)
// gives Adv5 although later ones are set too. With none set there is no member to run.
TEST(StepTable, Timer8RunsTheFirstHeldMember) {
  EXPECT_EQ(HeldMember(false, false, false, false), std::nullopt);
  EXPECT_EQ(HeldMember(false, true, true, true), StepMember::Adv5);
  EXPECT_EQ(HeldMember(true, true, true, true), StepMember::Adv1);
  EXPECT_EQ(HeldMember(false, false, false, true), StepMember::Rew5);
}

TEST(Speed, RatesCaptionsAndGuards) {
  EXPECT_EQ(Spec(SpeedHotspot::Quarter).rate, 0.25);
  EXPECT_STREQ(Spec(SpeedHotspot::Quarter).caption, "0.25x");
  EXPECT_STREQ(Spec(SpeedHotspot::Half).caption, "0.5x");
  EXPECT_STREQ(Spec(SpeedHotspot::Double).caption, "2.0x");
  EXPECT_STREQ(Spec(SpeedHotspot::Double).hotspot, "Lbl_Speed02");

  // The one accepted call. The refusals after it set one of the first two flags, or name an .asx
  // list, a CD track or an http address.
  EXPECT_TRUE(SpeedAllowed(false, false, "clip.avi", false, "/m/"));
  EXPECT_FALSE(SpeedAllowed(true, false, "clip.avi", false, "/m/"));
  EXPECT_FALSE(SpeedAllowed(false, true, "clip.rm", false, "/m/"));
  EXPECT_FALSE(SpeedAllowed(false, false, "list.asx", false, "/m/"));
  EXPECT_FALSE(SpeedAllowed(false, false, "Track01.cda", true, "/dev/sr0/"));
  EXPECT_FALSE(SpeedAllowed(false, false, "http://h/clip.avi", false, ""));
}

// The arguments are looping, position, the end count so far and whether this is the last row. An
// end adds one to the count, and reaching 1 advances: -1 becomes 0 and stays put, while 0 becomes
// 1, advances and is set back to 0.
TEST(RealMediaEnd, CountsEndsAndAdvancesOnTheSecondAfterAPick) {
  // After a playlist pick (-1) the first end does not advance.
  RmEnd first = RealMediaEnd(false, 0, -1, false);
  EXPECT_TRUE(first.clearViewFlag);
  EXPECT_FALSE(first.advance);
  EXPECT_EQ(first.endCount, 0);
  // The function keeps no state of its own: the caller has to hand the returned count back in, or
  // the second end would look like the first.
  RmEnd second = RealMediaEnd(false, 0, first.endCount, false);
  EXPECT_TRUE(second.advance);
  EXPECT_EQ(second.endCount, 0);
  // After a load (0) the first end advances.
  EXPECT_TRUE(RealMediaEnd(false, 0, 0, false).advance);
  // The last row only counts.
  RmEnd last = RealMediaEnd(false, 0, 1, true);
  // Without an advance nothing sets the count back, so it goes from 1 to 2 and would keep growing
  // with each further end.
  EXPECT_FALSE(last.advance);
  EXPECT_EQ(last.endCount, 2);
  // Looping: nothing at all. A position not at 0: only the view flag.
  RmEnd looping = RealMediaEnd(true, 0, 0, false);
  EXPECT_FALSE(looping.clearViewFlag);
  EXPECT_EQ(looping.endCount, 0);
  // The same call at position 0 advances, so an end counts only when the position is back at 0.
  RmEnd midway = RealMediaEnd(false, 1200, 0, false);
  EXPECT_TRUE(midway.clearViewFlag);
  EXPECT_EQ(midway.endCount, 0);
  EXPECT_FALSE(midway.advance);
  // A long-looping last row stops counting instead of overflowing.
  EXPECT_EQ(RealMediaEnd(false, 0, std::numeric_limits<int16_t>::max(), true).endCount,
            std::numeric_limits<int16_t>::max());
}

TEST(Viewer, TitlesToLookFor) {
  EXPECT_EQ(ViewerWindowTitles("/m/clip.mov"),
            (std::vector<std::string>{"clip.mov - VyroPlayer Vyro", "clip - VyroPlayer Vyro"}));
  // A name without an extension gives one title, not the same title twice.
  EXPECT_EQ(ViewerWindowTitles("ab"), (std::vector<std::string>{"ab - VyroPlayer Vyro"}));
}

// The name becomes part of the generated test's name, so each must be unique and made of letters,
// digits or underscores. An empty code means the key has no entry in the table.
struct KeyCase {
  const char* name;
  int qtKey;
  Qt::KeyboardModifiers mods;
  std::optional<int> code;
};

class KeyCodes : public ::testing::TestWithParam<KeyCase> {};

// Qt's own values would collide with the table: Qt::Key_Comma is 44, the code used here for Print,
// so an unmapped comma would step back one frame instead of five.
TEST_P(KeyCodes, MapThroughTheTableNeverQtsOwnValue) {
  const auto& c = GetParam();
  EXPECT_EQ(KeyUpCode(c.qtKey, c.mods), c.code);
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
// This modifier is what separates the keypad from the main keys: Key_4 gives 100 with it and 52
// without.
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

// Shift can change the key Qt reports, so Comma and Less both have to give 188, and Tab and
// Backtab both 9. The lambda at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyCodes,
    ::testing::Values(KeyCase{"Comma", Qt::Key_Comma, kNone, 188}, KeyCase{"ShiftComma", Qt::Key_Less, kShift, 188},
                      KeyCase{"FullStop", Qt::Key_Period, kNone, 190},
                      KeyCase{"ShiftFullStop", Qt::Key_Greater, kShift, 190},
                      KeyCase{"Print", Qt::Key_Print, kNone, 44}, KeyCase{"Delete", Qt::Key_Delete, kNone, 46},
                      KeyCase{"P", Qt::Key_P, kNone, 80}, KeyCase{"ShiftP", Qt::Key_P, kShift, 80},
                      KeyCase{"Space", Qt::Key_Space, kNone, 32}, KeyCase{"Tab", Qt::Key_Tab, kNone, 9},
                      KeyCase{"ShiftTab", Qt::Key_Backtab, kShift, 9}, KeyCase{"Shift", Qt::Key_Shift, kShift, 16},
                      KeyCase{"Ctrl", Qt::Key_Control, kNone, 17}, KeyCase{"F1", Qt::Key_F1, kNone, 112},
                      KeyCase{"F7", Qt::Key_F7, kNone, 118}, KeyCase{"Up", Qt::Key_Up, kNone, 38},
                      KeyCase{"Pad4", Qt::Key_4, kPad, 100}, KeyCase{"Pad9", Qt::Key_9, kPad, 105},
                      KeyCase{"PadMinus", Qt::Key_Minus, kPad, 109}, KeyCase{"PadPoint", Qt::Key_Period, kPad, 110},
                      KeyCase{"Digit4", Qt::Key_4, kNone, 52}, KeyCase{"Minus", Qt::Key_Minus, kNone, 189},
                      // Num Lock off: the keypad's arrows are the arrows.
                      KeyCase{"PadLeft", Qt::Key_Left, kPad, 37},
                      KeyCase{"Unmapped", Qt::Key_Launch0, kNone, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(KeyTable, GuardsInTheirOrder) {
  KeyContext ready;
  // These contexts are filled by position: starting up, empty collection, row selected, viewer
  // entry. Reordering the fields of KeyContext would change what each one means without a compile
  // error.
  KeyContext starting{true, false, true, false};
  KeyContext empty{false, true, false, false};
  KeyContext noRow{false, false, false, false};
  KeyContext viewer{false, false, true, true};
  // The start-up guard comes before the command lookup: Space would otherwise toggle play.
  EXPECT_EQ(KeyCommandFor(32, starting), KeyCommand::Nothing);
  EXPECT_EQ(KeyCommandFor(9, empty), KeyCommand::Nothing);
  // An empty collection opens Add Media for any other key, Shift and Ctrl included.
  EXPECT_EQ(KeyCommandFor(*KeyUpCode(Qt::Key_Shift, kShift), empty), KeyCommand::AddMedia);
  EXPECT_EQ(KeyCommandFor(17, empty), KeyCommand::AddMedia);
  EXPECT_EQ(KeyCommandFor(32, noRow), KeyCommand::Nothing);
  EXPECT_EQ(KeyCommandFor(32, viewer), KeyCommand::Nothing);
  // Ctrl has no command of its own; it acts only through the empty-collection rule above.
  EXPECT_EQ(KeyCommandFor(17, ready), KeyCommand::Nothing);
  EXPECT_EQ(KeyCommandFor(65, ready), KeyCommand::Nothing);
}

// Each letter code except 76 has a partner 32 higher with the same command, such as 68 and 100.
// Some partners are also codes of other keys: 100 is keypad 4 and 112 is F1, so F1 toggles play
// just as P does.
TEST(KeyTable, CodesToCommands) {
  KeyContext ready;
  struct Case {
    int code;
    KeyCommand cmd;
  } cases[] = {
      {32, KeyCommand::PausePlayToggle}, {80, KeyCommand::PausePlayToggle}, {112, KeyCommand::PausePlayToggle},
      {44, KeyCommand::Rew1},            {46, KeyCommand::Adv1},            {68, KeyCommand::DoubleSpeed},
      {100, KeyCommand::DoubleSpeed},    {69, KeyCommand::GoToEnd},         {101, KeyCommand::GoToEnd},
      {72, KeyCommand::HalfSpeed},       {104, KeyCommand::HalfSpeed},      {73, KeyCommand::GoToMiddle},
      {105, KeyCommand::GoToMiddle},     {76, KeyCommand::ToggleRemote},    {77, KeyCommand::Mute},
      {109, KeyCommand::Mute},           {78, KeyCommand::NormalSpeed},     {110, KeyCommand::NormalSpeed},
      {81, KeyCommand::QuarterSpeed},    {113, KeyCommand::QuarterSpeed},   {83, KeyCommand::Restart},
      {115, KeyCommand::Restart},        {84, KeyCommand::NextEntry},       {116, KeyCommand::NextEntry},
      {86, KeyCommand::PreviousEntry},   {118, KeyCommand::PreviousEntry},  {188, KeyCommand::Rew5},
      {190, KeyCommand::Adv5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(KeyCommandFor(c.code, ready), c.cmd);
  }
  // Qt's comma and full stop are not Print and Delete.
  EXPECT_EQ(KeyCommandFor(*KeyUpCode(Qt::Key_Comma, kNone), ready), KeyCommand::Rew5);
  EXPECT_EQ(KeyCommandFor(*KeyUpCode(Qt::Key_Greater, kShift), ready), KeyCommand::Adv5);

  // The end is the last position before the length, 250 - 1 = 249, and the middle is 250 / 2 =
  // 125. Commands that are not jumps give no target.
  EXPECT_EQ(JumpTarget(KeyCommand::GoToEnd, 250), 249);
  EXPECT_EQ(JumpTarget(KeyCommand::GoToMiddle, 250), 125);
  EXPECT_EQ(JumpTarget(KeyCommand::Restart, 250), 0);
  EXPECT_EQ(JumpTarget(KeyCommand::Mute, 250), std::nullopt);
}

TEST(KeyRouting, APlaylistKeyReachesTheTableOnce) {
  KeyRouteContext ctx;
  using R = std::vector<KeyRoute>;
  // The arguments are the source, the key code, the shift state and the context. Expected routes
  // are in the order they run.
  EXPECT_EQ(RouteKeyUp(KeySource::Playlist, 32, 0, ctx), R{KeyRoute::Table});
  // With Ctrl (2) the ordinary table runs first; with Alt (4), in the next check, the alternative
  // one does. The parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(RouteKeyUp(KeySource::Playlist, 80, 2, ctx), (R{KeyRoute::Table, KeyRoute::AltTable}));
  EXPECT_EQ(RouteKeyUp(KeySource::Playlist, 78, 4, ctx), (R{KeyRoute::AltTable, KeyRoute::Table}));
  EXPECT_EQ(RouteKeyUp(KeySource::Playlist, 40, 0, ctx), (R{KeyRoute::Table, KeyRoute::PreviewSelected}));
  // The same key and Alt state from the main window reaches the alternative table alone, without
  // the playlist's second route.
  EXPECT_EQ(RouteKeyUp(KeySource::MainWindow, 78, 4, ctx), R{KeyRoute::AltTable});
  // Code 79 opens the collection only while the first context flag is set; otherwise it goes to
  // the table like other keys.
  EXPECT_EQ(RouteKeyUp(KeySource::MainWindow, 79, 0, KeyRouteContext{true, false}), R{KeyRoute::OpenCollection});
  EXPECT_EQ(RouteKeyUp(KeySource::MainWindow, 79, 0, ctx), R{KeyRoute::Table});
  // The second context flag silences the remote entirely: no route at all, even for Space.
  EXPECT_EQ(RouteKeyUp(KeySource::Remote, 32, 0, KeyRouteContext{false, true}), R{});
  EXPECT_EQ(RouteKeyUp(KeySource::Remote, 38, 0, ctx), R{KeyRoute::PreviousClip});
  EXPECT_EQ(RouteKeyUp(KeySource::Remote, 40, 0, ctx), R{KeyRoute::NextClip});
  EXPECT_EQ(RouteKeyUp(KeySource::Remote, 78, 4, ctx), R{KeyRoute::AltTable});
  // The state is a sum of bits: Shift 1, Ctrl 2, Alt 4. Shift with Ctrl makes 3, and the keypad
  // modifier adds nothing.
  EXPECT_EQ(ShiftState(Qt::ShiftModifier | Qt::ControlModifier), 3);
  EXPECT_EQ(ShiftState(Qt::AltModifier | Qt::KeypadModifier), 4);
}

// Rates are compared for equality, which works because 0.5 and 0.25 are exact in binary. A rate
// off by 0.0000001 falls back to 100 ms, the interval that 1.0 and 2.0 also get.
TEST(Reverse, IntervalsByExactRate) {
  EXPECT_EQ(ReverseIntervalMs(1.0), 100);
  EXPECT_EQ(ReverseIntervalMs(0.5), 120);
  EXPECT_EQ(ReverseIntervalMs(0.25), 240);
  EXPECT_EQ(ReverseIntervalMs(2.0), 100);
  EXPECT_EQ(ReverseIntervalMs(0.5000001), 100);
  EXPECT_EQ(ReverseIntervalMs(0.2500001), 100);
}

TEST(Reverse, WhoRunsBackwards) {
  EXPECT_TRUE(ReleaseStartsReverse("/m/clip.avi", 1));
  EXPECT_TRUE(ReleaseStartsReverse("/m/clip.mpeg", 1));
  EXPECT_TRUE(ReleaseStartsReverse("/m/CLIP.MPG", 1));
  // The shift state must be exactly 1. Shift with Ctrl (3) or with Alt (5) contains the Shift bit
  // but does not start reverse play.
  EXPECT_FALSE(ReleaseStartsReverse("/m/clip.avi", 0));
  EXPECT_FALSE(ReleaseStartsReverse("/m/clip.avi", 3));
  EXPECT_FALSE(ReleaseStartsReverse("/m/clip.avi", 5));
  for (const char* name : {"a.mp3", "a.wav", "a.ra", "a.rm", "a.qt4", "a.mov"})
    EXPECT_FALSE(ReleaseStartsReverse(name, 1)) << name;

  EXPECT_FALSE(ReverseRefused(false, false, "/m/clip.avi"));
  EXPECT_TRUE(ReverseRefused(true, false, "Track01.cda"));
  EXPECT_TRUE(ReverseRefused(false, true, "/m/clip.rm"));
  // An unknown answer counts as a refusal; only a definite false lets the clip run backwards.
  EXPECT_TRUE(ReverseRefused(false, std::nullopt, "/m/clip.avi"));
  EXPECT_TRUE(ReverseRefused(false, false, "http://h/clip.avi"));
}

// A tick moves back one position, 10 to 9. At 0 it goes to the length, 250, rather than to -1, and
// that tick does not ask for the pause in frames.
TEST(Reverse, TicksStepBackAndWrapAtTheStart) {
  ReverseTick t = ReverseTickStep(10, 250);
  EXPECT_TRUE(t.pauseInFrames);
  EXPECT_EQ(t.newPosition, 9);
  ReverseTick wrap = ReverseTickStep(0, 250);
  EXPECT_FALSE(wrap.pauseInFrames);
  EXPECT_EQ(wrap.newPosition, 250);
}

}  // namespace
}  // namespace vyro::transport
