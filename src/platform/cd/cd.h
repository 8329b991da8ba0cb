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
// absolute start (the first track of a standard disc starts at 00:02:00, frame 150), and each
// track's length: the distance to the next start, and for the last track the distance to the
// lead-out, the end of the disc's data.
struct Toc {
  std::vector<Msf> starts;       // index 0 is track 1
  std::vector<Msf> lengths;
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

// A CD image's own drive folder is its CUE sheet's path taken as a folder: the tracks of
// "/home/me/album.cue" are "/home/me/album.cue/Track03.cda", a path that stays good across starts
// for as long as the image is there. The real backend takes such a path as lying in that image's
// drive (the image is registered then, when its sheet exists).
//
// The image folder a path lies in: the path up to its first component that ends in ".cue" (in any
// case) and is followed by "/", unless that component is a folder, with the final "/"; nullopt
// when there is none. The sheet itself ("/home/me/album.cue") lies in no image folder.
std::optional<std::string> ImageFolderOf(const std::string& path);
// True when `path` may lie in an image folder (the same test on the text alone, without asking
// the file system whether the component is a folder).
bool MayLieInImageFolder(const std::string& path);
// True for the name of a CUE sheet: it ends in ".cue", in any case.
bool IsCueSheetName(const std::string& path);

// Why "<drive>TrackNN.cda" is no track to play: the drive's reason for having no disc (a CD image
// that cannot be found, an empty drive), or that the disc has no such audio track. "" when the path
// lies in no CD drive or the track is there.
std::string WhyNoTrack(const std::string& path);

// ---- The drives as folders for the file dialogs (track_folders.cpp)
//
// A drive is no folder the file system lists: for the file dialogs each drive with an audio disc,
// and each CD image opened in them, gets a real folder in the runtime folder, "vyro-cd/Audio CD
// (sr0)/" or "vyro-cd/album (CD image)/", holding one small file "TrackNN.cda" per audio track
// (the file's text is the track's own path). Each path in such a folder stands for the same path
// in its drive's folder: StablePath gives that, and the questions above (IsInCdDrive,
// TrackExists, DriveTypeOf) and the real backend's driveOf take the folder's paths as their drive's.

// The folder of `drive` (a drive folder: a device's or an image's) listing its audio tracks as they
// are now, made or brought up to date; its path ends in "/". nullopt, with `error`, when the drive
// has no readable disc (the folder then lists no track) or there is no runtime folder.
std::optional<std::string> TrackFolder(const std::string& drive, std::string* error = nullptr);
// The folders of every drive with an audio disc, brought up to date, in the drives' order.
std::vector<std::string> TrackFolders();
// Removes the folders this program made or brought up to date, except those another running
// program uses too (which that program removes when it ends). A program calls it as it ends.
void ReleaseTrackFolders();
// True for a path in the folder that holds the drives' folders.
bool IsInTrackFolders(const std::string& path);
// A path inside a drive's track folder as the same path in the drive's own folder
// (".../vyro-cd/Audio CD (sr0)/Track02.cda" gives "/dev/sr0/Track02.cda"); any other path as it is.
std::string StablePath(const std::string& path);
// Opens the CD image of the CUE sheet `cueFile` (an absolute path) as a drive: its image folder
// ("<cueFile>/"), registered, once its table of contents reads and it holds an audio track;
// nullopt, with `error` saying why, otherwise.
std::optional<std::string> OpenImage(const std::string& cueFile, std::string* error);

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

// A Toc from absolute track starts and the lead-out.
Toc MakeToc(const std::vector<long>& startFrames, long leadOutFrame);

}  // namespace vyro::cd
