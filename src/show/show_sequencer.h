#pragma once
#include <cstdint>
#include <string>

#include "show/show_state.h"

// The collection show's state machine: the values through which the show timer (TimePlayShow,
// every 200 ms) and the windows that play or steer a show meet, and the timer's tick as a step
// over small interfaces, so that a show runs the same against the real windows and against fakes.
namespace vyro {

class Movie;

namespace show {

// Whether the show skips an entry: an audio-CD track (kind "CDA") or an outside-viewer entry.
bool IsSkippedByShow(const Movie& m);

// ---- What the tick uses of the rest of the program ------------------------------------------

// The entries of the collection, 1-based; Item fails (throws) for an index outside 1..Count().
class ShowEntries {
 public:
  virtual ~ShowEntries() = default;
  virtual int Count() = 0;
  virtual Movie& Item(int index) = 0;
};

// The show window and its player.
class ShowPlayer {
 public:
  virtual ~ShowPlayer() = default;
  // Sets the player up for entry `index`, shows the window and starts the entry. False when the
  // player holds no file afterwards (it did not take the file).
  virtual bool SetUpAndStart(int index) = 0;
  virtual void Pause() = 0;
  virtual bool HoldsFile() = 0;  // the FileName reads back non-empty
  virtual void ClearFile() = 0;  // FileName := ""
  virtual void HideWindow() = 0;
  virtual void UnloadWindow() = 0;
};

// The windows a show hands entries to: the web window (modeless: it raises gShowClipDone whenever
// it leaves the screen during a show) and the full-screen RealMedia window.
class ShowHandOver {
 public:
  virtual ~ShowHandOver() = default;
  virtual void ShowWebPlshow(int index) = 0;
  virtual void ShowRMFile(int index) = 0;
  virtual void ClearSettingsPlayer() = 0;  // the media settings window's player: FileName ""
  virtual void HideUnloadRealMedia() = 0;
  virtual void HideUnloadWeb() = 0;
};

// The main window and the program around the show.
class ShowMainWindow {
 public:
  virtual ~ShowMainWindow() = default;
  virtual bool LoopCollections() = 0;  // "Loop Collections on playback" ticked
  virtual bool StayOnTop() = 0;        // "Stay On Top" ticked
  virtual void PumpEvents() = 0;
  virtual void SetPreviewPlaying() = 0;  // gPreviewPlaying := -1
  virtual void EnableStatusTimers() = 0;  // Timer1 and Timer6 on
  virtual void StopShowTimer() = 0;       // TimePlayShow off
  virtual void ShowMain() = 0;            // the main window shown, modeless
  virtual void OnTop(bool on) = 0;
  virtual void DefaultPointer() = 0;      // the main window's mouse pointer back to the default
  virtual void PreviewMovie(int index) = 0;  // forced preview
  virtual void LogError(const std::string& text) = 0;
};

// The remote control window.
class ShowRemote {
 public:
  virtual ~ShowRemote() = default;
  virtual bool Visible() = 0;
  virtual void Hide() = 0;
};

struct ShowHosts {
  ShowEntries& entries;
  ShowPlayer& player;
  ShowHandOver& handOver;
  ShowMainWindow& main;
  ShowRemote& remote;
};

// What one tick did.
enum class TickOutcome {
  Waiting,     // not armed, or the playing checks ran on the current entry
  Skipped,     // the advance landed on an entry the show skips
  HandedOver,  // the advance handed an entry to the web or RealMedia window
  Started,     // the advance started an entry on the show player (the playing checks ran)
  Ended,       // the show ended in this tick
};

// One tick of the show timer. A failing player, window or entry call inside the tick ends the
// show through its end steps and is logged, so the main window never stays hidden.
TickOutcome ShowTick(ShowState& s, ShowHosts& h);

// The end of the show: write-back, the players released, windows hidden, timers back, the main
// window shown with the first entry previewed. Each step that fails is logged and the next runs.
void EndShow(ShowState& s, ShowHosts& h);

}  // namespace show
}  // namespace vyro
