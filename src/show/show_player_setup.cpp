/*
 * Drives the show's media player through narrow interfaces: it prepares and starts an entry, runs
 * a shorter preparation when the show window loads, and turns key codes into player commands or
 * changes of the show state. SetUpShowPlayer resets the shared switches, then takes a stream path
 * or a local path, and both use the same sizing and centring helpers. Keys that move to another
 * entry don't start it themselves: they set gShowPos and raise flags in ShowState, which ShowTick
 * acts on.
 */
#include "show/show_player_setup.h"

#include "base/error.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "store/duration.h"
#include "store/mod_file.h"
#include "store/movie.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace vyro::show {

namespace {

constexpr double StreamWaitSeconds = 5;
constexpr int StreamWaitPasses = 100000;  // the wait is bounded in passes as well as in time
constexpr double OffScreen = 20000;
constexpr double MinimumHeight = 15;      // one pixel

// Upper-cased, so the comparisons with ASX, WAV and the others ignore the case of the file name.
std::string Kind(const Movie& m) { return UCase(ModFile::ExtensionOf(m.MovieName())); }

// A value as a number; nothing when it cannot be converted.
std::optional<double> Number(const Variant& v) {
  try {
    return v.toDouble();
  } catch (const Error&) {
    return std::nullopt;
  }
}

// Centres the player; at its clip's own size it stays centred as that size comes or changes.
void CentreAsSized(const Movie& m, ShowPlayerMembers& p, ShowSurface& surface) {
  CentreShowPlayer(p, surface);
  surface.KeepCentred(m.Playsize() == 0);
}

// Playsize 0 leaves the size to the clip. Another value is the side of a square in twips and needs
// display size 4, which makes the given box count.
void SquareOrNatural(const Movie& m, ShowPlayerMembers& p) {
  if (m.Playsize() == 0) {
    p.SetDisplaySize(0);
  } else {
    p.SetHeight(m.Playsize());
    p.SetWidth(m.Playsize());
    p.SetDisplaySize(4);
  }
}

void FullScreen(ShowPlayerMembers& p, ShowSurface& surface) {
  p.SetHeight(surface.ScreenHeight());
  p.SetWidth(surface.ScreenWidth());
  p.SetTop(0);
  p.SetLeft(0);
  p.SetDisplaySize(4);
}

// The player volume of an entry: minus its stored attenuation.
int32_t PlayerVolume(const Movie& m) { return ToLong(Val("-" + NumberText(m.volume()))); }

void StreamSetUp(Movie& m, ShowPlayerMembers& p, ShowSurface& surface) {
  surface.WaitPointer();
  p.SetSwitch(member::ControlBar, false);
  // With a blank path the movie name is taken as the whole address.
  p.SetFileName(Trim(m.Path()).empty() ? m.MovieName() : m.Path() + m.MovieName());
  p.SetSwitch(member::ControlBar, false);
  p.SetSwitch(member::Stream1020, true);
  // An empty name read back means the player did not take the file, so there is no length to wait
  // for.
  if (!p.FileName().empty()) {
    // Rounding the start shifts the limit by up to half a second: 10.4 becomes 10, and the wait
    // gives up once the clock passes 15.
    const double start = RoundHalfEven(surface.NowSeconds());
    for (int pass = 0; pass < StreamWaitPasses; ++pass) {
      if (p.DurationValid() || surface.NowSeconds() > start + StreamWaitSeconds) break;
      surface.PumpEvents();
    }
    if (Kind(m) == "ASX") p.SetVisible(true);
  }
  // A stream plays as it comes: normal speed, centred, at the entry's volume, whole and once;
  // nothing of the entry played before stays in force.
  p.SetRate(1);
  p.SetBalance(0);
  p.SetVolume(PlayerVolume(m));
  p.SetPlayCount(1);
  SquareOrNatural(m, p);
  CentreAsSized(m, p, surface);
  p.SetSwitch(member::ControlBar, false);
  p.SetSwitch(member::Switch1021, false);
}

void LocalSetUp(Movie& m, ShowPlayerMembers& p, ShowSurface& surface) {
  p.SetSwitch(member::ControlBar, false);
  p.SetFileName(m.Path() + m.MovieName());
  p.SetSwitch(member::Switch1021, false);
  p.SetSwitch(member::ControlBar, false);
  p.SetSwitch(member::Switch1015, false);
  // Playspeed counts tenths: 10 is normal speed, 5 gives rate 0.5.
  p.SetRate(m.Playspeed() / 10.0);
  // The stored balance is offset by 1000: 1000 gives 0, and 400 gives -600.
  p.SetBalance(ToLong(m.Balance().toDouble() - 1000));
  p.SetVolume(PlayerVolume(m));
  p.SetSelectionStart(Number(m.LoopStart()).value_or(0));
  p.SetCurrentPosition(p.SelectionStart());
  const auto loopEnd = Number(m.LoopEnd());
  // An end that is unreadable or not after the start is replaced by the clip's length, in the
  // entry too: start 12 and end 12 on a 90 second clip store an end of 90.
  if (!loopEnd || !(*loopEnd > p.SelectionStart())) {
    m.LoopEnd(Variant::Double(p.Duration()));
    p.SetSelectionEnd(m.LoopEnd().toDouble());
  }
  // Applies an end the entry already had; after the replacement above it sets the same value
  // again.
  if (LeadingNumber(m.LoopEnd().toString()) > 0) p.SetSelectionEnd(m.LoopEnd().toDouble());
  p.SetPlayCount(m.LoopForever() ? 30000 : 1);
  if (m.PlayFullScreen()) {
    FullScreen(p, surface);
    // Leaves before any centring or panning, so KeepCentred stays off as SetUpShowPlayer set it.
    return;
  }
  SquareOrNatural(m, p);
  CentreAsSized(m, p, surface);
  if (m.PanLeft() == 0 && m.PanUp() == 0) return;
  // Must go off before the move, or a later size change would centre the player again. Each axis
  // is separate: MedLeft 3000 with PanLeft -500 gives Left 2500, while PanUp 0 keeps the centred
  // Top.
  surface.KeepCentred(false);  // the entry's own place
  if (m.PanLeft() != 0) p.SetLeft(double(m.MedLeft()) + m.PanLeft());
  if (m.PanUp() != 0) p.SetTop(double(m.MedUp()) + m.PanUp());
}

}  // namespace

