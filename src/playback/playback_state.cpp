#include "playback/playback_state.h"

#include "platform/mci/mcibas.h"

namespace vyro {

bool gCDPlaying = false;
bool gAudioDisplayOn = false;
bool gRealShowActive = false;

namespace {

// In this program the CD stop (MCIbas::StopCD) also clears the two flags: installed where the flags
// are, so every program that has them has it.
void ClearCdFlags() {
  gCDPlaying = false;
  gAudioDisplayOn = false;
}
[[maybe_unused]] const bool cdFlagsClearedByTheStop = (MCIbas::SetAfterStopCD(&ClearCdFlags), true);

}  // namespace

void ResetPlaybackState() {
  gCDPlaying = false;
  gAudioDisplayOn = false;
  gRealShowActive = false;
}

}  // namespace vyro
