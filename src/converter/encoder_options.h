#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The encoder adapter's own logic: its options (the set the converter front end writes), what it
// learns of the input, and the ffmpeg argument vector that makes the MPEG-1 system stream those
// options describe, with a note for everything it cannot honour.
namespace vyro::encoder {

// Exit codes of the adapter.
enum ExitCode : int {
  Done = 0,
  BadOptions = 2,     // unknown option, bad value, unreadable parameter file, missing names
  BadInput = 3,       // input missing, unreadable, or without usable streams
  ToolMissing = 4,    // ffmpeg or ffprobe not found on PATH
  EncodeFailed = 5,   // ffmpeg failed, or the output could not be written
};

struct EncoderOptions {
  bool ignoreErrors = false;                   // -e
  std::optional<std::string> paramFile;        // -p NAME
  bool jointStereo = false;                    // -j
  int motion = 0;                              // -m 0..4
  bool videoCD = false;                        // -v
  std::optional<int> systemKbit;               // -s kbit/s
  std::optional<int> vbv;                      // -y, units of 16 kbit
  std::optional<std::pair<int, int>> crop;     // -c W H
  bool videoOnly = false;                      // -n
  std::optional<int> frameRateCode;            // -f 0..5 (0: none chosen)
  std::optional<int> layer;                    // -l 1..2
  std::optional<int> audioKbit;                // -a kbit/s
  std::string input;
  std::string output;                          // empty: derived from the input
};

struct ParseResult {
  EncoderOptions options;
  std::string error;  // empty when the arguments were good
  bool ok() const { return error.empty(); }
};

// Parses the arguments (without the program name): options, then the input and the output name.
// "--" ends the options.
ParseResult ParseArgs(const std::vector<std::string>& args);

// The words of a parameter file: options written as on the command line, separated by blanks or
// line ends; a word starting with "#" begins a comment that runs to the line's end.
std::vector<std::string> ParameterWords(const std::string& text);
// Applies a parameter file's options over `o` (the file's values win). Names and "-p" are not
// allowed in it. Returns an error text, or "" when all were good.
std::string ApplyParameterFile(EncoderOptions& o, const std::string& text);

// What the adapter needs to know of the input.
struct SourceInfo {
  bool hasVideo = false;
  int width = 0;
  int height = 0;
  int fpsNum = 0;
  int fpsDen = 1;
  bool hasAudio = false;
  int sampleRate = 0;
  int channels = 0;
};
// Reads ffprobe's compact output (one "key=value|key=value" line per stream).
SourceInfo ParseProbe(const std::string& text);
// ffprobe's arguments (without the program name) for an input.
std::vector<std::string> ProbeArgs(const std::string& input);

// How a file is named to ffmpeg and ffprobe: "file:" and the absolute path, so a name that looks
// like one of their protocols ("pipe:0", "data:x.avi", "subfile:x.avi") is still the file.
std::string FileUrl(const std::string& path);

// The hidden temporary file name the encoding is written to before it is renamed to
// `outputName` (a file name without folder): "." + the name + ".XXXXXX" (mkstemp's template),
// with the name shortened, at a character boundary, so that the whole is never longer than
// `nameMax` bytes when the output name itself is not.
std::string TemporaryNameTemplate(const std::string& outputName, size_t nameMax);

// The output name used when none is given: the input's, with the extension of its file-name part
// (not a leading ".") replaced by ".mpg"; a name without one gets ".mpg" added.
std::string DefaultOutputName(const std::string& input);

struct Plan {
  std::vector<std::string> ffmpegArgs;  // without the program name
  std::vector<std::string> notes;       // what cannot be honoured, and what was chosen instead
  std::string error;                    // empty when the plan can run
  bool ok() const { return error.empty(); }
};
// The ffmpeg run that writes `target` (a temporary name; the caller renames it when done). The
// input and the target are passed through FileUrl.
Plan PlanEncoding(const EncoderOptions& o, const SourceInfo& src, const std::string& target,
                  bool haveTwolame);

// Help text shown for bad options.
std::string Usage();

}  // namespace vyro::encoder
