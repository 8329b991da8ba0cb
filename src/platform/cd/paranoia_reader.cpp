// Reading a drive's (or a BIN/CUE image's) audio through libcdio-paranoia, as a rip does: the
// reads are verified and repaired by the paranoia layer, sector by sector.
#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <cstring>

#include "platform/cd/cd.h"
#include "platform/cd/image_files.h"

namespace vyro::cd {

namespace {

class ParanoiaReader : public SectorReader {
 public:
  ParanoiaReader(CdIo_t* handle, std::unique_ptr<ImageFiles> files, cdrom_drive_t* drive, cdrom_paranoia_t* paranoia,
                 std::string folder)
      : files_(std::move(files)), handle_(handle), drive_(drive), paranoia_(paranoia), folder_(std::move(folder)) {}
  ~ParanoiaReader() override {
    cdio_paranoia_free(paranoia_);
    cdio_cddap_close_no_free_cdio(drive_);
    cdio_destroy(handle_);
  }

  bool read(long lsn, long count, std::vector<uint8_t>& out, std::string* error) override {
    out.clear();
    const lsn_t end = cdio_get_track_lsn(handle_, CDIO_CDROM_LEADOUT_TRACK);
    if (lsn < 0 || count < 0 || end == CDIO_INVALID_LSN || lsn + count > long(end)) {
      if (error) *error = "Cannot read sectors beyond the end of the disc in " + folder_ + ".";
      return false;
    }
    out.resize(size_t(count) * CDIO_CD_FRAMESIZE_RAW);
    if (count == 0) return true;
    if (lsn != next_) {
      cdio_paranoia_seek(paranoia_, int32_t(lsn), SEEK_SET);
      next_ = lsn;
    }
    for (long i = 0; i < count; ++i) {
      int16_t* sector = cdio_paranoia_read_limited(paranoia_, nullptr, 10);
      if (!sector) {
        out.clear();
        next_ = -1;
        if (error) *error = "Reading the disc in " + folder_ + " failed at sector " + std::to_string(lsn + i) + ".";
        return false;
      }
      std::memcpy(out.data() + size_t(i) * CDIO_CD_FRAMESIZE_RAW, sector, CDIO_CD_FRAMESIZE_RAW);
      ++next_;
    }
    return true;
  }

 private:
  std::unique_ptr<ImageFiles> files_;  // goes after the handle that reads through it
  CdIo_t* handle_;
  cdrom_drive_t* drive_;
  cdrom_paranoia_t* paranoia_;
  std::string folder_;
  long next_ = -1;  // the sector the paranoia layer reads next
};

}  // namespace

std::unique_ptr<SectorReader> MakeParanoiaReader(CdIo_t* handle, std::unique_ptr<ImageFiles> files,
                                                 const std::string& folder, std::string* error) {
  cdrom_drive_t* drive = cdio_cddap_identify_cdio(handle, CDDA_MESSAGE_FORGETIT, nullptr);
  if (!drive || cdio_cddap_open(drive) != 0) {
    if (drive) cdio_cddap_close_no_free_cdio(drive);
    cdio_destroy(handle);
    if (error) *error = "The audio of the disc in " + folder + " cannot be read.";
    return nullptr;
  }
  cdio_cddap_verbose_set(drive, CDDA_MESSAGE_FORGETIT, CDDA_MESSAGE_FORGETIT);
  cdrom_paranoia_t* paranoia = cdio_paranoia_init(drive);
  if (!paranoia) {
    cdio_cddap_close_no_free_cdio(drive);
    cdio_destroy(handle);
    if (error) *error = "The audio of the disc in " + folder + " cannot be read.";
    return nullptr;
  }
  // Full verification, as a rip of a real drive wants; a sector that stays unreadable after the
  // retries is given up rather than retried for ever.
  cdio_paranoia_modeset(paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
  return std::make_unique<ParanoiaReader>(handle, std::move(files), drive, paranoia, folder);
}

}  // namespace vyro::cd
