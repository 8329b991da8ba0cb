#include "shell/store_calls.h"

#include "base/folders.h"
#include "store/collection.h"
#include "store/collection_file.h"

namespace vyro::shell {

void LoadCollection(const std::string& file) { SubMain::LoadCollectionIni(file); }

bool WriteCollection(const std::string& folder, const std::string& file) { return SubMain::WriteINI(folder, file); }

void ClearDirtyFlags() { SubMain::ClearDirtyFlags(); }

bool AnyChanged() {
  if (gSettings.IsDirty()) return true;
  for (const Movie& m : gMovies)
    if (m.IsDirty()) return true;
  return false;
}

bool ClearStartupClipKey(const std::string& file) {
  // The key is emptied in the file that was loaded: a bare name lies in the program folder.
  const std::string path = !file.empty() && file[0] == '/' ? file : ProgramFolderText() + file;
  return INIModule::WriteIniKey("Vyro", "DefaultStartupVid", "", path);
}

}  // namespace vyro::shell
