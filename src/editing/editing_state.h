#pragma once

// Program-wide values of the collection editing and the media import. None yet: the values this
// folder's part of the program adds go here, with their start state in the reset below.
// ResetProgramState() (shell/program_state.h) runs every folder's reset.
namespace vyro {

// Puts this folder's values back to their state at program start.
void ResetEditingState();

}  // namespace vyro
