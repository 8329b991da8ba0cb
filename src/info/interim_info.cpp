// The help command the shell calls. Interim: the web window replaces it; until then the help page
// opens in the desktop's browser when it is there.
#include "base/folders.h"
#include "platform/process/process.h"
#include "shell/frm_file_open.h"

#include <filesystem>

namespace vyro {

void FrmFileOpen::mnu_VyroHlp_Click() {
  const std::string page = ProgramFolderText() + "Vyrohlp.htm";
  if (std::filesystem::exists(page)) process::OpenDocument(page);
}

}  // namespace vyro
