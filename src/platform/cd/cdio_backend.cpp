// Audio CD drives through libcdio, and BIN/CUE images that act as drives.
#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/cd/cd.h"
#include "platform/cd/image_files.h"

namespace vyro::cd {

// paranoia_reader.cpp: a reader through libcdio-paranoia on an open handle it takes over, with the
// image files (none for a drive) that the handle reads through.
std::unique_ptr<SectorReader> MakeParanoiaReader(CdIo_t* handle, std::unique_ptr<ImageFiles> files,
                                                 const std::string& drive, std::string* error);

namespace {

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

// Registered images, folder (as DriveFolderText gives it) to CUE sheet, in registration order.
std::vector<std::pair<std::string, std::string>>& registry() {
  static std::vector<std::pair<std::string, std::string>> r;
  return r;
}

struct CdioCloser {
  void operator()(CdIo_t* p) const {
    if (p) cdio_destroy(p);
  }
};
// A libcdio handle and, for an image, the files it reads through, which go after it.
struct CdioHandle {
  std::unique_ptr<ImageFiles> files;
  std::unique_ptr<CdIo_t, CdioCloser> cd;
  explicit operator bool() const { return bool(cd); }
  CdIo_t* get() const { return cd.get(); }
};

// libcdio reports a missing disc on stderr at warning level; the callers report it themselves.
void quietLog(cdio_log_level_t level, const char* message) {
  if (level >= CDIO_LOG_ERROR) std::fprintf(stderr, "libcdio: %s\n", message);
}

class CdioBackend : public Backend {
 public:
  CdioBackend() { cdio_log_set_handler(quietLog); }

  std::vector<std::string> drives() override {
    std::vector<std::string> out = deviceFolders();
    std::lock_guard<std::mutex> lock(registryMutex());
    for (auto& [folder, cue] : registry())
      if (std::find(out.begin(), out.end(), folder) == out.end()) out.push_back(folder);
    return out;
  }

