#pragma once

// Program-wide values of the remote control panel and the reset of its windows.
// ResetProgramState() (shell/program_state.h) runs every folder's reset.
namespace vyro {

extern bool gRemoteRepeat;          // repeat switched on from the remote control
extern bool gNoLevelMeter;          // the animation window found no mixer or no output meter

// Unloads the remote control's windows (they load again on their next use).
void ResetRemoteWindows();
// Makes sure the remote's windows and players go with the application, before the window system
// does (each maker of a window calls it).
void RemoteWindowsEndWithTheApplication();
// Puts the remote control's windows and values back to their state at program start.
void ResetRemoteState();

}  // namespace vyro
