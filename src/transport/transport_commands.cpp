/*
 * Decides what the transport should do from plain arguments and hands the answer back as values;
 * nothing here touches a window or a player. A step looks up its row, tests the bound and becomes
 * an ordered list of actions for the caller to carry out. A key release is first routed, then its
 * code is matched to a command, and a jump command yields a position. Counts and flags come in as
 * arguments and go back in results, so the constant tables are the sole lasting data.
 */
#include "transport/transport_commands.h"

#include "shell/keys.h"

#include "base/error.h"
#include "base/strings.h"
#include "store/mod_file.h"

#include <array>
#include <utility>
#include <limits>

namespace vyro::transport {

const StepSpec& Spec(StepMember m) {
  // The enumerator's value is the index, so the rows must stay in the order of StepMember.
  static const std::array<StepSpec, 4> specs{{
      {"Adv1", "Lbl_F1Dummy", "FON", "FOFF", +1, true, 0, "RMAdv1sec", +4},
      {"Adv5", "Lbl_Adv5dummy", "FFON", "FFOFF", +5, true, 1, "RMAdv5secs", +10},
      {"Rew1", "Lbl_Snglfrbackdummy", "RON", "ROFF", -1, false, 0, "RmRew1Sec", -4},
      {"Rew5", "Lbl_Rew5d", "RRON", "RROFF", -5, true, 2, "RMRew5Secs", -10},
  }};
  return specs[static_cast<size_t>(m)];
}

bool StepBoundPasses(StepMember m, double playPosition, double clipDuration) {
  int f = Spec(m).frames;
  // Both tests are strict: in a clip of 100 frames Adv5 passes from 94 (100 > 99) but not from 95,
  // and Rew5 passes from 6 but not from 5.
  if (f > 0) return clipDuration > playPosition + f;
  return playPosition + f > 0;
}

bool DrawPressedSprite(bool held, bool holdSpriteDrawn) { return !held || !holdSpriteDrawn; }

std::vector<StepAction> MediaStepPlan(StepMember m, double playPosition, double clipDuration, bool held) {
  using Op = StepAction::Op;
  auto act = [](Op op, double position = 0, std::string sprite = {}) {
    return StepAction{op, position, std::move(sprite)};
  };
  const StepSpec& s = Spec(m);
  // The unit comes first because the Seek further down is counted in frames.
  std::vector<StepAction> plan{act(Op::SetUnitFrames)};
  if (s.pauseBeforeTest) {
    plan.push_back(act(Op::Pause));
    for (int i = 0; i < s.passesBeforeTest; ++i) plan.push_back(act(Op::PumpEvents));
  }
  // A refused step still restores the released sprite, even during a hold, and the plan ends
  // without a Seek.
  if (!StepBoundPasses(m, playPosition, clipDuration)) {
    plan.push_back(act(Op::DrawSprite, 0, s.released));
    return plan;
  }
  // Rew1 pauses only once the bound has passed, so a refused Rew1 leaves the player running.
  if (m == StepMember::Rew1) {
    plan.push_back(act(Op::Pause));
    plan.push_back(act(Op::PumpEvents));
  }
  plan.push_back(act(Op::Seek, playPosition + s.frames));
  // During a hold the released sprite is left out, so the button stays pressed between repeats.
  if (!held) plan.push_back(act(Op::DrawSprite, 0, s.released));
  // The unit may change only after the Seek, whose frame number would otherwise be taken as
  // seconds.
  if (m == StepMember::Rew5) {
    plan.push_back(act(Op::SetUnitSeconds));
    plan.push_back(act(Op::Pause));
  }
  return plan;
}

// Looks at the member alone, so ask only after a move: a refused Rew5 plan ends before
// SetUnitSeconds.
int UnitAfterStep(StepMember m) { return m == StepMember::Rew5 ? 0 : 1; }

std::optional<StepMember> HeldMember(bool holdAdv1, bool holdAdv5, bool holdRew1, bool holdRew5) {
  if (holdAdv1) return StepMember::Adv1;
  if (holdAdv5) return StepMember::Adv5;
  if (holdRew1) return StepMember::Rew1;
  if (holdRew5) return StepMember::Rew5;
  return std::nullopt;
}

const SpeedSpec& Spec(SpeedHotspot h) {
  // Rows follow the order of SpeedHotspot: Quarter, Half, Double.
  static const std::array<SpeedSpec, 3> specs{{
      {"lbl_Speed025", 0.25, "0.25x"},
      {"Lbl_Speed05", 0.5, "0.5x"},
      {"Lbl_Speed02", 2.0, "2.0x"},
  }};
  return specs[static_cast<size_t>(h)];
}

bool SpeedAllowed(bool collectionEmpty, bool isTrueRM, std::string_view movieName, bool cdTrack,
                  std::string_view path) {
  if (collectionEmpty || isTrueRM || cdTrack) return false;
  if (UCase(ModFile::ExtensionOf(movieName)) == "ASX") return false;
  // Joined before the search, so a "://" split between path and name is found too.
  std::string joined = UCase(std::string(path) + std::string(movieName));
  return InStr(joined, "://") == 0;
}

RmEnd RealMediaEnd(bool loopingChecked, int32_t rmPosition, int16_t endCount, bool lastRow) {
  RmEnd r;
  r.endCount = endCount;
  // A looping preview gets its count back unchanged with both flags false.
  if (loopingChecked) return r;
  r.clearViewFlag = true;
  if (rmPosition != 0) return r;
  if (r.endCount < std::numeric_limits<int16_t>::max()) ++r.endCount;
  // The count was raised just above, so from 0 the first end already advances and resets it; on
  // the last row 4 becomes 5 and nothing advances.
  if (!lastRow && r.endCount >= 1) {
    r.advance = true;
    r.endCount = 0;
  }
  return r;
}

std::vector<std::string> ViewerWindowTitles(std::string_view movieName) {
  static constexpr std::string_view suffix = " - VyroPlayer Vyro";
  std::string name = Trim(ModFile::FileNameOf(movieName));
  std::vector<std::string> titles{name + std::string(suffix)};
  try {
    titles.push_back(ModFile::StripExtension(name) + std::string(suffix));
  } catch (const Error&) {
    // A name too short to have an extension is looked for under its whole name only.
  }
  return titles;
}

// ---- keys ----

std::optional<int> KeyUpCode(int qtKey, Qt::KeyboardModifiers modifiers) { return shell::KeyUpCode(qtKey, modifiers); }

int ShiftState(Qt::KeyboardModifiers modifiers) {
  // The sum is compared by equality elsewhere, so Shift with Ctrl gives 3 and matches neither 1
  // nor 2.
  return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) + (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) +
         (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

KeyCommand KeyCommandFor(int keyChar, const KeyContext& ctx) {
  // Tested before the empty collection, so that Tab or an early key does not ask for media.
  if (ctx.earlyStartup || keyChar == 9) return KeyCommand::Nothing;
  if (ctx.collectionEmpty) return KeyCommand::AddMedia;
  if (!ctx.rowSelected) return KeyCommand::Nothing;
  if (ctx.isTrueQT4 || keyChar == 17) return KeyCommand::Nothing;
  switch (keyChar) {
    case 32: case 80: case 112: return KeyCommand::PausePlayToggle;
    case 44: return KeyCommand::Rew1;
    case 46: return KeyCommand::Adv1;
    case 68: case 100: return KeyCommand::DoubleSpeed;
    case 69: case 101: return KeyCommand::GoToEnd;
    case 72: case 104: return KeyCommand::HalfSpeed;
    case 73: case 105: return KeyCommand::GoToMiddle;
    case 76: return KeyCommand::ToggleRemote;
    case 77: case 109: return KeyCommand::Mute;
    case 78: case 110: return KeyCommand::NormalSpeed;
    case 81: case 113: return KeyCommand::QuarterSpeed;
    case 83: case 115: return KeyCommand::Restart;
    case 84: case 116: return KeyCommand::NextEntry;
    case 86: case 118: return KeyCommand::PreviousEntry;
    // Key-up codes 188 and 190 take the five-frame steps, while character codes 44 and 46 above
    // take the single ones.
    case 188: return KeyCommand::Rew5;
    case 190: return KeyCommand::Adv5;
    default: return KeyCommand::Nothing;
  }
}

bool HasKeyCommand(int keyChar) { return KeyCommandFor(keyChar, KeyContext{}) != KeyCommand::Nothing; }

std::optional<double> JumpTarget(KeyCommand c, double clipDuration) {
  switch (c) {
    // For a duration of 120 the targets are 119, 60 and 0; test for nullopt, not for zero.
    case KeyCommand::GoToEnd: return clipDuration - 1;
    case KeyCommand::GoToMiddle: return clipDuration / 2;
    case KeyCommand::Restart: return 0.0;
    default: return std::nullopt;
  }
}

std::vector<KeyRoute> RouteKeyUp(KeySource source, int code, int shiftState, const KeyRouteContext& ctx) {
  std::vector<KeyRoute> routes;
  // Adds exactly one route, which is why routes.back() is valid below. Alt is tested first, so Alt
  // with O (79) goes to AltTable.
  auto mainWindow = [&] {
    if (shiftState == 4) routes.push_back(KeyRoute::AltTable);
    else if (code == 79 && ctx.playlistEmpty) routes.push_back(KeyRoute::OpenCollection);
    else routes.push_back(KeyRoute::Table);
  };
  switch (source) {
    case KeySource::MainWindow:
      mainWindow();
      break;
    case KeySource::Playlist: {
      mainWindow();
      if (ctx.playlistEmpty) break;
      // Ctrl alone gives Table then AltTable, an arrow Table then PreviewSelected. Alt alone gives
      // AltTable then Table, and Space keeps its single Table.
      if (shiftState == 2) routes.push_back(KeyRoute::AltTable);
      else if (code == 38 || code == 40) routes.push_back(KeyRoute::PreviewSelected);
      else if (routes.back() != KeyRoute::Table) routes.push_back(KeyRoute::Table);
      break;
    }
    case KeySource::Remote:
      if (ctx.realMediaShowPlaying) break;
      // Arrows are tested before Alt, so they change the clip whatever the shift state.
      if (code == 38) routes.push_back(KeyRoute::PreviousClip);
      else if (code == 40) routes.push_back(KeyRoute::NextClip);
      else if (shiftState == 4) routes.push_back(KeyRoute::AltTable);
      else routes.push_back(KeyRoute::Table);
      break;
  }
  return routes;
}

// ---- reverse play ----

bool ReversibleKind(std::string_view kind) {
  std::string k = UCase(Trim(kind));
  return k == "AVI" || k == "MPG" || k == "MPE" || k == "PEG";
}

bool ReleaseStartsReverse(std::string_view movieName, int shiftState) {
  return shiftState == 1 && ReversibleKind(ModFile::ExtensionOf(movieName));
}

bool ReverseRefused(bool cdTrack, std::optional<bool> isTrueRM, std::string_view movieName) {
  // The empty test must precede the dereference of isTrueRM.
  return cdTrack || !isTrueRM || *isTrueRM || InStr(movieName, "://") > 0;
}

int ReverseIntervalMs(double playRate) {
  // Exact comparison works because 1.0, 0.5 and 0.25 have exact binary forms.
  if (playRate == 1.0) return 100;
  if (playRate == 0.5) return 120;
  if (playRate == 0.25) return 240;
  return 100;
}

ReverseTick ReverseTickStep(double playPosition, double clipDuration) {
  // Position 3 goes to 2, 1, 0 and then to the clip's end, so reverse play loops.
  if (playPosition > 0) return {true, playPosition - 1};
  return {false, clipDuration};
}

}  // namespace vyro::transport
