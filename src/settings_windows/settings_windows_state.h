#pragma once
#include <cstdint>

// Program-wide values of the media settings and positioning windows. The folder keeps them under
// the program's names and puts them back to their start state in its reset; ResetProgramState()
// (shell/program_state.h) runs every folder's reset.
namespace vyro {

extern int16_t gStartupToolFrame;   // the tool frame the media settings window opens on (1 zoom, 3 speed, 4 looping)
extern int16_t gCurMovieIdx;        // the entry the media settings window works on
extern int16_t gPanStep;            // the media settings window's pan step, twips

// Sets every value above back to its state at program start.
void ResetSettingsWindowsState();

}  // namespace vyro
