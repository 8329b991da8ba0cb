/*
 * Turns a disc's table of contents into the identifier and query command of the CD database. Init
 * finds the drive, reads the table and passes it to ReadTOC, which stores the track records, times
 * and identifier together; QueryString builds its text from them and so must come after. Init
 * reports failure through an error code and text, QueryString through a message box.
 */
#include "tools/disc_id.h"

#include "platform/dialogs/dialogs.h"

#include <cstdio>

namespace vyro {
namespace {

CCd::TrackRecord recordOf(long frameOffset) {
  cd::Msf m = cd::Msf::fromFrames(frameOffset);
  return {m.minutes, m.seconds, m.frames, int32_t(frameOffset)};
}

int digitSum(long n) {
  int s = 0;
  for (; n > 0; n /= 10) s += int(n % 10);
  return s;
}

std::string hex(long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lx", static_cast<unsigned long>(v));
  return buf;
}

}  // namespace

std::string CCd::ZeroPad(const std::string& text, int16_t width) {
  // Longer text comes back whole, never cut.
  if (long(text.size()) >= width) return text;
  return std::string(size_t(width - long(text.size())), '0') + text;
}

bool CCd::ReadTOC(const cd::Toc& toc) {
  const int n = toc.trackCount();
  if (n <= 0 || n > 99 || toc.lengths.size() != size_t(n)) return false;
  std::vector<TrackRecord> table(size_t(n) + 2);
  for (int t = 0; t < n; ++t) table[size_t(t)] = recordOf(toc.starts[size_t(t)].toFrames());

  // The last track runs to the lead-out.
  const long leadOut = table[size_t(n - 1)].offset + toc.lengths[size_t(n - 1)].toFrames();
  TrackRecord lead = recordOf(leadOut);
  // QueryString therefore takes the disc's length from this record's minutes and seconds, not from
  // its offset.
  lead.offset = 0;
  table[size_t(n)] = lead;

  const long total = (lead.minutes * 60L + lead.seconds) - (table[0].minutes * 60L + table[0].seconds);
  if (total < 0) return false;
  long checksum = 0;
  for (int t = 0; t < n; ++t) checksum += digitSum(table[size_t(t)].minutes * 60L + table[size_t(t)].seconds);
  checksum %= 255;

  // Members change only from here on, so a refused table alters none of them.
  tracks_ = std::move(table);
  trackCount_ = int16_t(n);
  totalSeconds_ = int32_t(total);
  // With starts at frames 150 and 18785 and the lead-out at 450 s, the tracks start at seconds 2
  // and 250, whose digit sums make 2 + 7 = 9. The length is 450 - 2 = 448 (hex 1c0) and there are
  // 2 tracks: "09" + "01c0" + "02".
  discId_ = ZeroPad(hex(checksum), 2) + ZeroPad(hex(total), 4) + ZeroPad(hex(n), 2);
  return true;
}

std::string CCd::QueryString() const {
  if (tracks_.empty()) {
    dialogs::MsgBox("Drive not ready. Try again.");
    return {};
  }
  const TrackRecord& lead = tracks_[size_t(trackCount_)];
  std::string q = "cddb query " + discId_ + "+" + std::to_string(trackCount_);
  for (int t = 0; t < trackCount_; ++t) q += "+" + std::to_string(tracks_[size_t(t)].offset);
  q += "+" + std::to_string(lead.minutes * 60L + lead.seconds);
  return q;
}

void CCd::Init(const std::string& drive) {
  errorCode_ = 0;
  errorText_.clear();
  drive_ = drive;
  auto folder = cd::current().driveOf(drive);
  if (!folder) {
    errorCode_ = 1;
    errorText_ = "\"" + drive + "\" is not in a CD drive.";
    return;
  }
  std::string why;
  std::optional<cd::Toc> toc = cd::current().readToc(*folder, &why);
  if (!toc) {
    errorCode_ = 2;
    errorText_ = why.empty() ? "There is no readable disc in the drive." : why;
    return;
  }
  if (!ReadTOC(*toc)) {
    errorCode_ = 3;
    errorText_ = "The disc's table of contents could not be used.";
  }
}

namespace CDDB {
int32_t DriveTypeOf(const std::string& path) { return cd::DriveTypeOf(path); }
}  // namespace CDDB

}  // namespace vyro
