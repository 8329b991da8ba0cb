#include "settings_windows/settings_part.h"

#include "settings_windows/custsize.h"
#include "settings_windows/frm_posit.h"

#include "shell/frm_file_open.h"
#include "shell/menu_table.h"

namespace vyro::settings_windows {

// A new main window starts with the position editor closed.
SettingsPart::SettingsPart(FrmFileOpen& window) : w_(window) { Frm_Posit().Unload(); }

SettingsPart::~SettingsPart() { delete custsize_; }

void SettingsPart::Connect() {
  w_.SetMenuHandler(menus::mnu_Settings, [this] { mnu_Settings_Click(); });
  w_.SetMenuHandler(menus::mnu_Position, [this] { mnu_Position_Click(); });
}

}  // namespace vyro::settings_windows

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::mnu_Settings_Click() { settings_->mnu_Settings_Click(); }
void FrmFileOpen::mnu_Position_Click() { settings_->mnu_Position_Click(); }

}  // namespace vyro
