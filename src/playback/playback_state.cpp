#include "playback/playback_state.h"

namespace vyro {

bool gCDPlaying = false;
bool gAudioDisplayOn = false;
bool gRealShowActive = false;

void ResetPlaybackState() {
  gCDPlaying = false;
  gAudioDisplayOn = false;
  gRealShowActive = false;
}

}  // namespace vyro
