#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The ripper's rules without a window: the job record and list, the texts the windows show, the
// add dialog's split of chosen names, the rename, the track-length reply, the sample names.
namespace vyro::ripper {

// One conversion job: one CD track recorded into one WAV file.
class WavestoProc {
 public:
  int32_t TrackLength = 0;        // whole seconds
  std::string BitsPerSample;      // "8" or "16"
  std::string OutPutFilename;     // the WAV file's name, without folder
  std::string InputFilename;      // the track's full path ("/dev/sr0/Track01.cda")
  std::string SamplesPerSec;      // "11025", "22050" or "44100"
  bool MonoRec = false;           // always the opposite of StereoRec
  bool StereoRec = false;
};

// The shared job collection, 1-based as the program addresses it.
class JobList {
 public:
  int Count() const { return int(jobs_.size()); }
  WavestoProc& Item(int i) { return *jobs_.at(size_t(i - 1)); }
  const WavestoProc& Item(int i) const { return *jobs_.at(size_t(i - 1)); }
  void Add(const WavestoProc& j) { jobs_.push_back(std::make_shared<WavestoProc>(j)); }
  void Remove(int i) { jobs_.erase(jobs_.begin() + (i - 1)); }
  void Clear() { jobs_.clear(); }

 private:
  std::vector<std::shared_ptr<WavestoProc>> jobs_;
};

// A duration as the ripper writes it: above 60 seconds "Mm SSs" with two-digit seconds, else
// "0m Ss" (60 gives "0m 60s"); a negative value counts as 0.
std::string Formattime(long seconds);

// The job list's line and tool tip of a job.
std::string JobLine(const WavestoProc& job);
std::string JobToolTip(const WavestoProc& job);
// The sum of the jobs' lengths.
long BatchSeconds(const JobList& jobs);
// "0% Complete 3 files to Convert - 4m 06s Remaining."
std::string ListCaption(int lines, long totalSeconds);

// Exchanges job `selectedRow + 1` with its neighbour (up: the row above). False, changing nothing,
// when there is no selection or no neighbour.
bool MoveJob(JobList& jobs, int selectedRow, bool up);

// The add dialog's answer as the program receives it: the folder and the names, joined by NULs
// ("folder NUL name NUL name"), or one full path. The folder ends in "/".
struct SplitNames {
  std::string folder;
  std::vector<std::string> names;
};
SplitNames SplitChosenNames(const std::string& chosen);
// The chosen text for the files the open dialog returned.
std::string ChosenNamesText(const std::vector<std::string>& files);

// A new job's output name: the input's base name and ".WAV" ("Track03.cda" -> "Track03.WAV").
std::string DefaultOutputName(const std::string& input);
// The output name after a rename answer; nullopt (the name stays) for a cancel or an empty answer.
// A kind other than exactly "WAV" gets ".WAV" added ("take.wav" -> "take.wav.WAV").
std::optional<std::string> RenamedOutput(const std::optional<std::string>& answer);
// The file a job writes: the base name of its output name, ".WAV" added, in `folder`.
std::string OutputFileOf(const WavestoProc& job, const std::string& folder);

// The box that refuses a batch from job `first` on in which CD-track jobs would write one file,
// each replacing the file the one before it just wrote, with nobody asked: it names the first such
// file and its jobs (the tracks' paths and their lines in the list), and how many more names are
// shared. nullopt when each of them writes a file of its own.
std::optional<std::string> SharedOutputReason(const JobList& jobs, int first);

// The track number text of a track file: the last two characters of its base name ("07"); nullopt
// when they are not two digits.
std::optional<std::string> TrackTextOf(const std::string& trackFile);
// Whole seconds of a length reply "mm:ss:ff" ("03:25:40" -> 205); nullopt when unreadable.
std::optional<long> LengthSecondsOf(const std::string& reply);

// The sample names in the order they are tried.
const std::vector<std::string>& SampleNames();
// The first sample name for which `held(name)` is false; the last one when all are held.
template <class Held>
std::string PickSampleName(Held held) {
  for (const auto& n : SampleNames())
    if (!held(n)) return n;
  return SampleNames().back();
}
// The sample countdown's text at tick `counter` (0 at the first tick).
std::string CountdownText(int counter);

// Why a recording cannot be saved under `path` (a file or a folder), or nullopt when it can: the
// recorder's save command names the file in double quotes, which its name then cannot hold.
std::optional<std::string> UnsavableNameReason(const std::string& path);

// True when `input` is a CD track by its kind ("CDA" in any case).
bool IsCdTrack(const std::string& input);
// True when `input` is a WAV file by its kind ("WAV" in any case).
bool IsWaveFile(const std::string& input);

}  // namespace vyro::ripper
