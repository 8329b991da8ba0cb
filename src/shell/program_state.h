#pragma once

// Every folder's program-wide values back to their state at program start: the shell's
// (shell_state.h) and those of each part of the main window (<folder>/<folder>_state.h). Tests
// call it to start each case afresh. The collection store keeps its own values.
namespace vyro {

void ResetProgramState();

}  // namespace vyro
