#pragma once
#include <string>

// Program-wide values of the collection editing and the media import, with their start state in
// the reset below. ResetProgramState() (shell/program_state.h) runs every folder's reset.
namespace vyro {

// The full path of a collection file dropped on the window: Open takes it instead of showing its
// dialog, and every ending of Open empties it.
extern std::string gDroppedFile;

// Puts this folder's values back to their state at program start.
void ResetEditingState();

}  // namespace vyro
