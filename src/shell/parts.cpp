// The one place that knows every part of the main window: it defines ResetProgramState() over
// every folder's values.
#include "shell/program_state.h"

#include "editing/editing_state.h"
#include "info/info_state.h"
#include "playback/playback_state.h"
#include "remote/remote_state.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/shell_state.h"
#include "show/show_state.h"
#include "skin/skin_state.h"
#include "tool_windows/tool_windows_state.h"
#include "transport/transport_state.h"

namespace vyro {

void ResetProgramState() {
  ResetShellState();
  ResetPlaybackState();
  ResetTransportState();
  ResetEditingState();
  ResetShowState();
  ResetSkinState();
  ResetSettingsWindowsState();
  ResetRemoteState();
  ResetInfoState();
  ResetToolWindowsState();
}

}  // namespace vyro
