// The media settings and position commands the shell calls. Interim: the settings windows
// replace them; until then they open nothing and give the captions back.
#include "settings_windows/settings_windows_state.h"
#include "shell/frm_file_open.h"
#include "shell/shell_state.h"

namespace vyro {

void FrmFileOpen::mnu_Settings_Click() {
  gStartupToolFrame = 0;
  EnableAll();
}

void FrmFileOpen::mnu_Position_Click() {}

}  // namespace vyro
