#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace vyro {

// The folder holding the running executable (and the `data/` folder of shipped files beside it).
std::filesystem::path ExecutableFolder();
// The shipped data folder: VYRO_DATA_DIR when set, else `data/` beside the executables.
std::filesystem::path ShippedDataFolder();
// The per-user program folder: $XDG_DATA_HOME/vyro, default ~/.local/share/vyro. Created on first
// use. Tests may point it elsewhere with SetProgramFolder.
std::filesystem::path ProgramFolder();
void SetProgramFolder(const std::filesystem::path& folder);
// Copies every shipped data file missing from the program folder into it (never overwriting a
// user's file); returns the names copied. Failures are reported in `error` and copying goes on.
std::vector<std::string> SeedProgramFolder(std::string* error = nullptr);
// The program folder as the program's texts use it: with a trailing "/".
std::string ProgramFolderText();
// Whether `folder` names the program folder, with a final "/" or without.
bool IsProgramFolder(const std::string& folder);
// The user's home folder (HOME, else the password entry's).
std::filesystem::path HomeFolder();
// Where a file dialog starts that has no folder of its own: the working folder, or the home folder
// when the working folder is the program folder, the programs' own folder or a folder that holds
// the programs' folder (such as the source tree they were built in), none of which holds the
// user's files.
std::filesystem::path WorkingStartFolder();

}  // namespace vyro
