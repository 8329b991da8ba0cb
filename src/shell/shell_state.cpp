/*
 * Reading a PendingTruth settles its check once into a stored value, while settled() and running()
 * only poll it with a zero wait and leave it in place.
 */
#include "shell/shell_state.h"

namespace vyro {

bool PendingTruth::settled() const {
  return !check_ || check_->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool PendingTruth::running() const {
  return check_ && check_->wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
}

bool PendingTruth::answered() const {
  (void)bool(*this);
  return answered_;
}

PendingTruth::operator bool() const {
  if (check_) {
    bool answer = false;
    answered_ = false;
    const std::future_status status = check_->wait_for(std::chrono::seconds(0));
    // Waiting never makes a deferred check ready, so it goes straight to get(), which runs it on
    // this thread.
    if (status == std::future_status::deferred || status == std::future_status::ready ||
        check_->wait_for(kWait) == std::future_status::ready) {
      try {
        answer = check_->get();
        answered_ = true;
      } catch (...) {
        answer = false;
      }
    }
    // The outcome is now final: after a 20-second timeout, later reads give False at once, even if
    // the check answers afterwards.
    check_.reset();
    value_ = answer;
  }
  return value_;
}

bool gEarlyStartup = false;
PendingTruth gRealPlayerAvailable = false;
std::string gRealPlayerVersion;
std::string gCmdLineStartFile;
std::string gSavedStartupVid;
bool gStartupClipPlaying = false;
bool gMiniMode = false;
bool gSmallFonts = true;
bool gMinimised = false;
bool gWindowDragging = false;

// The values repeat the initialisers above, so a changed default must be changed in both places.
void ResetShellState() {
  gEarlyStartup = false;
  gRealPlayerAvailable = false;
  gRealPlayerVersion.clear();
  gCmdLineStartFile.clear();
  gSavedStartupVid.clear();
  gStartupClipPlaying = false;
  gMiniMode = false;
  gSmallFonts = true;
  gMinimised = false;
  gWindowDragging = false;
}

}  // namespace vyro
