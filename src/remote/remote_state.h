#pragma once

// Program-wide values of the remote control panel: for now the state of its three windows (the
// stand-ins of shell/windows.h, reset where they are defined, interim_remote.cpp).
// ResetProgramState() (shell/program_state.h) runs every folder's reset.
namespace vyro {

extern bool gRemoteRepeat;          // repeat switched on from the remote control

// Puts the remote control's windows and values back to their state at program start.
void ResetRemoteState();

}  // namespace vyro
