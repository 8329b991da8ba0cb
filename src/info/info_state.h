#pragma once

// Program-wide values of the information, web and about windows. None yet: the values this folder's
// part of the program adds go here, with their start state in the reset below. ResetProgramState()
// (shell/program_state.h) runs every folder's reset.
namespace vyro {

// Puts this folder's values back to their state at program start.
void ResetInfoState();

}  // namespace vyro