// A player wider than the screen overhangs equally on both sides: width 15000 on a screen of 12000
// gives Left -1500.
void CentreShowPlayer(ShowPlayerMembers& p, ShowSurface& surface) {
  p.SetLeft(surface.ScreenWidth() / 2 - p.Width() / 2);
  p.SetTop(surface.ScreenHeight() / 2 - p.Height() / 2);
}

bool IsShowStream(const Movie& m) {
  // Path and name are tested joined, so the address may stand in either. InStr gives 0 when the
  // text is absent.
  return InStr(UCase(m.Path() + m.MovieName()), "://") > 0 || Kind(m) == "ASX";
}

bool IsAudioOnlyKind(const Movie& m) {
  const std::string k = Kind(m);
  return k == "WAV" || k == "SND" || k == "MP3";
}

bool SetUpShowPlayer(Movie& m, ShowPlayerMembers& p, ShowSurface& surface) {
  // Ends the centring left from the previous entry; CentreAsSized turns it on again for a clip at
  // its own size.
  surface.KeepCentred(false);
  p.SetSwitch(member::Switch1017, false);
  p.SetPositionUnit(0);
  p.SetSwitch(member::Switch1015, false);
  p.SetSwitch(member::ControlBar, false);
  p.SetSwitch(member::Switch1021, false);
  if (IsShowStream(m))
    StreamSetUp(m, p, surface);
  else
    LocalSetUp(m, p, surface);
  p.SetVisible(true);
  if (!surface.WindowVisible()) {
    // The main window gives up its place on top before the show window appears; EndShow restores
    // it.
    if (surface.StayOnTop()) surface.OnTop(false);
    surface.ShowWindow();
  }
  // Checked after the window is shown, so a refused file still leaves the show window open.
  if (p.FileName().empty()) return false;
  if (IsAudioOnlyKind(m)) {
    // Centring must be off first, or a size change would bring the player back onto the screen.
    surface.KeepCentred(false);
    p.SetLeft(OffScreen);
    surface.AudioLabel(true);
  } else {
    surface.AudioLabel(false);
  }
  p.Play();
  return true;
}

