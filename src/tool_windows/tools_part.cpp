#include "tool_windows/tools_part.h"

#include "platform/process/process.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"

namespace vyro::tool_windows {

ToolsPart::ToolsPart(FrmFileOpen& window) : w_(window) {}

void ToolsPart::Connect() {
  w_.SetMenuHandler(menus::Mnu_PlayshwithMouse, [this] { Mnu_PlayshwithMouse_Click(); });
  w_.SetMenuHandler(menus::Mnu_Exit, [this] { Mnu_Exit_Click(); });
  w_.SetMenuHandler(menus::mnu_CDTOWAV, [this] { mnu_CDTOWAV_Click(); });
  w_.SetMenuHandler(menus::mnu_Volume, [this] { mnu_Volume_Click(); });
}

void ToolsPart::mnu_Volume_Click() {
  try {
    if (auto program = process::Locate(process::Tool::VolumeControl)) process::Start(*program);
  } catch (const std::exception&) {
    // Errors are ignored.
  }
}

void ToolsPart::Mnu_Exit_Click() { w_.Label16_Click(); }

void ToolsPart::Mnu_PlayshwithMouse_Click() { w_.Label22_Click(); }

}  // namespace vyro::tool_windows

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::mnu_Volume_Click() { tools_->mnu_Volume_Click(); }
void FrmFileOpen::Mnu_Exit_Click() { tools_->Mnu_Exit_Click(); }
void FrmFileOpen::Mnu_PlayshwithMouse_Click() { tools_->Mnu_PlayshwithMouse_Click(); }
void FrmFileOpen::mnu_CDTOWAV_Click() { tools_->mnu_CDTOWAV_Click(); }

}  // namespace vyro
