#pragma once
#include <string>

// The calls of the collection store the shell makes, in one place.
namespace vyro::shell {

// SubMain.LoadCollectionIni ("" = the program's own); its write-backs are in the file when it returns.
void LoadCollection(const std::string& file);
// SubMain.WriteINI; `reason` says why a write failed.
bool WriteCollection(const std::string& folder, const std::string& file, std::string* reason = nullptr);
// The box of a failed write of the collection: the program's own words, then why (when known).
std::string WriteFailedMessage(const std::string& reason);
void ClearDirtyFlags();                        // SubMain.ClearDirtyFlags
bool AnyChanged();                             // any entry's or the settings' changed flag
// A save of the collection (Save As, and the save that New, Open and the close offer) offers the
// current collection file's name in that file's folder: the folder of the collection last opened
// or saved (the folder of `gCollFile` until then: the program folder, or a collection's own folder
// when the command line named it). Taking what is offered writes the collection where it came
// from, the program's own file where the next start reads it. Vyro2.LoadFrom, which every import
// also sets to the media's folder, is not where a collection lies.
std::string CollectionSaveName();
std::string CollectionSaveFolder();
// The collection was opened from, or saved into, the file `path`.
void SetCollectionFile(const std::string& path);
// The extension the save dialogs of a collection add to a name typed without one, so that Open
// takes the file again (dialogs::FileDialogRequest::defaultExtension).
inline constexpr const char* kCollectionExtension = "INI";
// Every save of the collection into a file the user chose (Save As, and the save that New, Open
// and the close offer): the name as the save dialog handed it back (completed with the extension
// above, and asked about before it replaces a file, by the dialog itself), Vyro2.LoadFrom set to
// its folder, the collection and settings written there (SubMain.WriteINI). When the write
// succeeds the file is the collection's own (gCollFile and the folder the next save offers); a
// failed write changes neither. True when the write succeeded; `reason` says why a write failed.
bool SaveCollectionTo(const std::string& path, std::string* reason = nullptr);
void ResetCollectionFolder();
// Empties the key DefaultStartupVid of [Vyro] in `file` (the one single-key write of the shell).
bool ClearStartupClipKey(const std::string& file);

}  // namespace vyro::shell