void LoadTimeSetUp(ShowState& s, bool showTimerEnabled, int entryCount, Movie* entry, ShowPlayerMembers& p,
                   ShowSurface& surface) {
  if (!showTimerEnabled || s.gCurMovieIdx == 0) return;
  s.gShowUserInput = false;
  if (entryCount == 0) {
    s.gShowClipDone = true;
    return;
  }
  if (!entry) return;
  Movie& m = *entry;
  // These entries don't use the show player: AdvanceShow skips them or hands them to another
  // window.
  if (IsSkippedByShow(m) || m.IsTrueRM() || m.IsHTML()) return;
  p.SetSwitch(member::Switch1017, false);
  p.SetPositionUnit(0);
  if (InStr(UCase(m.MovieName()), "://") == 0) {
    p.SetFileName(m.Path() + m.MovieName());
  } else {
    p.SetSwitch(member::Stream1020, true);
    p.SetFileName(m.MovieName());
  }
  p.SetRate(m.Playspeed() / 10.0);
  p.SetBalance(0);
  p.SetVolume(-int32_t(m.volume()));
  p.SetSelectionStart(Number(m.LoopStart()).value_or(0));
  p.SetCurrentPosition(p.SelectionStart());
  const auto loopEnd = Number(m.LoopEnd());
  // Unlike LocalSetUp, an unusable end is left alone here and nothing is written to the entry.
  if (loopEnd && *loopEnd > 0) p.SetSelectionEnd(*loopEnd);
  // Repeat follows RemoteRepeat here, where LocalSetUp reads LoopForever.
  p.SetPlayCount(m.RemoteRepeat() ? 30000 : 1);
  if (m.PlayFullScreen()) {
    FullScreen(p, surface);
  } else {
    // A natural-size entry keeps its Playsize of 0: the player's height is no setting of the entry.
    SquareOrNatural(m, p);
    CentreAsSized(m, p, surface);
  }
  p.SetVisible(true);
  p.SetSwitch(member::Switch1017, true);
  p.Play();
}

// Only builds the texts; showing and storing them is left to the caller. The error number and
// description go into lastErrorText alone.
MissingMovieMessage MissingMovie(const Movie& m, long errorNumber, const std::string& description) {
  MissingMovieMessage msg;
  msg.lastErrorText = "<<ERR001002>> - Screensaver Movie not found " + std::to_string(errorNumber) + " " + description;
  msg.caption = "Vyroplex Viewer";
  msg.heading = "<<ERR001002>> - Cannot find Movie ";
  msg.text = "Vyro cannot find the movie <<" + Trim(m.MovieName()) +
             ">>. The movie has either been moved, re-named or deleted.\r\n";
  return msg;
}

