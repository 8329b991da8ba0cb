#pragma once
#include <cstdint>

// Program-wide values of the show sequencer, the status display and the audio animation. The folder
// keeps them under the program's names and puts them back to their start state in its reset;
// ResetProgramState() (shell/program_state.h) runs every folder's reset.
namespace vyro {

extern bool gAnimsStopped;          // the audio animation is stopped
extern bool gAnimClipPlaying;       // an audio-animation clip plays; the animation sequencer waits meanwhile
extern bool gWarnNoAnims;           // warn once that the animation clip list is empty
extern int16_t gViewMode;
extern bool gShowClipDone;          // the entry being shown has finished: the next show tick moves on           // the show's run mode: 1 normal, 2 while a collection show runs

// Sets every value above back to its state at program start.
void ResetShowState();

}  // namespace vyro
