// The Tools menu's CD-to-WAV command. Interim: the tools start the ripper after the minimise.
#include "tool_windows/tools_part.h"

#include "shell/frm_file_open.h"

namespace vyro::tool_windows {

void ToolsPart::mnu_CDTOWAV_Click() { w_.Label19_Click(); }

}  // namespace vyro::tool_windows
