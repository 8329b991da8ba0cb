/*
 * Holds the ripper's job texts, naming rules and list operations, apart from any window or device.
 * Chosen files travel as one string with NUL separators, built by ChosenNamesText and taken apart
 * by SplitChosenNames. Output names all pass through baseName, so the default name, the written
 * file and the check for shared names agree on how a name is formed. Job positions in a JobList
 * count from 1, while MoveJob takes a list row counted from 0.
 */
#include "ripper/rip_logic.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "store/mod_file.h"

namespace vyro::ripper {

namespace {
std::string upper(std::string s) {
  // The cast matters: toupper is undefined for a negative char, as bytes of non-ASCII names can
  // be.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
// Strips blanks only; NULs must survive, because SplitChosenNames trims text that still holds its
// separators.
std::string trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
std::string channelsText(const WavestoProc& j) { return j.StereoRec ? " Stereo" : " Mono"; }
std::string baseName(const std::string& path) {
  std::string stripped;
  try {
    stripped = ModFile::StripExtension(path);
  } catch (const std::exception&) {
    stripped = path;  // a name too short to have a kind keeps its whole self
  }
  return ModFile::FileNameOf(stripped);
}
}  // namespace

// 205 gives "3m 25s" and 65 gives "1m 05s", but below a minute the seconds are not padded: 5 gives
// "0m 5s". Negative lengths count as 0.
std::string Formattime(long seconds) {
  if (seconds < 0) seconds = 0;
  if (seconds > 60) {
    const long s = seconds % 60;
    return std::to_string(seconds / 60) + "m " + (s < 10 ? "0" : "") + std::to_string(s) + "s";
  }
  return "0m " + std::to_string(seconds) + "s";
}

std::string JobLine(const WavestoProc& j) {
  return ModFile::FileNameOf(j.InputFilename) + " " + Formattime(j.TrackLength) + " To > " + j.OutPutFilename +
         " - " + j.SamplesPerSec + "Khz" + " - " + j.BitsPerSample + " Bps" + " - " + channelsText(j);
}

std::string JobToolTip(const WavestoProc& j) {
  return j.InputFilename + " - Duration = " + Formattime(j.TrackLength) + " - Record at - " + j.SamplesPerSec +
         "Khz" + " - " + j.BitsPerSample + " Bps" + " - " + channelsText(j);
}

long BatchSeconds(const JobList& jobs) {
  long total = 0;
  for (int i = 1; i <= jobs.Count(); ++i) total += jobs.Item(i).TrackLength;
  return total;
}

std::string ListCaption(int lines, long totalSeconds) {
  return "0% Complete " + std::to_string(lines) + " files to Convert - " + Formattime(totalSeconds) + " Remaining.";
}

bool MoveJob(JobList& jobs, int s, bool up) {
  if (s < 0 || s >= jobs.Count()) return false;
  // Row s is job s + 1, so the job above it is s and the one below is s + 2. Moving row 0 up gives
  // neighbour 0 and is refused.
  const int neighbour = up ? s : s + 2;  // 1-based
  if (neighbour < 1 || neighbour > jobs.Count()) return false;
  std::swap(jobs.Item(s + 1), jobs.Item(neighbour));
  return true;
}

// Accepts either one full path or a folder followed by names, each after a NUL. "/music", NUL,
// "a.cda", NUL, "b.cda" gives the folder "/music/" and the names "a.cda" and "b.cda"; the single
// path "/music/a.cda" gives the same folder and one name.
SplitNames SplitChosenNames(const std::string& r) {
  const bool hasNul = r.find('\0') != std::string::npos;
  SplitNames out;
  std::string folder = hasNul ? r.substr(0, r.find('\0')) : ModFile::FolderOf(r);
  std::string trimmed = trim(folder);
  if (trimmed.empty() || trimmed.back() != '/') folder = trimmed + "/";
  // The names start at the folder's last character (its "/", or the NUL after a folder given
  // without one).
  std::string names = folder.size() - 1 <= r.size() ? trim(r.substr(folder.size() - 1)) : "";
  if (!hasNul) names += '\0';
  // A folder given with its slash leaves "/" and then a NUL in front of the names, so both are
  // removed, in this order.
  if (!names.empty() && names.front() == '/') names.erase(0, 1);
  if (!names.empty() && names.front() == '\0') names = trim(names.substr(1));
  // The loop below relies on a closing NUL: without one, find returns npos, and npos + 1 wraps to
  // 0 and starts over without end.
  if (hasNul && (names.empty() || names.back() != '\0')) names += '\0';
  size_t at = 0;
  while (at < names.size()) {
    const size_t nul = names.find('\0', at);
    std::string piece = names.substr(at, nul - at);
    // Doubled or closing NULs produce empty pieces, which are not names.
    if (!piece.empty()) out.names.push_back(piece);
    at = nul + 1;
  }
  out.folder = trim(folder);
  return out;
}

// The folder is taken from the first file alone, so the files must all lie in one folder. A single
// file stays a plain path, the form SplitChosenNames recognises by its lack of a NUL.
std::string ChosenNamesText(const std::vector<std::string>& files) {
  if (files.size() == 1) return files.front();
  std::string text;
  if (files.empty()) return text;
  std::string folder = ModFile::FolderOf(files.front());
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  text = folder;
  // Built with a count because the literal "\0" would convert to an empty string.
  for (const auto& f : files) text += std::string(1, '\0') + ModFile::FileNameOf(f);
  return text;
}

std::string DefaultOutputName(const std::string& input) { return baseName(input) + ".WAV"; }

std::optional<std::string> RenamedOutput(const std::optional<std::string>& answer) {
  // A cancelled prompt and a blank answer both mean that no new name was given.
  if (!answer || trim(*answer).empty()) return std::nullopt;
  std::string name = *answer;
  if (ModFile::ExtensionOf(name) != "WAV") name += ".WAV";
  return trim(name);
}

// The folder is joined as it stands and must end in "/". Any folder inside the job's own output
// name is dropped by baseName.
std::string OutputFileOf(const WavestoProc& job, const std::string& folder) {
  return folder + baseName(job.OutPutFilename) + ".WAV";
}

std::optional<std::string> SharedOutputReason(const JobList& jobs, int first) {
  // The jobs of each file name, the names in the order of their first job.
  std::vector<std::pair<std::string, std::vector<int>>> files;
  for (int i = std::max(first, 1); i <= jobs.Count(); ++i) {
    if (!IsCdTrack(jobs.Item(i).InputFilename)) continue;  // writes nothing
    // The folder is left empty because it would be the same for every job; the names alone decide,
    // compared with case.
    const std::string name = OutputFileOf(jobs.Item(i), "");
    auto same = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == name; });
    if (same == files.end()) files.push_back({name, {i}});
    else same->second.push_back(i);
  }
  const auto isShared = [](const auto& f) { return f.second.size() > 1; };
  const auto shared = std::find_if(files.begin(), files.end(), isShared);
  if (shared == files.end()) return std::nullopt;
  const long more = std::count_if(shared + 1, files.end(), isShared);
  std::string text = std::to_string(shared->second.size()) + " tracks would be converted to the same file \"" +
                     shared->first + "\", each replacing the one before:";
  for (int i : shared->second) text += "\n" + jobs.Item(i).InputFilename + " (line " + std::to_string(i) + ")";
  if (more > 0)
    text += "\n" + std::to_string(more) + (more == 1 ? " more file name is" : " more file names are") +
            " shared by several tracks.";
  return text + "\nPlease give each track a WAV file name of its own (Add and Remove Tracks, Change WAV File name).";
}

