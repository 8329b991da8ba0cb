#pragma once
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>

// Program-wide state of the main program that the shell keeps and every window reads. (The
// collection, the settings object, the collection file name and gStartupPending belong to the
// store.) Truth values are bool; the program's -1/0 reading of them is the store's concern.
namespace vyro {

// A truth value whose check may not have given its answer yet: a check put off until the value is
// first read, or one running elsewhere. Reading it takes the check's answer (runs a put-off check,
// waits at most `kWait` for a running one; a check that gives none, or fails, reads False);
// assigning it sets it outright and forgets the check.
class PendingTruth {
 public:
  static constexpr std::chrono::seconds kWait{20};

  PendingTruth(bool value = false) : value_(value) {}
  PendingTruth& operator=(bool value) {
    check_.reset();
    value_ = value;
    return *this;
  }
  // From now on the value is the check's answer.
  void await(std::shared_future<bool> check) { check_ = std::move(check); }
  // The check has answered (or there is none): reading will not wait or run it.
  bool settled() const;
  operator bool() const;

 private:
  mutable std::optional<std::shared_future<bool>> check_;
  mutable bool value_;
};

// Start-up.
extern bool gEarlyStartup;            // the icon window has not yet been shown
extern PendingTruth gRealPlayerAvailable;  // the RealMedia player answered the probe
extern std::string gRealPlayerVersion;
extern std::string gCmdLineStartFile; // media file named on the command line
extern std::string gSavedStartupVid;  // the settings' start-up clip while the command line's stands in
extern int16_t gViewMode;             // 1 normal, 2 while a collection show runs
extern bool gStartupClipPlaying;

// Window modes and frame.
extern bool gMiniMode;
extern bool gSmallFonts;              // chosen once at start-up by the font-size probe
extern bool gMinimised;               // the main window is hidden behind the minimised icon window
extern bool gWindowDragging;
extern bool gSkinLoading;
extern std::string gSkinName;         // the built-in skin last chosen by a command
extern int32_t gCaptionColour;        // detail captions
extern int32_t gStripColour;          // start colour of the caption strip (0: unset)

// Playback and animation flags the shell reads and sets.
extern bool gPreviewPlaying;
extern bool gCDPlaying;
extern bool gAudioDisplayOn;
extern bool gAnimsStopped;
extern bool gAnimClipPlaying;
extern bool gWarnNoAnims;
extern int16_t gStartupToolFrame;     // the media settings window's first tool frame
extern int16_t gCurMovieIdx;

// Sets every value above back to its state at program start (tests start each case afresh).
void ResetShellState();

}  // namespace vyro
