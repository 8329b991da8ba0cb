#pragma once
#include <QtCore/qnamespace.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The transport's decisions with no window involved: the step family and its bounds, the hold
// repeat, the speed hotspots' guards, the RealMedia end count, the key table with its guards and
// the key routing of the three callers, and reverse play.
//
// What the window passes:
// - steps: the media player's PlayPosition and ClipDuration read after PositionUnit was set to 1
//   (both in frames), the member's hold flag and HoldSpriteDrawn;
// - speed guards: gMovies.Count() == 0, the current entry's IsTrueRM (== True), MovieName and Path,
//   and SubMain.IsSelectedCDTrack;
// - RealMedia end: the "Loop Movie Previews" check, RmPosition, RMEndCount, and whether iCurMov is
//   the last playlist row;
// - keys: the Qt key and modifiers of a key release (KeyUpCode), gEarlyStartup, the collection's
//   and the playlist's emptiness, the selected row, and the current entry's IsTrueQT4;
// - reverse play: the entry's MovieName, the Shift state of the release, IsSelectedCDTrack,
//   IsTrueRM, the media player's PlayRate, PlayPosition and ClipDuration.
namespace vyro::transport {

// ---- the step family ----

enum class StepMember { Adv1, Adv5, Rew1, Rew5 };

struct StepSpec {
  const char* name;          // "Adv1"
  const char* hotspot;       // the toolbar label, e.g. "Lbl_F1Dummy"
  const char* pressed;       // sprite key while pressed, e.g. "FON"
  const char* released;      // sprite key when released, e.g. "FOFF"
  int frames;                // signed move of PlayPosition: +1, +5, -1, -5
  bool pauseBeforeTest;      // PausePlayback before the bound test
  int passesBeforeTest;      // pending-event passes after that pause
  const char* rmStep;        // the RealMedia player's own step member
  int cdSeconds;             // CD step: forward (positive) or back (negative) seconds
};
const StepSpec& Spec(StepMember m);

// The bound: Adv1 ClipDuration > PlayPosition + 1, Adv5 ... + 5, Rew1 PlayPosition - 1 > 0,
// Rew5 PlayPosition - 5 > 0.
bool StepBoundPasses(StepMember m, double playPosition, double clipDuration);

// Whether the pressed sprite is drawn now: always without a hold, once per hold with one.
bool DrawPressedSprite(bool held, bool holdSpriteDrawn);

// The media player branch of a step, in order, after the pressed sprite.
struct StepAction {
  enum class Op { SetUnitFrames, Pause, PumpEvents, DrawSprite, Seek, SetUnitSeconds } op;
  double position = 0;   // Seek: the new PlayPosition (frames)
  std::string sprite;    // DrawSprite: the sprite key
};
std::vector<StepAction> MediaStepPlan(StepMember m, double playPosition, double clipDuration, bool held);
// The unit a step leaves on the media player: 0 (seconds) for Rew5 after a move, 1 for the rest.
int UnitAfterStep(StepMember m);

// Timer8: the first member whose hold flag is set, in the order Adv1, Adv5, Rew1, Rew5.
std::optional<StepMember> HeldMember(bool holdAdv1, bool holdAdv5, bool holdRew1, bool holdRew5);

// ---- speed hotspots ----

struct SpeedSpec {
  const char* hotspot;   // "lbl_Speed025", "Lbl_Speed05", "Lbl_Speed02"
  double rate;
  const char* caption;   // Lbl_Speedo
};
enum class SpeedHotspot { Quarter, Half, Double };
const SpeedSpec& Spec(SpeedHotspot h);
// False (do nothing) for an empty collection, a RealMedia entry, kind "ASX", a CD track, or a
// Path & MovieName holding "://".
bool SpeedAllowed(bool collectionEmpty, bool isTrueRM, std::string_view movieName, bool cdTrack,
                  std::string_view path);

// ---- the end of a RealMedia preview ----

struct RmEnd {
  bool clearViewFlag = false;   // RmViewFlag := False
  int16_t endCount = 0;         // the new RMEndCount
  bool advance = false;         // select the next row and set PendingCommand "REDO"
};
// The count stops at the largest 16-bit value rather than overflowing on a long-looping last row.
RmEnd RealMediaEnd(bool loopingChecked, int32_t rmPosition, int16_t endCount, bool lastRow);

// The titles under which the outside viewer's window is looked for, in order: the file name
// (blanks trimmed), then the file name without its extension, each followed by
// " - VyroPlayer Vyro". The space keystroke goes only to a window found under one of them.
std::vector<std::string> ViewerWindowTitles(std::string_view movieName);

// ---- the key table ----

// The key-up code of a released key, from one table: letters by their upper case, digits 48-57,
// F1-F12 112-123, Tab 9, Shift 16, Ctrl 17, Print 44, Delete 46, comma 188 and full stop 190 (also
// as < and > with Shift held), the keypad with Num Lock on 96-105, * 106, + 107, - 109, decimal
// point 110, / 111. nullopt: a key without a code, which reaches no table.
std::optional<int> KeyUpCode(int qtKey, Qt::KeyboardModifiers modifiers);
// The shift state of the window system: 1 Shift, 2 Ctrl, 4 Alt, added together.
int ShiftState(Qt::KeyboardModifiers modifiers);

enum class KeyCommand {
  Nothing,
  AddMedia,          // NonLoaded
  PausePlayToggle,   // FrmControl.Lbl_Pause Click when what it drives plays (FrmControl.Playing), else Lbl_Play
  Rew1,              // FrmControl.Rew1
  Adv1,              // FrmControl.Adv1
  DoubleSpeed,       // FrmControl.Lbl_20 Click
  GoToEnd,           // Med_Preview: pause, PlayPosition := ClipDuration - 1
  HalfSpeed,         // FrmControl.Lbl_50 Click
  GoToMiddle,        // Med_Preview: pause, PlayPosition := ClipDuration / 2, play
  ToggleRemote,      // mnu_Easy Click
  Mute,              // FrmControl.Lbl_Mute Click
  NormalSpeed,       // FrmControl.Lbl_Play Click
  QuarterSpeed,      // FrmControl.Lbl_025 Click
  Restart,           // Med_Preview: pause, PlayPosition := 0, play
  NextEntry,         // NextMovie when the main window is visible, else FrmControl.Lbl_NextMov
  PreviousEntry,     // FrmControl.Lbl_PrevMov Click
  Rew5,              // FrmControl.Lbl_Rew5 Click
  Adv5,              // FrmControl.Lbl_5X Click
};
struct KeyContext {
  bool earlyStartup = false;
  bool collectionEmpty = false;
  bool rowSelected = true;     // the playlist's selected index is not -1
  bool isTrueQT4 = false;      // the current entry's IsTrueQT4 (== True)
};
// KeyCommand: the guards in their order, then the command of the key code.
KeyCommand KeyCommandFor(int keyChar, const KeyContext& ctx);
// Whether the key code has a command in the table (for a collection with a selected row).
bool HasKeyCommand(int keyChar);
// The position a jump command sets, from ClipDuration (in the player's current unit).
std::optional<double> JumpTarget(KeyCommand c, double clipDuration);

// What a key release does before or instead of the table, per window that saw it.
enum class KeySource {
  MainWindow,   // a release in the main window outside the playlist
  Playlist,     // a release with the playlist focused: the main window sees it first
  Remote,       // a release in the remote control
};
enum class KeyRoute { AltTable, OpenCollection, PreviewSelected, PreviousClip, NextClip, Table };
struct KeyRouteContext {
  bool playlistEmpty = false;
  bool realMediaShowPlaying = false;   // the remote ignores keys while a RealMedia show plays
};
// The routes a release takes, in order. The table runs at most once, even when both the main
// window and the playlist see the key (Space would otherwise pause and play again).
std::vector<KeyRoute> RouteKeyUp(KeySource source, int code, int shiftState, const KeyRouteContext& ctx);

// ---- reverse play ----

// The kinds that run backwards: AVI, MPG, MPE, PEG (upper case, blanks trimmed).
bool ReversibleKind(std::string_view kind);
// The play hotspot's release: true runs EnableReverse, false switches Timer7 off. Shift alone.
bool ReleaseStartsReverse(std::string_view movieName, int shiftState);
// EnableReverse's refusal: a CD track, an entry not plainly non-RealMedia (unreadable counts as
// RealMedia), or an internet stream.
bool ReverseRefused(bool cdTrack, std::optional<bool> isTrueRM, std::string_view movieName);
// Timer7's interval for the PlayRate in force, by exact equality: 1.0 100 ms, 0.5 120, 0.25 240,
// anything else 100.
int ReverseIntervalMs(double playRate);
// One Timer7 tick: above 0 the player is paused in frames and steps back one frame; at 0 (or
// below) it jumps to ClipDuration without pausing.
struct ReverseTick {
  bool pauseInFrames = false;
  double newPosition = 0;
};
ReverseTick ReverseTickStep(double playPosition, double clipDuration);

}  // namespace vyro::transport
