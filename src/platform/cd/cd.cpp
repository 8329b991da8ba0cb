/*
 * Answers questions about audio CD paths by combining text rules for names with what the backend
 * in the slot knows of drives and discs. A track question turns the path into its stable form,
 * asks the backend for the drive, reads the track number from the remaining name and checks it
 * against the disc's table of contents. Drive folders end in "/", which is why a track name can be
 * appended or cut off directly. SimulatedBackend, at the end, gives the same answers from discs
 * held in memory.
 */
#include "platform/cd/cd.h"
#include "platform/backend_slot.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <string_view>

namespace vyro::cd {

std::unique_ptr<Backend> MakeCdioBackend();  // cdio_backend.cpp

namespace {

platform::BackendSlot<Backend>& slot() {
  // Made at the first call, so other static objects may use it during start-up. The real backend
  // itself is made later still, when it is first asked for.
  static platform::BackendSlot<Backend> s(MakeCdioBackend);
  return s;
}

std::string collapseSlashes(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path)
    if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
  return out;
}

// True for a name that ends in ".cue", in any case, with something before it.
bool endsInCue(std::string_view name) {
  // The bare name ".cue" has nothing before the ending and does not count.
  if (name.size() <= 4) return false;
  const std::string_view ext = name.substr(name.size() - 4);
  return ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 'c' &&
         std::tolower(static_cast<unsigned char>(ext[2])) == 'u' && std::tolower(static_cast<unsigned char>(ext[3])) == 'e';
}

// Calls `take(end)` for each "/" at `end` of the absolute path `p` that follows a component ending
// in ".cue", in order, until it returns true; true then.
template <class Take>
bool eachCueFolderEnd(const std::string& p, Take take) {
  if (p.empty() || p.front() != '/') return false;
  size_t start = 1;
  // A component is tested only when a "/" follows it, so a path that ends at the sheet finds
  // nothing. In "/a/x.cue/Track01.cda" the component "x.cue" is found with end at 8.
  for (size_t end = p.find('/', start); end != std::string::npos; start = end + 1, end = p.find('/', start))
    if (endsInCue(std::string_view(p).substr(start, end - start)) && take(end)) return true;
  return false;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  // Follows symbolic links. A failed lookup counts as no folder, so a sheet that has gone missing
  // still has an image folder.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Looks at the text after the last "/", so "/a/x.cue/" is not a sheet's name while "/a/x.cue" is.
bool IsCueSheetName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return endsInCue(std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1));
}

bool MayLieInImageFolder(const std::string& path) {
  return eachCueFolderEnd(path, [](size_t) { return true; });
}

std::optional<std::string> ImageFolderOf(const std::string& path) {
  const std::string p = collapseSlashes(path);
  std::optional<std::string> folder;
  eachCueFolderEnd(p, [&](size_t end) {
    // A real folder whose name ends in ".cue" is passed over and the search goes on: if
    // "/m/set.cue" is a folder, "/m/set.cue/b.cue/Track01.cda" gives "/m/set.cue/b.cue/".
    if (isFolder(p.substr(0, end))) return false;
    folder = p.substr(0, end + 1);
    return true;
  });
  return folder;
}

std::string DriveFolderText(const std::string& folder) {
  std::string f = collapseSlashes(folder);
  // "/dev//sr0" becomes "/dev/sr0/", and an empty text becomes "/".
  if (f.empty() || f.back() != '/') f += '/';
  return f;
}

std::string TrackFileName(int track) {
  char buf[32];
  // Two digits are the least, not the most: 100 would give "Track100.cda", which TrackNumberOf
  // refuses for its length.
  std::snprintf(buf, sizeof buf, "Track%02d.cda", track);
  return buf;
}

