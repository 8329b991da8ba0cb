#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/system.h"

// The analysis of an entry's file: its kind, attributes, dates and size.
namespace vyro {

class Movie;

// What one analysis found. A fact that could not be found stays unset, so the entry keeps its
// old value; `failed` says that the analysis ended early and is to be logged.
struct FileFacts {
  std::optional<std::string> FType;
  // FType is left to be read from the file when the entry is first asked for it (the load's file
  // test: see Movie::ReadKindLater); FType is then unset.
  bool kindLater = false;
  std::optional<bool> AttribA, AttribC, AttribH, AttribRO, AttribS;
  std::optional<std::string> Created, Accessed, Modified, Size;
  bool failed = false;
  int32_t errorNumber = 0;  // of the failure
  std::string errorDescription;
};

// Analyses the file `path` (an entry's Path followed by its MovieName). Addresses and the tracks
// of a CD drive are not files to analyse: nothing is found and nothing fails.
FileFacts AnalyseFilePath(const std::string& path);
// AnalyseFilePath of every path, the files queried on a few threads; the facts in the paths'
// order. Addresses and CD tracks are sorted out on the calling thread.
std::vector<FileFacts> AnalyseFilePaths(const std::vector<std::string>& paths);
// The date texts of times, each made once for the last time it was asked for: the files of a
// collection mostly share their times, and the time of the analysis changes once a second. For
// the files analysed together on one thread (the texts follow the time zone and the regional form
// in force when they are made).
class DateTexts {
 public:
  const std::string& Local(std::time_t t);
  const std::string& Utc(std::time_t t);

 private:
  struct Last {
    bool made = false;
    std::time_t at = 0;
    std::string text;
  };
  Last local_[2], utc_;
  int recent_ = 0;  // the one of local_ used last
};

// The facts of a file already queried (`info` nullopt: the file was not found); `dates`, when
// given, makes the date texts.
FileFacts FileFactsOf(const std::optional<system::FileInfo>& info, system::BinaryKind kind,
                      DateTexts* dates = nullptr);
// The FType text of a kind of program: only the old DOS, Win16 and OS/2 program headers have a
// name of their own; anything else is a "Document".
std::string KindText(system::BinaryKind kind);
// Writes the facts found into the entry's FType, attribute flags, Created, Accessed, Modified and
// Size (a failure is not reported here).
void ApplyFileFacts(Movie& movie, const FileFacts& facts);
// The facts of a file found on the local file system (not a folder) written into the entry, as
// ApplyFileFacts writes FileFactsOf(info, ..., &dates) with its kind left to be read from the file
// when it is first asked for (see Movie::ReadKindLater); made straight into the entry.
void ApplyLocalFileInfo(Movie& movie, const system::FileInfo& info, DateTexts& dates);

namespace SubMain {
// Analyses the file of entry `index` (1-based in gMovies) and writes the facts into its FType,
// attribute flags, Created, Accessed, Modified and Size. A failure is logged with the tag of
// string 178 and ends the analysis; the facts found before it are kept. Never raises.
void AnalyseFile(int16_t index);
// Writes facts found earlier into entry `index`, as AnalyseFile does with the facts it finds.
void ApplyFileFacts(int16_t index, const FileFacts& facts);
}  // namespace SubMain

}  // namespace vyro
