#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/profile/profile.h"

// The collection and settings file: one INI text that holds the program's settings and one
// collection. The reader takes every section's keys by position; the writer writes the whole file
// from a fixed template, in one atomic replace.
namespace vyro {

// The program's version: "Ver 2.0 - Rev - 1".
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 1;
std::string ProgramVersionText();

// The fixed reply address the reader gives Vyro2.ReplyTo.
inline constexpr const char* kReplyToAddress = "replies@vyroplex.example";

// One key of a section as the reader takes it: its name and its value without surrounding blanks.
struct IniKey {
  std::string name;
  std::string value;
};

// The file as the writer puts it down for `entries` entries and `clips` clips, before any value
// is filled in: every section with its padded key lines ("ProgramVersion       = "), two empty
// lines after each section, and one more line end at the very end.
profile::Document CollectionTemplate(int entries, int clips);

// True when the "[Vyro]" section in `keys` identifies a collection file: exactly eight keys, and
// the fifth is named "DefaultStartupVid" exactly (letter case counts).
bool IsCollectionSection(const std::vector<profile::KeyView>& keys);

// The writer's read-back check of a file it has put down: 0 when its "[Vyro]" section identifies
// a collection file, else the warning it calls for (4: no such section, 5: not eight keys, 6: the
// fifth key misnamed).
int CheckWrittenCollection(const std::string& path);

namespace INIModule {
// The value of one key, without surrounding blanks; "" when the key or the section is missing.
std::string ReadIniKey(const std::string& section, const std::string& key, const std::string& file);
// Writes one key in one atomic replace of the file; false when the file could not be written.
bool WriteIniKey(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& file);
}  // namespace INIModule

namespace SubMain {

// Fills `table` with the section's keys in file order; false (and `table` untouched) when the
// section is missing or holds no key.
bool ReadIniSection(const std::string& section, std::vector<IniKey>& table, const std::string& file);

// Loads the collection and settings file `file` ("" means gCollFile in the program folder) into
// gSettings, gAudMovies and gMovies (appending; callers empty the collections first). Supplies
// defaults and writes them back into the file, counts the start in the file, shows the first-run
// window for a file that was never run, reports missing media and ends the program through the
// dialogs layer on a damaged file. All write-backs of one load reach the file in one atomic
// replace, which starts once the settings are read; a write-back that changes nothing is not
// written. The error log default's failure is reported (error 17) before anything the load
// reports after it, and before a fatal end.
//
// `writeBacks`: Finished, the replace has ended when the load returns; MayGoOn (so that the
// window's thread does not wait for the disk), the replace of the write-backs that report nothing
// may still be under way (see FinishWriteBacks); HeldForStart, as MayGoOn, but that replace begins
// only once StartWriteBacks is called, or once something waits for the write-backs. (The start of
// the program loads with Finished: its write-backs are in the file before its window shows.)
enum class WriteBacks { Finished, MayGoOn, HeldForStart };
void LoadCollectionIni(const std::string& file, WriteBacks writeBacks = WriteBacks::Finished);

// Begins the write-backs that loads held (see HeldForStart) on a thread beside the program, or
// here when no thread can be made.
void StartWriteBacks();

// Waits for the write-backs that loads left being put down. This module's reads and writes of a
// collection file (a load, a save, the single-key and section calls) wait for them first, and so
// does the end of the program through dialogs::EndProgram (and the end of the process); code that
// reads a collection file by other means calls this first.
void FinishWriteBacks();

// True when `file` is a collection file (see IsCollectionSection).
bool IsValidCollection(const std::string& file);

// The ProgramVersion text of a collection file, or "Unknown and Corrupt". `flag` is set false for
// a damaged "[Vyro]" section and for a version beginning "Ver 3.1", true for any other version;
// a fifth key of another name leaves it as passed.
std::string GetCollectionVersion(const std::string& file, bool& flag);

// Writes the whole collection and settings file `file` in `folder` from gSettings, gMovies and
// gAudMovies. The text is built in memory and replaces the old file atomically, so a failure
// leaves the old file as it was. Returns false, after logging a warning, when the arguments are
// unusable or the file could not be written, with the reason in words in `reason` when given
// ("the file ... is read-only: Permission denied"); clears gSettings.IsDirty on success.
bool WriteINI(const std::string& folder, const std::string& file, std::string* reason = nullptr);

// Marks every entry and the settings object unchanged.
void ClearDirtyFlags();

}  // namespace SubMain
}  // namespace vyro