int TrackNumberOf(const std::string& fileName) {
  std::string name = fileName.substr(fileName.find_last_of('/') == std::string::npos ? 0 : fileName.find_last_of('/') + 1);
  // Eleven characters are "Track", two digits and ".cda". "Track" must match in case, the ending
  // need not. "Track00.cda" yields 0, the same as no track, so usable numbers run from 1 to 99.
  if (name.size() != 11 || name.compare(0, 5, "Track") != 0) return 0;
  if (!std::isdigit(static_cast<unsigned char>(name[5])) || !std::isdigit(static_cast<unsigned char>(name[6]))) return 0;
  if (name[7] != '.') return 0;
  for (int i = 0; i < 3; ++i)
    if (std::tolower(static_cast<unsigned char>(name[8 + i])) != "cda"[i]) return 0;
  return (name[5] - '0') * 10 + (name[6] - '0');
}

namespace {
// Holds the backend by reference, so the reader must not outlive it; replacing an installed
// backend through install() destroys the old one.
class BackendReader : public SectorReader {
 public:
  BackendReader(Backend& backend, std::string drive) : backend_(backend), drive_(std::move(drive)) {}
  bool read(long lsn, long count, std::vector<uint8_t>& out, std::string* error) override {
    return backend_.readAudio(drive_, lsn, count, out, error);
  }

 private:
  Backend& backend_;
  std::string drive_;
};
}  // namespace

std::unique_ptr<SectorReader> Backend::openReader(const std::string& drive, std::string*) {
  // Making this reader cannot fail, so the error text goes unused; an unreadable drive shows at
  // the first read.
  return std::make_unique<BackendReader>(*this, drive);
}

Backend& current() { return slot().current(); }
// Drops the backend that was installed before, which ends any reference to it got from current().
// exchange() hands it to the caller instead.
void install(std::unique_ptr<Backend> backend) { slot().exchange(std::move(backend)); }
std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend) { return slot().exchange(std::move(backend)); }

bool IsInCdDrive(const std::string& path) { return current().driveOf(path).has_value(); }

// For "/dev/sr0/Track03.cda" the drive is "/dev/sr0/", the rest "Track03.cda" and the track 3,
// which must be on the disc and be audio.
bool TrackExists(const std::string& path) {
  const std::string stable = StablePath(path);
  auto drive = current().driveOf(stable);
  if (!drive) return false;
  std::string rest = collapseSlashes(stable);
  // The drive named without its final "/" is one character shorter than the drive folder, and
  // substr would throw on it.
  if (rest.size() < drive->size()) return false;
  rest = rest.substr(drive->size());
  if (rest.find('/') != std::string::npos) return false;
  int track = TrackNumberOf(rest);
  if (track < 1) return false;
  auto toc = current().readToc(*drive, nullptr);
  if (!toc || track > toc->trackCount()) return false;
  // An empty audio list means the kinds of the tracks are not told, and they all count as audio.
  return toc->audio.empty() || toc->audio[size_t(track - 1)];
}

int DriveTypeOf(const std::string& path) {
  // Asked first, since a drive's path also begins with "/" and would otherwise count as fixed.
  if (current().driveOf(path)) return DriveTypeCdRom;
  // Every absolute path lies under the root folder, which always exists.
  if (!path.empty() && path.front() == '/') return DriveTypeFixed;
  return DriveTypeNoRoot;
}

std::string WhyNoTrack(const std::string& path) {
  const std::string stable = StablePath(path);
  const std::optional<std::string> drive = current().driveOf(stable);
  if (!drive || TrackExists(stable)) return "";
  std::string why;
  // TrackExists keeps no reason, so the table of contents is read again to get the backend's text.
  // If it does read, the fault lies with the track name.
  if (!current().readToc(*drive, &why))
    return why.empty() ? "There is no readable disc in " + *drive + "." : why;
  const size_t slash = stable.find_last_of('/');
  return "The disc in " + *drive + " has no audio track " + stable.substr(slash + 1) + ".";
}

std::vector<std::string> AudioCdTracks() {
  std::vector<std::string> out;
  for (const auto& drive : current().drives()) {
    if (!current().mediaPresent(drive)) continue;
    auto toc = current().readToc(drive, nullptr);
    if (!toc) continue;
    for (int i = 0; i < toc->trackCount(); ++i)
      if (toc->audio.empty() || toc->audio[size_t(i)]) out.push_back(drive + TrackFileName(i + 1));
  }
  return out;
}

