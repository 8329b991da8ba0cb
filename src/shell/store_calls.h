#pragma once
#include <string>

// The calls of the collection store the shell makes, in one place.
namespace vyro::shell {

void LoadCollection(const std::string& file);  // SubMain.LoadCollectionIni ("" = the program's own)
// The start's load: the write-backs that report nothing are put down once the start calls
// StartWriteBacks (its window shown), so the window's thread does not wait for the disk and the
// first screen shares the processor with nothing it does not need (SubMain::FinishWriteBacks
// waits for them, and puts them down first when they have not begun).
void LoadCollectionAtStart(const std::string& file);
void StartWriteBacks();
bool WriteCollection(const std::string& folder, const std::string& file);  // SubMain.WriteINI
void ClearDirtyFlags();                        // SubMain.ClearDirtyFlags
bool AnyChanged();                             // any entry's or the settings' changed flag
// Empties the key DefaultStartupVid of [Vyro] in `file` (the one single-key write of the shell).
bool ClearStartupClipKey(const std::string& file);

}  // namespace vyro::shell
