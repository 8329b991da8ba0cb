#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The MPEG joiner's work without a window: the one-line record it leaves in "VyroCopy.bat", and
// the join itself, done in this process (binary, sources in order), never through a shell.
namespace vyro::mpegjoin {

// The record's line (without its line end): "Copy /b " & the sources joined by "+" & " " &
// folder & name & ".mpg". `folder` gets a "/" when it lacks one; the name is taken as typed.
std::string CopyLine(const std::string& folder, const std::vector<std::string>& fileNames,
                     const std::string& outputName);

// Writes `line` and CR LF as the whole of `batchFile` (an old one is deleted first); false when
// it could not be written.
bool WriteRecord(const std::string& batchFile, const std::string& line);

struct Result {
  bool ok = false;
  std::string file;    // the file that failed (a source, or the output)
  std::string reason;  // why, in words
  int64_t bytes = 0;   // bytes written to the output
};

// Joins `sources` end to end into `output`: the bytes go to a new temporary file in the output's
// folder, which replaces `output` only once every source has been read to its end. On failure
// the temporary is removed and `output` is left as it was. `pump`, when given, runs between
// blocks (so a window stays alive during a long join).
Result JoinFiles(const std::vector<std::string>& sources, const std::string& output,
                 const std::function<void()>& pump = {});

}  // namespace vyro::mpegjoin
