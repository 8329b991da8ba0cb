/*
 * Defines the CD identification flag and resets it to false.
 */
#include "tool_windows/tool_windows_state.h"

namespace vyro {

bool gCDIdentDone = false;

void ResetToolWindowsState() { gCDIdentDone = false; }

}  // namespace vyro
