// The help command the shell calls. Interim: the web window replaces it; until then the help page
// opens in the desktop's browser when it is there.
#include "info/info_part.h"

#include "base/folders.h"
#include "platform/process/process.h"

#include <filesystem>

namespace vyro::info {

void InfoPart::mnu_VyroHlp_Click() {
  const std::string page = ProgramFolderText() + "Vyrohlp.htm";
  if (std::filesystem::exists(page)) process::OpenDocument(page);
}

}  // namespace vyro::info