// Starts 150 and 15150 with the lead-out at 30150 give two lengths of 15000 frames, 3 minutes 20
// seconds each. A next position that is not later gives length 0 and not a negative one. The
// tracks are all marked as audio.
Toc MakeToc(const std::vector<long>& startFrames, long leadOutFrame) {
  Toc toc;
  for (size_t i = 0; i < startFrames.size(); ++i) {
    toc.starts.push_back(Msf::fromFrames(startFrames[i]));
    const long next = i + 1 < startFrames.size() ? startFrames[i + 1] : leadOutFrame;
    toc.lengths.push_back(Msf::fromFrames(next > startFrames[i] ? next - startFrames[i] : 0));
    toc.audio.push_back(true);
  }
  toc.leadOut = Msf::fromFrames(leadOutFrame);
  return toc;
}

// ---- simulated drives ----

void SimulatedBackend::addDrive(const std::string& folder, std::optional<SimulatedDisc> disc) {
  // Stored in the one written form, because the other methods compare folders as exact text. A
  // folder already known keeps its place in the list and only has its disc replaced.
  std::string f = DriveFolderText(folder);
  for (auto& d : drives_)
    if (d.folder == f) {
      d.disc = std::move(disc);
      return;
    }
  drives_.push_back({f, std::move(disc)});
}

void SimulatedBackend::setDisc(const std::string& folder, std::optional<SimulatedDisc> disc) {
  // An unknown folder is thus added as a new drive, and nullopt leaves the drive there but empty.
  addDrive(folder, std::move(disc));
}

std::vector<std::string> SimulatedBackend::drives() {
  std::vector<std::string> out;
  for (auto& d : drives_) out.push_back(d.folder);
  return out;
}

std::optional<std::string> SimulatedBackend::driveOf(const std::string& path) {
  std::string p = collapseSlashes(StablePath(path));
  // The folder's final "/" is part of the comparison, so "/dev/sr01/x" does not lie in
  // "/dev/sr0/". The added "/" lets the drive's own name without it match too.
  for (auto& d : drives_)
    if (p.compare(0, d.folder.size(), d.folder) == 0 || p + "/" == d.folder) return d.folder;
  return std::nullopt;
}

bool SimulatedBackend::mediaPresent(const std::string& drive) {
  std::string f = DriveFolderText(drive);
  for (auto& d : drives_)
    if (d.folder == f) return d.disc.has_value();
  return false;
}

std::optional<Toc> SimulatedBackend::readToc(const std::string& drive, std::string* error) {
  std::string f = DriveFolderText(drive);
  for (auto& d : drives_) {
    if (d.folder != f) continue;
    // A known drive without a disc and an unknown folder both give nullopt, but with different
    // texts; error may be null.
    if (!d.disc) {
      if (error) *error = "There is no disc in the drive " + f + ".";
      return std::nullopt;
    }
    return MakeToc(d.disc->trackStartFrames, d.disc->leadOutFrame);
  }
  if (error) *error = f + " is not a CD drive.";
  return std::nullopt;
}

bool SimulatedBackend::readAudio(const std::string& drive, long lsn, long count, std::vector<uint8_t>& out,
                                 std::string* error) {
  std::string f = DriveFolderText(drive);
  for (auto& d : drives_) {
    if (d.folder != f) continue;
    if (!d.disc) {
      if (error) *error = "There is no disc in the drive " + f + ".";
      return false;
    }
    const auto& pcm = d.disc->pcm;
    // The data begins at sector 0, which is frame 150. With 23520 bytes, ten sectors, reading 2
    // from sector 8 fits, while 3 would need 25872 bytes and is refused whole, leaving out
    // unchanged.
    if (lsn < 0 || count < 0 || size_t(lsn + count) * 2352 > pcm.size()) {
      if (error) *error = "Cannot read sectors beyond the end of the disc in " + f + ".";
      return false;
    }
    out.assign(pcm.begin() + lsn * 2352, pcm.begin() + (lsn + count) * 2352);
    return true;
  }
  if (error) *error = f + " is not a CD drive.";
  return false;
}

}  // namespace vyro::cd
