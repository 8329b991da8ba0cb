#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scoped_simulation.h"

// Audio CD drives. A drive is addressed by its device path taken as a folder ("/dev/sr0/"), and
// its tracks are the names "TrackNN.cda" inside that folder ("/dev/sr0/Track03.cda").
namespace vyro::cd {

inline constexpr int FramesPerSecond = 75;
inline constexpr int DriveTypeCdRom = 5;     // the drive type of a path inside a CD drive's folder
inline constexpr int DriveTypeFixed = 3;
inline constexpr int DriveTypeNoRoot = 1;

// A disc position in minutes, seconds and frames (75 to a second).
struct Msf {
  int minutes = 0;
  int seconds = 0;
  int frames = 0;
  long toFrames() const { return minutes * 4500L + seconds * 75L + frames; }
  static Msf fromFrames(long f) { return {int(f / 4500), int((f / 75) % 60), int(f % 75)}; }
};

// The table of contents in the form the program reads it from a CD audio device: each track's
// absolute start (the first track of a standard disc starts at 00:02:00, frame 150), and the
// lengths as the device reports them: every track's length is the distance to the next start,
// and the last track's length is one frame short of the lead-out (the program adds that frame
// back when it computes the disc identifier).
struct Toc {
  std::vector<Msf> starts;       // index 0 is track 1
  std::vector<Msf> lengths;      // as reported
  std::vector<bool> audio;       // true for audio tracks
  Msf leadOut;                   // absolute lead-out position
  int trackCount() const { return int(starts.size()); }
};

// "Track03.cda" for track 3.
std::string TrackFileName(int track);
// The track number of a name "TrackNN.cda" (any case of ".cda"), or 0.
int TrackNumberOf(const std::string& fileName);

// A reader kept open on one drive for a run of reads, all on the one thread that made it
// (a recorder's reading thread). The real one reads through libcdio-paranoia.
class SectorReader {
 public:
  virtual ~SectorReader() = default;
  // Reads `count` sectors from absolute sector `lsn`, as Backend::readAudio; false on failure.
  virtual bool read(long lsn, long count, std::vector<uint8_t>& out, std::string* error) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // A reader of `drive`'s sectors; nullptr, with `error`, when the drive cannot be read. The
  // default reads through readAudio.
  virtual std::unique_ptr<SectorReader> openReader(const std::string& drive, std::string* error);
  // The drive folders present, in order ("/dev/sr0/", ...).
  virtual std::vector<std::string> drives() = 0;
  // The drive folder that `path` lies in ("/dev/sr0/Track01.cda" -> "/dev/sr0/"), or nullopt.
  virtual std::optional<std::string> driveOf(const std::string& path) = 0;
  virtual bool mediaPresent(const std::string& drive) = 0;
  // nullopt when there is no readable disc; `error` says why.
  virtual std::optional<Toc> readToc(const std::string& drive, std::string* error) = 0;
  // Reads `count` sectors (2352 bytes each: 16-bit little-endian stereo PCM at 44.1 kHz) from
  // absolute sector `lsn` (frame offset minus 150). False on failure.
  virtual bool readAudio(const std::string& drive, long lsn, long count, std::vector<uint8_t>& out,
                         std::string* error) = 0;
};

Backend& current();
void install(std::unique_ptr<Backend> backend);  // nullptr restores the real backend
std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend);

// Questions the program asks about paths, answered through the backend in force.
bool IsInCdDrive(const std::string& path);
// True when `path` is "<drive>TrackNN.cda" and the disc in that drive has track NN.
bool TrackExists(const std::string& path);
// 5 (CD-ROM) for a path inside a CD drive's folder; 3 for a path whose root folder exists; 1 else.
int DriveTypeOf(const std::string& path);
// The tracks of every drive with a disc, as full "TrackNN.cda" paths (the open dialog's
// "Audio CD" place).
std::vector<std::string> AudioCdTracks();

// The real backend reads drives through libcdio. It also accepts CD images (BIN/CUE) registered
// under a folder path, which then act as drives; tests use this.
void RegisterImage(const std::string& folder, const std::string& cueFile);
void UnregisterImage(const std::string& folder);
// A drive folder in its one written form: repeated "/" as one, ending in "/".
std::string DriveFolderText(const std::string& folder);

// A simulated drive: a track table and optional PCM under a folder path of the test's choosing.
struct SimulatedDisc {
  std::vector<long> trackStartFrames;  // absolute frame offsets (first usually 150)
  long leadOutFrame = 0;
  std::vector<uint8_t> pcm;            // optional audio from frame 150 on, 2352 bytes a sector
};
class SimulatedBackend : public Backend {
 public:
  void addDrive(const std::string& folder, std::optional<SimulatedDisc> disc);
  void setDisc(const std::string& folder, std::optional<SimulatedDisc> disc);
  std::vector<std::string> drives() override;
  std::optional<std::string> driveOf(const std::string& path) override;
  bool mediaPresent(const std::string& drive) override;
  std::optional<Toc> readToc(const std::string& drive, std::string* error) override;
  bool readAudio(const std::string& drive, long lsn, long count, std::vector<uint8_t>& out,
                 std::string* error) override;

 private:
  struct Drive {
    std::string folder;
    std::optional<SimulatedDisc> disc;
  };
  std::vector<Drive> drives_;
};

// Installs a SimulatedBackend for the scope of a test and restores the previous one after.
using ScopedSimulation = platform::ScopedSimulation<SimulatedBackend, Backend, &exchange>;

// A Toc from absolute track starts and the lead-out, with the device's length convention.
Toc MakeToc(const std::vector<long>& startFrames, long leadOutFrame);

}  // namespace vyro::cd
