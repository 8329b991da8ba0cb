/*
 * Moves a collection show from entry to entry on timer ticks and closes it down at the end. An
 * armed ShowTick that finds gShowClipDone raised calls AdvanceShow, which starts the next entry,
 * hands it to the web or RealMedia window, skips it or ends the show. ShowState carries everything
 * between ticks, and keys and windows steer the show by raising its flags. ResetForStart has to
 * come before the first tick, which is recognised by gShowTick reaching 1.
 */
#include "show/show_sequencer.h"

#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "store/mod_file.h"
#include "store/movie.h"

#include <algorithm>
#include <exception>

namespace vyro::show {

namespace {

constexpr int ReleaseAttempts = 3000;  // the show player's file is cleared at most this often
constexpr int EndMessagePasses = 100;

// Runs one end step; a failure is logged and the next step runs. The end of the program passes.
template <class F>
void EndStep(ShowMainWindow& main, const char* what, F&& f) {
  try {
    f();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception& e) {
    // Logging can fail as well; that failure is dropped so that the remaining end steps still run.
    try {
      main.LogError(std::string("Show end: ") + what + " failed: " + e.what());
    } catch (const dialogs::ProgramEnded&) {
      throw;
    } catch (const std::exception&) {
    }
  }
}

enum class Advance { Continue, Skipped, HandedOver, Ended };

Advance AdvanceShow(ShowState& s, ShowHosts& h) {
  s.gShowPos = int16_t(s.gShowPos + 1);
  if (s.gShowPos > h.entries.Count()) {
    if (!h.main.LoopCollections()) {
      EndShow(s, h);
      return Advance::Ended;
    }
    // A whole pass that handed nothing to a player would repeat for ever with no window shown.
    if (!s.startedThisPass) {
      EndShow(s, h);
      return Advance::Ended;
    }
    s.startedThisPass = false;
    s.gShowPos = 1;
  }
  // The lower bound keeps the index valid for Item, which is 1-based.
  s.gCurMovieIdx = std::max<int16_t>(s.gShowPos, 1);
  Movie& m = h.entries.Item(s.gCurMovieIdx);
  if (IsSkippedByShow(m)) {
    // The show is unarmed at this point; the next ShowTick sees a skipped entry as current and
    // arms itself again, so each skipped entry costs one tick.
    s.gShowClipDone = true;
    h.main.SetPreviewPlaying();
    return Advance::Skipped;
  }
  s.gShowSavedLoop = m.LoopForever();
  // The forced value is temporary: ShowTick and EndShow write the saved one back.
  if (m.RemoteRepeat()) m.LoopForever(true);
  s.gShowClipDone = false;
  if (m.IsHTML()) {
    // Set before the hand-over, so the state is complete if a tick runs during the call.
    s.gShowArmed = true;
    s.gRealShowActive = false;
    s.startedThisPass = true;
    h.handOver.ShowWebPlshow(s.gCurMovieIdx);
    return Advance::HandedOver;
  }
  if (m.IsTrueRM()) {
    h.handOver.ClearSettingsPlayer();
    h.handOver.HideUnloadWeb();
    s.gShowArmed = true;
    s.startedThisPass = true;
    h.handOver.ShowRMFile(s.gCurMovieIdx);
    return Advance::HandedOver;
  }
  h.handOver.HideUnloadRealMedia();
  s.gRealShowActive = false;
  h.main.PumpEvents();
  h.main.PumpEvents();
  h.handOver.HideUnloadWeb();
  s.gRealShowActive = false;
  if (!h.player.SetUpAndStart(s.gCurMovieIdx)) {
    s.gShowArmed = false;
    s.gShowClipDone = true;
    EndShow(s, h);
    return Advance::Ended;
  }
  s.gShowArmed = true;
  s.gShowClipDone = false;
  s.startedThisPass = true;
  // Steps back so that the next advance lands on the same entry: at entry 3 the position becomes
  // 2, and adding 1 gives 3 again.
  if (h.entries.Item(s.gCurMovieIdx).LoopForever()) s.gShowPos = int16_t(s.gShowPos - 1);
  return Advance::Continue;
}

}  // namespace

void ShowState::ResetForStart() {
  gViewMode = 2;
  gCurMovieIdx = 1;
  gShowUserInput = false;
  gShowStop = false;
  gShowTick = 0;
  gShowPos = 0;
  startedThisPass = false;
}

bool IsSkippedByShow(const Movie& m) {
  return UCase(ModFile::ExtensionOf(m.MovieName())) == "CDA" || m.IsTrueQT4();
}

TickOutcome ShowTick(ShowState& s, ShowHosts& h) {
  try {
    s.gShowCleanupDue = true;
    s.gShowTick += 1;
    if (s.gShowTick == 1) {
      // The first tick has no entry to wait for, so it is made to advance at once.
      s.gShowArmed = true;
      s.gShowClipDone = true;
    }
    // The range test comes first because Item throws for an index outside the collection.
    if (s.gCurMovieIdx >= 1 && s.gCurMovieIdx <= h.entries.Count() && IsSkippedByShow(h.entries.Item(s.gCurMovieIdx))) {
      s.gShowArmed = true;
      s.gShowClipDone = true;
    }
    if (!s.gShowArmed) return TickOutcome::Waiting;
    TickOutcome outcome = TickOutcome::Waiting;
    if (s.gShowClipDone) {
      // Disarmed before the advance, which pumps events: a tick that runs inside it finds the show
      // unarmed and returns.
      s.gShowArmed = false;
      switch (AdvanceShow(s, h)) {
        case Advance::Ended: return TickOutcome::Ended;
        case Advance::Skipped: return TickOutcome::Skipped;
        case Advance::HandedOver: return TickOutcome::HandedOver;
        case Advance::Continue: outcome = TickOutcome::Started; break;
      }
    }
    if (s.gShowStop) {
      EndShow(s, h);
      return TickOutcome::Ended;
    }
    if (s.gShowUserInput) s.gShowClipDone = false;
    s.gShowUserInput = false;
    // Takes back a LoopForever forced by remote repeat; AdvanceShow has already used it to step
    // the position back.
    h.entries.Item(s.gCurMovieIdx).LoopForever(s.gShowSavedLoop);
    return outcome;
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception& e) {
    try {
      h.main.LogError(std::string("Show stopped: ") + e.what());
    } catch (const dialogs::ProgramEnded&) {
      throw;
    } catch (const std::exception&) {
    }
    EndShow(s, h);
    return TickOutcome::Ended;
  }
}

void EndShow(ShowState& s, ShowHosts& h) {
  ShowMainWindow& main = h.main;
  // Stays false if the write-back fails, so the player is then paused and cleared as for an
  // ordinary entry.
  bool web = false;
  EndStep(main, "write-back", [&] {
    Movie& m = h.entries.Item(s.gCurMovieIdx);
    web = m.IsHTML();
    if (!IsSkippedByShow(m)) m.LoopForever(s.gShowSavedLoop);
  });
  if (!web) {
    EndStep(main, "player pause", [&] {
      h.player.Pause();
      h.player.ClearFile();
    });
  }
  EndStep(main, "player release", [&] {
    // Clears until the name reads back empty, with a limit so that a player that keeps its file
    // cannot hang the end.
    for (int i = 0; i < ReleaseAttempts && h.player.HoldsFile(); ++i) h.player.ClearFile();
  });
  EndStep(main, "remote", [&] {
    if (h.remote.Visible()) h.remote.Hide();
  });
  EndStep(main, "show window", [&] { h.player.HideWindow(); });
  EndStep(main, "RealMedia window", [&] { h.handOver.HideUnloadRealMedia(); });
  EndStep(main, "web window", [&] { h.handOver.HideUnloadWeb(); });
  EndStep(main, "status timers", [&] { main.EnableStatusTimers(); });
  EndStep(main, "show window unload", [&] { h.player.UnloadWindow(); });
  EndStep(main, "show timer", [&] { main.StopShowTimer(); });
  // From here ShowKeyPress ignores keys, as it needs mode 2.
  s.gViewMode = 0;
  EndStep(main, "main window", [&] { main.ShowMain(); });
  EndStep(main, "stay on top", [&] {
    if (main.StayOnTop()) main.OnTop(true);
  });
  EndStep(main, "messages", [&] {
    for (int i = 0; i < EndMessagePasses; ++i) main.PumpEvents();
  });
  EndStep(main, "pointer", [&] { main.DefaultPointer(); });
  // Comes last, once the release of the show player has been tried and the main window asked to
  // show.
  EndStep(main, "preview", [&] { main.PreviewMovie(1); });
}

}  // namespace vyro::show
