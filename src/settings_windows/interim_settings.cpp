// The media settings and position commands the shell calls. Interim: the settings windows
// replace them; until then they open nothing and give the captions back.
#include "settings_windows/settings_part.h"

#include "settings_windows/interim_windows.h"

#include "settings_windows/settings_windows_state.h"
#include "shell/frm_file_open.h"

namespace vyro::settings_windows {

void SettingsPart::mnu_Settings_Click() {
  gStartupToolFrame = 0;
  w_.EnableAll();
}

void SettingsPart::mnu_Position_Click() {}

PositionEditorWindow& Frm_Posit() {
  static PositionEditorWindow window;
  return window;
}

}  // namespace vyro::settings_windows
