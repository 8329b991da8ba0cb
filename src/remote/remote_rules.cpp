/*
 * Decides what the remote control does, as pure functions: each result depends on the arguments
 * alone, so a caller gathers the facts first and acts on the answer afterwards. RouteFor picks the
 * player for a command by testing conditions in order, the first match winning. PlanTick turns a
 * meter reading into an animation step, either through the table in LevelRowFor or through the
 * scale that ScaleOf computes, and NewStep then spreads the planned speed over the sprites.
 */
#include "remote/remote_rules.h"

#include "base/numeric.h"

#include <algorithm>
#include <cmath>

namespace vyro::remote {

// The order of the tests is the rule here, and it differs by command. With an empty collection and
// the RealMedia show active, Play goes to the guard while Pause goes to the show. With a CD entry
// and a visible cover, Play goes to the CD while the single steps go to the cover.
Target RouteFor(Command c, const Situation& s) {
  const bool cd = s.kind == "CDA";
  switch (c) {
    case Command::Play:
      if (s.collectionEmpty) return Target::Guard;
      if (s.realShowActive) return Target::RealShow;
      if (cd) return Target::CD;
      if (s.coverVisible) return Target::Cover;
      return Target::Main;
    case Command::Pause:
      if (s.realShowActive) return Target::RealShow;
      if (s.collectionEmpty) return Target::Guard;
      if (cd && !s.earlyStartup) return Target::CD;
      if (s.coverVisible) return Target::Cover;
      return Target::Main;
    case Command::Adv5:
      // The forward five-step asks for the RealMedia show before the guard.
      if (s.realShowActive) return Target::RealShow;
      [[fallthrough]];
    case Command::Adv1:
    case Command::Rew1:
    case Command::Rew5:
      if (s.collectionEmpty) return Target::Guard;
      if (s.realShowActive) return Target::RealShow;
      if (s.coverVisible) return Target::Cover;
      if (cd) return Target::CD;
      if (s.isTrueRM) return Target::MainRM;
      return Target::Main;
    case Command::Rate025:
    case Command::Rate20:
    case Command::Rate50: {
      if (s.realShowActive) return Target::Nothing;
      if (s.collectionEmpty) return Target::Guard;
      const bool half = c == Command::Rate50;
      if (s.mainVisible) {
        if (cd) return Target::Nothing;
        if (!s.isStream) return Target::Main;
        // A stream in the main window has no rate change of its own; just the half rate is passed
        // on, and then only to a visible cover player.
        return half && s.coverPlayerVisible ? Target::Cover : Target::Nothing;
      }
      if (half && !s.coverPlayerVisible) return Target::Nothing;
      return Target::Cover;
    }
    case Command::Mute:
      if (s.collectionEmpty) return Target::Nothing;
      if (s.realShowActive) return Target::RealShow;
      return s.coverVisible ? Target::Cover : Target::Main;
    case Command::Next:
    case Command::Previous:
      if (s.showRMVisible) return Target::RealShow;
      if (s.collectionEmpty) return Target::Guard;
      if (s.coverVisible) return Target::Cover;
      return Target::Main;
  }
  return Target::Nothing;
}

// Both limits are exclusive: in a clip of 100, +5 from 95 is refused (100 > 100 fails), and -5
// from 5 is refused because it would land on 0.
bool StepAllowed(int step, double duration, double position) {
  if (step > 0) return duration > position + step;
  return position + step > 0;
}

// The arrows are tested before the shift state, so Alt+Up still means Previous. Alt must be the
// only modifier held: Ctrl+Alt (6) yields KeyCommand.
KeyAction KeyActionFor(int keyCode, int shiftState, bool realShowActive, bool showWindowUp) {
  if (realShowActive) return KeyAction::Ignore;
  if (keyCode == kKeyEscape && showWindowUp) return KeyAction::ShowKey;
  if (keyCode == kKeyUp) return KeyAction::Previous;
  if (keyCode == kKeyDown) return KeyAction::Next;
  if (shiftState == kAltMask) return KeyAction::AltCommand;
  return KeyAction::KeyCommand;
}

ReverseAction ReverseOnRelease(bool mainVisible, const std::string& kind, int shiftState) {
  if (!mainVisible) return ReverseAction::Nothing;
  const bool video = kind == "AVI" || kind == "MPEG" || kind == "MPE" || kind == "MPG";
  if (video && shiftState == kShiftMask) return ReverseAction::Start;
  return ReverseAction::Stop;
}

int32_t VolumeDown(int32_t current, int32_t min) {
  const int32_t half = int32_t(RoundHalfEven(double(current) / 2.0));
  return half <= min ? min : half;
}

// Doubling in 64 bits cannot overflow before the cap applies. With a maximum of 1000, 300 gives
// 600, 700 gives 1000 and 0 gives 500.
int32_t VolumeUp(int32_t current, int32_t max) {
  int64_t v = int64_t(current) * 2;
  if (v > max) v = max;
  if (v <= 0) v = max / 2;
  return int32_t(v);
}

// Rows are tried from the loudest down and the first match wins, so 11.9 to 12.9 never reaches the
// wider row below it. Level 25500 gives x = 15.5 and the row {25, 55, 3}; a value that no row
// covers, such as one below 10000, takes the last line.
LevelRow LevelRowFor(int32_t level) {
  const double x = (double(level) - 10000.0) / 1000.0;
  auto in = [x](double a, double b) { return x >= a && x <= b; };
  if (x > 17) return {30, 50, 3};
  if (in(15, 16)) return {25, 55, 3};
  if (in(14, 14.9)) return {25, 41, 2};
  if (in(13, 13.9)) return {20, 60, 3};
  if (in(11.9, 12.9)) return {20, 50, 6};
  if (in(11, 12.9)) return {20, 10, 1};
  if (in(10.1, 10.9)) return {15, 34, 7};
  if (in(9.5, 10)) return {10, 15, 7};
  if (in(9, 9.4)) return {20, 45, 3};
  if (in(8, 8.9)) return {15, 35, 4};
  if (in(7, 7.9)) return {10, 15, 4};
  if (in(6, 6.9)) return {15, 25, 5};
  if (in(5, 5.9)) return {10, 15, 2};
  if (in(4, 4.9)) return {6, 17, 3};
  if (in(2.1, 3.9)) return {4, 6, 1};
  if (in(1, 2)) return {4, 15, 3};
  if (in(0, 0.9)) return {2, 2, 3};
  return {10, 5, 4};
}

TickPlan PlanTick(int meterMode, int32_t level, int32_t scale) {
  // Widened before negating, because the lowest int32_t has no positive counterpart in 32 bits.
  const int64_t magnitude = level < 0 ? -int64_t(level) : int64_t(level);
  TickPlan plan;
  if (meterMode == 2) {
    if (scale == 0) return plan;
    const double perScale = double(magnitude) / double(scale);
    plan.draw = true;
    // Clamped while still a double, since converting an out-of-range double to int is undefined.
    // Level 4200 at scale 10 gives 420, hence speed 70 and count 60.
    plan.speed = int(std::clamp(RoundHalfEven(perScale / 6.0), -32768.0, 32767.0));
    // A small input scale can ask for more sprites than there are: the first 201 fly.
    plan.count = int(std::clamp(RoundHalfEven(perScale / 7.0), 0.0, double(kSpriteCount - 1)));
    return plan;
  }
  const LevelRow row = LevelRowFor(int32_t(std::min<int64_t>(magnitude, INT32_MAX)));
  plan.draw = true;
  plan.speed = row.speed;
  plan.count = row.count;
  plan.picture = row.picture;
  // A quiet meter still draws: the picture is kept, but speed and count drop to 0, which leaves
  // sprite 0 alone.
  if (magnitude < 1000) plan.speed = plan.count = 0;
  // The table's largest count, 60, doubles to 120 and so stays within the sprite range.
  plan.count *= 2;
  return plan;
}

// A maximum of 50 or less rounds to 0 or below; at exactly 0, PlanTick draws nothing in mode 2.
int32_t ScaleOf(int32_t maximum) { return int32_t(RoundHalfEven(double(maximum) / 100.0)); }

// Speed 30 gives whole steps from 1 to 30, and speed 0 still gives 1.
int NewStep(int speed, double r) { return int(std::floor(double(speed) * r + 1.0)); }

}  // namespace vyro::remote
