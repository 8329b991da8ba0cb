#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cd/cd.h"

namespace vyro {

// The audio CD in one drive, read once: its table of contents, the disc identifier of the online
// CD database and the database query command. A drive is a CD drive folder ("/dev/sr0/"); a path
// inside it (a track's name) names the same drive.
class CCd {
 public:
  // A track position: minutes, seconds and frames (75 to a second) from the start of the disc,
  // and the frame offset they make. The lead-out record keeps its frame offset at 0.
  struct TrackRecord {
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t frames = 0;
    int32_t offset = 0;
  };

  static constexpr const char* Unavailable = "(unavailable)";

  CCd() = default;

  // Reads the disc in `drive` and computes its identifier; failures leave DiscID "(unavailable)"
  // and a non-zero ErrorCode.
  void Init(const std::string& drive);
  const std::string& DiscID() const { return discId_; }
  int32_t ErrorCode() const { return errorCode_; }
  // Why the last read failed, for messages; empty when it did not.
  const std::string& ErrorText() const { return errorText_; }
  // "cddb query <id>+<n>+<offset 1>+...+<offset n>+<disc seconds>"; "" (after the message
  // "Drive not ready. Try again.") when no table of contents has been read.
  std::string QueryString() const;

  // Takes a table of contents in the device's form (each length the distance to the next start,
  // the last one's to the lead-out) and computes the identifier, as Init does with the
  // one it reads. False for a table without tracks.
  bool ReadTOC(const cd::Toc& toc);

  int16_t trackCount() const { return trackCount_; }
  int32_t totalSeconds() const { return totalSeconds_; }
  // Records 0 to n-1 are the tracks, record n the lead-out.
  const std::vector<TrackRecord>& tracks() const { return tracks_; }

  static std::string ZeroPad(const std::string& text, int16_t width);

 private:
  std::string discId_ = Unavailable;
  std::string drive_;
  int32_t errorCode_ = 0;
  std::string errorText_;
  int16_t trackCount_ = 0;
  int32_t totalSeconds_ = 0;
  std::vector<TrackRecord> tracks_;
};

namespace CDDB {
// The drive type of the drive a path (or drive folder) lies in: 5 for a CD drive's folder.
int32_t DriveTypeOf(const std::string& path);
}  // namespace CDDB

}  // namespace vyro
