/*
 * Passes the shell's loads and writes on to the collection store and remembers the folder the
 * collection lies in. SaveCollectionTo writes first and then moves gCollFile and that folder
 * together; CollectionSaveName and CollectionSaveFolder build the next offer from the two. While
 * no folder is remembered, the offer falls back on gCollFile's own path or the program folder.
 */
#include "shell/store_calls.h"

#include "base/folders.h"
#include "base/strings.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/mod_file.h"

namespace vyro::shell {

void LoadCollection(const std::string& file) { SubMain::LoadCollectionIni(file); }

bool WriteCollection(const std::string& folder, const std::string& file, std::string* reason) {
  return SubMain::WriteINI(folder, file, reason);
}

std::string WriteFailedMessage(const std::string& reason) {
  std::string text = "Failed to write data, Please consult the Error Log";
  if (reason.empty()) return text;
  std::string why = WithFullStop(reason);
  // Only a plain lower-case letter is raised, 'd' to 'D'; other first characters stay.
  if (why.front() >= 'a' && why.front() <= 'z') why.front() = char(why.front() - 'a' + 'A');
  return text + "\r\n\r\n" + why;
}

void ClearDirtyFlags() { SubMain::ClearDirtyFlags(); }

bool AnyChanged() {
  if (gSettings.IsDirty()) return true;
  for (const Movie& m : gMovies)
    if (m.IsDirty()) return true;
  return false;
}

namespace {
bool IsFullPath(const std::string& file) { return !file.empty() && file[0] == '/'; }
// One string shared by the functions below; empty means no folder has been set.
std::string& CollectionFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

std::string CollectionSaveName() { return ModFile::FileNameOf(gCollFile); }

std::string CollectionSaveFolder() {
  if (!CollectionFolder().empty()) return CollectionFolder();
  return IsFullPath(gCollFile) ? ModFile::FolderOf(gCollFile) : ProgramFolderText();
}

void SetCollectionFile(const std::string& path) { CollectionFolder() = ModFile::FolderOf(path); }

void ResetCollectionFolder() { CollectionFolder().clear(); }

bool SaveCollectionTo(const std::string& path, std::string* reason) {
  gSettings.LoadFrom(ModFile::FolderOf(path));
  // On failure gCollFile and the remembered folder stay, while LoadFrom already holds the new
  // folder.
  if (!WriteCollection(ModFile::FolderOf(path), ModFile::FileNameOf(path), reason)) return false;
  // gCollFile keeps the bare name, so the folder must be remembered separately.
  gCollFile = ModFile::FileNameOf(path);
  SetCollectionFile(path);
  return true;
}

bool ClearStartupClipKey(const std::string& file) {
  // The key is emptied in the file that was loaded: a bare name lies in the program folder.
  const std::string path = IsFullPath(file) ? file : ProgramFolderText() + file;
  return INIModule::WriteIniKey("Vyro", "DefaultStartupVid", "", path);
}

}  // namespace vyro::shell
