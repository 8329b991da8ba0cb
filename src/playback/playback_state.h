#pragma once
// Program-wide values of the player back ends and the preview. The folder keeps them under the
// program's names and puts them back to their start state in its reset; ResetProgramState()
// (shell/program_state.h) runs every folder's reset.
namespace vyro {

extern bool gCDPlaying;             // CD audio plays (the CD play command sets it, the CD stop clears it)
extern bool gAudioDisplayOn;        // the audio display mode is on (an audio-only entry or a CD track plays)
extern bool gRealShowActive;        // a RealMedia entry of a show plays in the show's RealMedia window

// Sets every value above back to its state at program start.
void ResetPlaybackState();

}  // namespace vyro
