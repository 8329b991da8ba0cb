#pragma once

// Program-wide values of the information, web and about windows, with their start state in the
// reset below. ResetProgramState() (shell/program_state.h) runs every folder's reset.
#include <string>

namespace vyro {

extern std::string gWebURL;         // the address or help page the web window opens
extern bool gWebFromNotice;         // the first-run notice opened the web window
extern std::string gInfoViewMode;   // "SysInfo" while frmView shows the system report

// Puts this folder's values back to their state at program start.
void ResetInfoState();

}  // namespace vyro
