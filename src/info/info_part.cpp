#include "info/info_part.h"

#include "shell/frm_file_open.h"
#include "shell/menu_table.h"

namespace vyro::info {

InfoPart::InfoPart(FrmFileOpen& window) : w_(window) {}

void InfoPart::Connect() { w_.SetMenuHandler(menus::mnu_VyroHlp, [this] { mnu_VyroHlp_Click(); }); }

}  // namespace vyro::info

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::mnu_VyroHlp_Click() { info_->mnu_VyroHlp_Click(); }

}  // namespace vyro
