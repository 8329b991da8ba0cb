// Tool commands of the main window that the shell's key table reaches.
#include "platform/process/process.h"
#include "shell/frm_file_open.h"

namespace vyro {

void FrmFileOpen::mnu_Volume_Click() {
  try {
    if (auto program = process::Locate(process::Tool::VolumeControl)) process::Start(*program);
  } catch (const std::exception&) {
    // Errors are ignored.
  }
}

}  // namespace vyro
