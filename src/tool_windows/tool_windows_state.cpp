#include "tool_windows/tool_windows_state.h"

namespace vyro {

void ResetToolWindowsState() {}

}  // namespace vyro
