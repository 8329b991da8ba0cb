#include "playback/playback_state.h"

namespace vyro {

bool gCDPlaying = false;
bool gAudioDisplayOn = false;

void ResetPlaybackState() {
  gCDPlaying = false;
  gAudioDisplayOn = false;
}

}  // namespace vyro
