#pragma once
// The remote control's arithmetic and decisions, without windows: which player a command goes to,
// what a key does, the volume steps and the sound-level animation's table.
#include <cstdint>
#include <string>

namespace vyro::remote {

// ---- Routing

enum class Command {
  Play, Pause, Adv1, Adv5, Rew1, Rew5, Rate025, Rate20, Rate50, Mute, Next, Previous,
};

// What the remote knows when a command arrives.
struct Situation {
  bool collectionEmpty = false;
  bool mainVisible = true;
  bool realShowActive = false;  // gRealShowActive
  bool showRMVisible = false;   // the show's RealMedia window is visible
  bool coverVisible = false;    // the show's cover window is visible
  bool coverPlayerVisible = false;
  bool earlyStartup = false;
  std::string kind;             // the selected entry's kind, upper case ("" when none)
  bool isTrueRM = false;        // the selected entry is RealMedia
  bool isStream = false;        // the selected entry is an internet stream
};

enum class Target {
  Nothing,     // no target: nothing happens
  Guard,       // the empty-collection guard (Add Media when the main window shows), nothing else
  RealShow,    // the show's RealMedia window
  Cover,       // the show's cover player
  CD,          // the CD drive
  MainRM,      // the main window's own RealMedia steps
  Main,        // the main window's player (or its Play and Pause)
};

Target RouteFor(Command c, const Situation& s);

// Whether a step of `step` units (+1, +5, -1, -5) from `position` stays within a clip of
// `duration` (forward: duration > p + n; back: p - n > 0).
bool StepAllowed(int step, double duration, double position);

// ---- Keys released on the remote

// ShowKey: the key goes to the show window as the show's own key (Esc ends the show, also while
// the remote standing over the show window has the keyboard).
enum class KeyAction { Ignore, Previous, Next, AltCommand, KeyCommand, ShowKey };
inline constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;
inline constexpr int kKeyEscape = 27, kKeyUp = 38, kKeyDown = 40;
KeyAction KeyActionFor(int keyCode, int shiftState, bool realShowActive, bool showWindowUp);

// A mouse release over Play: start reverse play, stop it, or nothing.
enum class ReverseAction { Nothing, Start, Stop };
ReverseAction ReverseOnRelease(bool mainVisible, const std::string& kind, int shiftState);

// ---- Volume

// Halved (halves to the even neighbour), down to `min` when not above it.
int32_t VolumeDown(int32_t current, int32_t min);
// Doubled up to `max`; from 0 or below it jumps to half of `max`.
int32_t VolumeUp(int32_t current, int32_t max);

// ---- Sound-level animation

inline constexpr int kSpriteCount = 201;  // sprites 0..200

struct LevelRow {
  int speed;
  int count;    // before doubling
  int picture;  // 1..7
};
// The row of the level table for a made-positive meter level.
LevelRow LevelRowFor(int32_t level);

// What one tick draws: `draw` false ends the tick without drawing; picture 0 keeps the current
// one. Count is the highest sprite index drawn, never above 200.
struct TickPlan {
  bool draw = false;
  int speed = 0;
  int count = 0;
  int picture = 0;
};
// meterMode 1 (speakers meter) or 2 (wave-out meter); `scale` is the input meter's maximum / 100.
TickPlan PlanTick(int meterMode, int32_t level, int32_t scale);

// The input meter's scale: its maximum / 100, rounded (halves to even).
int32_t ScaleOf(int32_t maximum);

// A new random step of a sprite: floor(speed * r + 1) for r in [0, 1).
int NewStep(int speed, double r);

}  // namespace vyro::remote
