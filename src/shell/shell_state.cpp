#include "shell/shell_state.h"

namespace vyro {

bool PendingTruth::settled() const {
  return !check_ || check_->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

PendingTruth::operator bool() const {
  if (check_) {
    bool answer = false;
    const std::future_status status = check_->wait_for(std::chrono::seconds(0));
    if (status == std::future_status::deferred || status == std::future_status::ready ||
        check_->wait_for(kWait) == std::future_status::ready) {
      try {
        answer = check_->get();
      } catch (...) {
        answer = false;
      }
    }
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
int16_t gViewMode = 0;
bool gStartupClipPlaying = false;
bool gMiniMode = false;
bool gSmallFonts = true;
bool gMinimised = false;
bool gWindowDragging = false;
bool gSkinLoading = false;
std::string gSkinName;
int32_t gCaptionColour = 0;
int32_t gStripColour = 0;
bool gPreviewPlaying = false;
bool gCDPlaying = false;
bool gAudioDisplayOn = false;
bool gAnimsStopped = false;
bool gAnimClipPlaying = false;
bool gWarnNoAnims = false;
int16_t gStartupToolFrame = 0;
int16_t gCurMovieIdx = 0;

void ResetShellState() {
  gEarlyStartup = false;
  gRealPlayerAvailable = false;
  gRealPlayerVersion.clear();
  gCmdLineStartFile.clear();
  gSavedStartupVid.clear();
  gViewMode = 0;
  gStartupClipPlaying = false;
  gMiniMode = false;
  gSmallFonts = true;
  gMinimised = false;
  gWindowDragging = false;
  gSkinLoading = false;
  gSkinName.clear();
  gCaptionColour = 0;
  gStripColour = 0;
  gPreviewPlaying = false;
  gCDPlaying = false;
  gAudioDisplayOn = false;
  gAnimsStopped = false;
  gAnimClipPlaying = false;
  gWarnNoAnims = false;
  gStartupToolFrame = 0;
  gCurMovieIdx = 0;
}

}  // namespace vyro