// "Track07.cda" gives "07", kept as text with its zero, the form PlayCDTrackForRip takes. A name
// that does not end in two digits gives nullopt.
std::optional<std::string> TrackTextOf(const std::string& trackFile) {
  const std::string base = trim(baseName(trackFile));
  if (base.size() < 2) return std::nullopt;
  std::string t = base.substr(base.size() - 2);
  if (!std::isdigit(static_cast<unsigned char>(t[0])) || !std::isdigit(static_cast<unsigned char>(t[1])))
    return std::nullopt;
  return t;
}

std::optional<long> LengthSecondsOf(const std::string& reply) {
  // Five characters are needed for two digits of minutes, a separator and two of seconds; the
  // separator itself is not checked.
  if (reply.size() < 5 || !std::isdigit(static_cast<unsigned char>(reply[0])) ||
      !std::isdigit(static_cast<unsigned char>(reply[1])))
    return std::nullopt;
  const long minutes = (reply[0] - '0') * 10 + (reply[1] - '0');
  // The seconds: their leading number, blanks skipped, 0 when there is none.
  std::string sec = reply.substr(3, 2);
  size_t i = sec.find_first_not_of(' ');
  long seconds = 0;
  for (; i != std::string::npos && i < sec.size() && std::isdigit(static_cast<unsigned char>(sec[i])); ++i)
    seconds = seconds * 10 + (sec[i] - '0');
  return minutes * 60 + seconds;
}

const std::vector<std::string>& SampleNames() {
  static const std::vector<std::string> names = {"Sample.WAV", "Sample1.WAV", "Sample2.WAV", "Sample3.WAV",
                                                  "Sample4.WAV"};
  return names;
}

// The counter is the seconds already recorded: 3 gives "7 Seconds Remaining".
std::string CountdownText(int counter) {
  return "Recording " + std::to_string(10) + " Second Sample - " + std::to_string(10 - counter) + " Seconds Remaining";
}

std::optional<std::string> UnsavableNameReason(const std::string& path) {
  // MCI command strings put file names between double quotes, so a quote inside the name would end
  // it early.
  if (path.find('"') == std::string::npos) return std::nullopt;
  return std::string("the recorder cannot save under a name that holds a double quote (\").");
}

bool IsCdTrack(const std::string& input) { return upper(ModFile::ExtensionOf(input)) == "CDA"; }
bool IsWaveFile(const std::string& input) { return upper(ModFile::ExtensionOf(input)) == "WAV"; }

}  // namespace vyro::ripper