  std::optional<std::string> driveOf(const std::string& path) override {
    const std::string stable = StablePath(path);
    // A CUE sheet itself is a file, even once its image is open as a drive: only "<sheet>/" and
    // the paths below it lie in the image.
    if (!stable.empty() && stable.back() != '/' && IsCueSheetName(stable)) {
      struct stat st {};
      if (::stat(stable.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    }
    std::string p = DriveFolderText(stable);
    // DriveFolderText appends "/", so a path names its own drive or lies inside one alike.
    for (const auto& d : drives())
      if (p.compare(0, d.size(), d) == 0) return d;
    // A path in an image's own folder: the image is that folder's drive, whether or not it is
    // still there; one that is there is registered, so it is listed among the drives from now on.
    if (!MayLieInImageFolder(stable)) return std::nullopt;
    std::optional<std::string> image = ImageFolderOf(stable);
    if (!image) return std::nullopt;
    const std::string sheet = image->substr(0, image->size() - 1);
    struct stat st {};
    if (::stat(sheet.c_str(), &st) == 0 && S_ISREG(st.st_mode)) RegisterImage(*image, sheet);
    return image;
  }

  bool mediaPresent(const std::string& drive) override { return readToc(drive, nullptr).has_value(); }

  std::optional<Toc> readToc(const std::string& drive, std::string* error) override {
    CdioHandle cd = open(drive, error);
    if (!cd) return std::nullopt;
    track_t first = cdio_get_first_track_num(cd.get());
    track_t count = cdio_get_num_tracks(cd.get());
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
      if (error) *error = "There is no readable disc in " + DriveFolderText(drive) + ".";
      return std::nullopt;
    }
    auto unreadable = [&](const std::string& why) -> std::optional<Toc> {
      const std::string reason = why.empty() ? "." : ": " + why + ".";
      const std::string cue = sheetOf(DriveFolderText(drive));
      if (error)
        *error = cue.empty() ? "The table of contents of the disc in " + DriveFolderText(drive) + " cannot be read" + reason
                             : "The CD image " + cue + " cannot be read as a disc" + reason;
      return std::nullopt;
    };
    const lba_t leadOut = cdio_get_track_lba(cd.get(), CDIO_CDROM_LEADOUT_TRACK);
    if (leadOut == CDIO_INVALID_LBA) return unreadable("");
    // Each track starts after the one before it and before the end of the disc (an image's sheet
    // may say otherwise): else the tracks' lengths, the distances between their starts, would
    // reach past the end.
    std::vector<long> starts;
    std::vector<bool> audio;
    for (track_t t = first; t < first + count; ++t) {
      lba_t lba = cdio_get_track_lba(cd.get(), t);
      if (lba == CDIO_INVALID_LBA) return unreadable("");
      if (lba >= leadOut) return unreadable("track " + std::to_string(t) + " starts past the end of the disc");
      if (!starts.empty() && lba <= starts.back())
        return unreadable("track " + std::to_string(t) + " starts before the track before it");
      starts.push_back(lba);
      audio.push_back(cdio_get_track_format(cd.get(), t) == TRACK_FORMAT_AUDIO);
    }
    Toc toc = MakeToc(starts, leadOut);
    toc.audio = audio;
    return toc;
  }

  bool readAudio(const std::string& drive, long lsn, long count, std::vector<uint8_t>& out,
                 std::string* error) override {
    out.clear();
    CdioHandle cd = open(drive, error);
    if (!cd) return false;
    lsn_t end = cdio_get_track_lsn(cd.get(), CDIO_CDROM_LEADOUT_TRACK);
    if (lsn < 0 || count < 0 || end == CDIO_INVALID_LSN || lsn + count > long(end)) {
      if (error) *error = "Cannot read sectors beyond the end of the disc in " + DriveFolderText(drive) + ".";
      return false;
    }
    out.resize(size_t(count) * CDIO_CD_FRAMESIZE_RAW);
    constexpr long chunk = 64;  // sectors a request
    for (long done = 0; done < count; done += chunk) {
      long n = std::min(chunk, count - done);
      driver_return_code_t rc =
          cdio_read_audio_sectors(cd.get(), out.data() + done * CDIO_CD_FRAMESIZE_RAW, lsn_t(lsn + done), uint32_t(n));
      if (rc != DRIVER_OP_SUCCESS) {
        out.clear();
        if (error)
          *error = "Reading the disc in " + DriveFolderText(drive) + " failed at sector " + std::to_string(lsn + done) +
                   ": " + cdio_driver_errmsg(rc) + ".";
        return false;
      }
    }
    return true;
  }

  std::unique_ptr<SectorReader> openReader(const std::string& drive, std::string* error) override {
    CdioHandle cd = open(drive, error);
    if (!cd) return nullptr;
    return MakeParanoiaReader(cd.cd.release(), std::move(cd.files), DriveFolderText(drive), error);
  }

 private:
  // The drives' device paths as folders, looked up at most every two seconds. Sectors are also
  // read on other threads (a player's reader), so the look-up is guarded.
  std::vector<std::string> deviceFolders() {
    std::lock_guard<std::mutex> lock(scanMutex_);
    auto now = std::chrono::steady_clock::now();
    if (scanned_ && now - lastScan_ < std::chrono::seconds(2)) return devices_;
    devices_.clear();
    if (char** list = cdio_get_devices(DRIVER_DEVICE)) {
      for (char** d = list; *d; ++d) {
        std::error_code ec;
        // "/dev/cdrom" is often a link to "/dev/sr0": one drive, one folder.
        auto real = std::filesystem::canonical(*d, ec);
        std::string folder = DriveFolderText(ec ? std::string(*d) : real.string());
        if (std::find(devices_.begin(), devices_.end(), folder) == devices_.end()) devices_.push_back(folder);
      }
      cdio_free_device_list(list);
    }
    scanned_ = true;
    lastScan_ = now;
    return devices_;
  }

  // The CUE sheet of the image that is the drive `folder` (in its written form), or "".
  static std::string sheetOf(const std::string& folder) {
    {
      std::lock_guard<std::mutex> lock(registryMutex());
      for (auto& [f, c] : registry())
        if (f == folder) return c;
    }
    if (MayLieInImageFolder(folder) && ImageFolderOf(folder) == folder) return folder.substr(0, folder.size() - 1);
    return "";
  }

  CdioHandle open(const std::string& drive, std::string* error) {
    std::string folder = DriveFolderText(drive);
    std::string cue = sheetOf(folder);
    CdioHandle cd;
    if (!cue.empty()) {
      cd.files = ImageFiles::Open(cue, error);
      if (!cd.files) return {};
      cd.cd.reset(cdio_open(cd.files->LibrarySheet().c_str(), DRIVER_BINCUE));
    } else {
      auto known = deviceFolders();
      if (std::find(known.begin(), known.end(), folder) == known.end()) {
        if (error) *error = folder + " is not a CD drive.";
        return {};
      }
      std::string device = folder.substr(0, folder.size() - 1);
      cd.cd.reset(cdio_open(device.c_str(), DRIVER_DEVICE));
    }
    if (!cd && error)
      *error = cue.empty() ? "There is no readable disc in " + folder + "."
                           : "The CD image " + cue + " cannot be read as a disc.";
    return cd;
  }

  std::mutex scanMutex_;
  std::vector<std::string> devices_;
  bool scanned_ = false;
  std::chrono::steady_clock::time_point lastScan_;
};

}  // namespace

void RegisterImage(const std::string& folder, const std::string& cueFile) {
  std::string f = DriveFolderText(folder);
  std::lock_guard<std::mutex> lock(registryMutex());
  for (auto& [rf, rc] : registry())
    if (rf == f) {
      rc = cueFile;
      return;
    }
  registry().emplace_back(f, cueFile);
}

void UnregisterImage(const std::string& folder) {
  std::string f = DriveFolderText(folder);
  std::lock_guard<std::mutex> lock(registryMutex());
  auto& r = registry();
  r.erase(std::remove_if(r.begin(), r.end(), [&](auto& e) { return e.first == f; }), r.end());
}

std::unique_ptr<Backend> MakeCdioBackend() { return std::make_unique<CdioBackend>(); }

}  // namespace vyro::cd
