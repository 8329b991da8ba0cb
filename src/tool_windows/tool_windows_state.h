#pragma once

// Program-wide values of the media tools and the Tools menu, with their start state in the reset
// below. ResetProgramState() (shell/program_state.h) runs every folder's reset.
namespace vyro {

// The CD identification has asked its question or applied a cached disc entry for this
// collection: it asks only while this is false. Open Collection, New Collection and the start of
// adding media clear it.
extern bool gCDIdentDone;

// Puts this folder's values back to their state at program start.
void ResetToolWindowsState();

}  // namespace vyro
