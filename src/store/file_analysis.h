#pragma once
#include <cstdint>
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
// The facts of a file already queried (`info` nullopt: the file was not found).
FileFacts FileFactsOf(const std::optional<system::FileInfo>& info, system::BinaryKind kind);
// Writes the facts found into the entry's FType, attribute flags, Created, Accessed, Modified and
// Size (a failure is not reported here).
void ApplyFileFacts(Movie& movie, const FileFacts& facts);

namespace SubMain {
// Analyses the file of entry `index` (1-based in gMovies) and writes the facts into its FType,
// attribute flags, Created, Accessed, Modified and Size. A failure is logged with the tag of
// string 178 and ends the analysis; the facts found before it are kept. Never raises.
void AnalyseFile(int16_t index);
// Writes facts found earlier into entry `index`, as AnalyseFile does with the facts it finds.
void ApplyFileFacts(int16_t index, const FileFacts& facts);
}  // namespace SubMain

}  // namespace vyro