namespace {

// Pause the entry now playing, raise the flags, then let pending events (and the show's tick) run.
void HandOver(ShowState& s, ShowPlayerMembers& p, ShowKeyHost& host) {
  p.Pause();
  s.gShowClipDone = true;
  s.gShowUserInput = true;
  host.PumpEvents();
}

void Key(int code, ShowState& s, CoverFlags& f, ShowPlayerMembers& p, ShowSurface& surface, ShowKeyHost& host) {
  // Folds ASCII letters to upper case, so q (113) acts as Q (81); other codes pass unchanged.
  const int upper = (code >= 'a' && code <= 'z') ? code - 32 : code;
  switch (upper) {
    case 27:
      // Escape only raises flags; the closing itself is done by ShowTick through EndShow.
      s.gShowUserInput = s.gShowClipDone = s.gShowStop = true;
      return;
    // A step key marks the player as paused, so the next P plays instead of pausing.
    case ',': host.Rew1(); f.CoverPaused = true; return;
    case '.': host.Adv1(); f.CoverPaused = true; return;
    case '<': host.Rew5(); f.CoverPaused = true; return;
    case '>': host.Adv5(); f.CoverPaused = true; return;
    case '1':
      // The advance adds 1 before it picks an entry, so 0 leads to entry 1.
      s.gShowPos = 0;
      HandOver(s, p, host);
      return;
    case 'D': p.Pause(); p.SetRate(2); p.Play(); return;
    case 'E': {
      p.Pause();
      // One second before the end: a 90 second clip goes to 89, while a clip of 0.4 seconds gives
      // -0.6 and keeps its position.
      const double target = p.Duration() - 1;
      if (target >= 0) p.SetCurrentPosition(target);
      return;
    }
    case 'H': p.Pause(); p.SetRate(0.5); p.Play(); return;
    case 'I': p.Pause(); p.SetCurrentPosition(p.Duration() / 2); p.Play(); return;
    case 'M':
      f.CoverMuted = !f.CoverMuted;
      p.SetMute(f.CoverMuted);
      return;
    case 'N': p.Pause(); p.SetRate(1); p.Play(); return;
    case 'P':
      if (f.CoverPaused) {
        p.Play();
        f.CoverPaused = false;
      } else {
        p.Pause();
        f.CoverPaused = true;
      }
      return;
    case 'Q': p.Pause(); p.SetRate(0.25); p.Play(); return;
    case 'R':
      // Repeat is recorded in the entry, where AdvanceShow reads it to force LoopForever, in
      // gRemoteRepeat, and in CoverRepeat, which decides what the next press does.
      if (!f.CoverRepeat) {
        f.CoverRepeat = true;
        p.SetSwitch(member::Switch1017, true);
        p.SetSwitch(member::Repeat1018, true);
        p.SetPlayCount(10000);
        p.Play();
        host.CurrentEntry().RemoteRepeat(true);
        s.gRemoteRepeat = true;
      } else {
        s.gRemoteRepeat = false;
        p.SetSwitch(member::Repeat1018, false);
        p.SetPlayCount(1);
        p.SetSwitch(member::Switch1017, true);
        host.CurrentEntry().RemoteRepeat(false);
        f.CoverRepeat = false;
      }
      return;
    case 'S': p.Pause(); p.SetCurrentPosition(0); p.Play(); return;
    case 'T':
      // gShowPos stays as it is because the advance adds 1. At the last entry the key does
      // nothing, so it does not wrap.
      if (s.gShowPos < host.EntryCount()) HandOver(s, p, host);
      return;
    case 'V':
      // Two back, since the advance adds 1: position 5 becomes 3 and entry 4 plays. The position
      // moves only after Pause has succeeded, so a refused pause leaves the show state as it was.
      if (s.gShowPos >= 2) {
        p.Pause();
        s.gShowPos = int16_t(s.gShowPos - 2);
        s.gShowClipDone = true;
        s.gShowUserInput = true;
        host.PumpEvents();
      }
      return;
    case 'X':
      // Only the height is set, and centring uses whatever width results. Halving stops at 15
      // twips: 20 becomes 15, not 10.
      p.SetHeight(std::max(p.Height() / 2, MinimumHeight));
      CentreShowPlayer(p, surface);
      return;
    case 'Z':
      p.SetHeight(std::min(p.Height() * 2, surface.ScreenHeight()));
      CentreShowPlayer(p, surface);
      return;
    default:
      if (upper >= '2' && upper <= '9') {
        const int n = upper - '0';
        // A digit beyond the collection is ignored; 4 stores position 3, and the advance makes it
        // 4.
        if (host.EntryCount() >= n) {
          s.gShowPos = int16_t(n - 1);
          HandOver(s, p, host);
        }
      }
      return;
  }
}

}  // namespace

void ShowKeyPress(int code, ShowState& s, CoverFlags& flags, ShowPlayerMembers& p, ShowSurface& surface,
                  ShowKeyHost& host) {
  if (s.gViewMode != 2) return;
  try {
    Key(code, s, flags, p, surface, host);
  } catch (const dialogs::ProgramEnded&) {
    // The end of the program has to reach the caller instead of being swallowed by the handler
    // below.
    throw;
  } catch (const std::exception&) {
    // A command the player refuses does nothing further; the show goes on.
  }
}

}  // namespace vyro::show
