#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The MPEG joiner's work without a window: the one-line record it leaves in "VyroCopy.bat", and
// the join itself, done in this process through the media library, never through a shell.
namespace vyro::mpegjoin {

// The output's file name for the name the user typed: the name with ".mpg" added, unless it ends
// in ".mpg" already (in any letter case).
std::string OutputName(const std::string& typed);

// The record's line (without its line end): "Copy /b " & the sources joined by "+" & " " &
// folder & the output's name (OutputName). `folder` gets a "/" when it lacks one.
std::string CopyLine(const std::string& folder, const std::vector<std::string>& fileNames,
                     const std::string& outputName);

// The record's file: "VyroCopy.bat" in the program folder.
std::string RecordFile();

// Writes `line` and CR LF as the whole of `batchFile` (an old one is deleted first); false when
// it could not be written.
bool WriteRecord(const std::string& batchFile, const std::string& line);

struct Result {
  bool ok = false;
  bool stopped = false;  // the join was stopped before its end: nothing was written
  std::string file;      // the file that failed (a source, or the output)
  std::string reason;    // why, in words
  int64_t bytes = 0;     // bytes written to the output
};

// Joins `sources`, in order, into `output` as one MPEG clip whose timestamps run on from part to
// part (through the media library, see media::JoinClips). The clip is written to a temporary file
// in the output's folder that has no name while it is written (where the file system allows; else
// it is called ".vyrojoin." and six letters or digits), and takes the output's place only once
// whole. On failure, or when `goOn` (asked before each source and every few hundred packets)
// answers false, nothing is left and `output` is as it was.
Result JoinFiles(const std::vector<std::string>& sources, const std::string& output,
                 const std::function<bool()>& goOn = {});

// Removes from `folder` the joins' temporaries that no join holds: those of joins that were
// killed before their end.
void RemoveStaleTemporaries(const std::string& folder);
// Whether a file name is that of a join's temporary.
bool IsTemporaryName(const std::string& name);

}  // namespace vyro::mpegjoin
