#pragma once
#include <string>

// The calls of the collection store the shell makes, in one place.
namespace vyro::shell {

// SubMain.LoadCollectionIni ("" = the program's own); its write-backs are in the file when it returns.
void LoadCollection(const std::string& file);
bool WriteCollection(const std::string& folder, const std::string& file);  // SubMain.WriteINI
void ClearDirtyFlags();                        // SubMain.ClearDirtyFlags
bool AnyChanged();                             // any entry's or the settings' changed flag
// Empties the key DefaultStartupVid of [Vyro] in `file` (the one single-key write of the shell).
bool ClearStartupClipKey(const std::string& file);

}  // namespace vyro::shell
