#pragma once
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>

// Program-wide values of the shell: the start-up, the window modes and the frame. (The collection,
// the settings object, the collection file name and gStartupPending belong to the store; the
// values of each part of the main window live in that part's folder, <folder>/<folder>_state.h.)
// Truth values are bool; the program's -1/0 reading of them is the store's concern.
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
    answered_ = true;
    return *this;
  }
  // From now on the value is the check's answer.
  void await(std::shared_future<bool> check) { check_ = std::move(check); }
  // The check has answered (or there is none): reading will not wait or run it.
  bool settled() const;
  // The check runs elsewhere and has not answered yet: reading now would wait for it.
  bool running() const;
  operator bool() const;
  // Reads the value; false when it came from a check that failed or gave no answer in time (the
  // value then reads False without being the check's answer).
  bool answered() const;

 private:
  mutable std::optional<std::shared_future<bool>> check_;
  mutable bool value_;
  mutable bool answered_ = true;
};

// Start-up.
extern bool gEarlyStartup;            // the icon window has not yet been shown
extern PendingTruth gRealPlayerAvailable;  // the RealMedia player answered the probe
extern std::string gRealPlayerVersion;
extern std::string gCmdLineStartFile; // media file named on the command line
extern std::string gSavedStartupVid;  // the settings' start-up clip while the command line's stands in
extern bool gStartupClipPlaying;

// Window modes and frame.
extern bool gMiniMode;
extern bool gSmallFonts;              // chosen once at start-up by the font-size probe
extern bool gMinimised;               // the main window is hidden behind the minimised icon window
extern bool gWindowDragging;

// Sets every value above back to its state at program start (ResetProgramState runs it).
void ResetShellState();

}  // namespace vyro
