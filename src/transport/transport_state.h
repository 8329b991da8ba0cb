#pragma once
#include <cstdint>
// Program-wide values of the transport, the position slider and the time display. The folder keeps
// them under the program's names and puts them back to their start state in its reset;
// ResetProgramState() (shell/program_state.h) runs every folder's reset.
namespace vyro {

extern bool gPreviewPlaying;        // the preview player plays (play sets it, pause clears it)
extern int16_t gSavedFrameMode;     // the preview player's PositionUnit as a step hot spot's click saved it

// Sets every value above back to its state at program start.
void ResetTransportState();

}  // namespace vyro
