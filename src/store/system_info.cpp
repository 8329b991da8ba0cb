/*
 * Passes questions about drives, memory, the processor and names to the platform's system layer
 * and turns the replies into the units, texts and integer widths that callers expect. Results go
 * back through return values or reference parameters, except the drive sizes, which go into two
 * globals that the next DriveInfo call overwrites. The version record works differently: Apply
 * copies and classifies it once at construction, and the text methods read only the stored fields.
 */
#include "store/system_info.h"

#include <cmath>
#include <cstdio>

#include "base/numeric.h"
#include "platform/system/system.h"

namespace vyro {

Variant gDriveTotalKB;
Variant gDriveFreeKB;

void System::DriveInfo(const std::string& root) {
  const auto space = system::DiskSpaceOf(root);
  if (!space) {
    gDriveTotalKB = Variant::Integer(0);
    gDriveFreeKB = Variant::Integer(0);
    return;
  }
  // Dividing as floating point keeps the fraction of a kilobyte: 1536 bytes give 1.5.
  gDriveTotalKB = Variant::Double(static_cast<double>(space->totalBytes) / 1024.0);
  gDriveFreeKB = Variant::Double(static_cast<double>(space->freeBytes) / 1024.0);
}

void System::Drives(int16_t& removable, int16_t& fixed, int16_t& cdrom, int16_t& ramdisk, int16_t& network) {
  const system::DriveCounts c = system::CountDrives();
  removable = static_cast<int16_t>(removable + c.removable);
  fixed = static_cast<int16_t>(fixed + c.fixed);
  cdrom = static_cast<int16_t>(cdrom + c.cdrom);
  ramdisk = static_cast<int16_t>(ramdisk + c.ramdisk);
  network = static_cast<int16_t>(network + c.network);
}

std::string System::DriveType(const std::string& root) {
  switch (system::DriveKindOf(root)) {
    case system::Removable: return "Removable drive";
    case system::Fixed: return "Fixed drive";
    case system::Network: return "Network drive";
    case system::CdRom: return "CD-ROM drive";
    case system::RamDisk: return "RAM-disk";
    default: return "";
  }
}

void System::FreeMemory(uint8_t& percentInUse, int64_t& totalKB, int64_t& availableKB) {
  const auto m = system::QueryMemory();
  // Without a reading, all three arguments keep the values the caller gave them.
  if (!m) return;
  percentInUse = static_cast<uint8_t>(m->percentInUse);
  totalKB = static_cast<int64_t>(RoundHalfEven(static_cast<double>(m->totalBytes) / 1024.0));
  availableKB = static_cast<int64_t>(RoundHalfEven(static_cast<double>(m->availableBytes) / 1024.0));
}

void System::SystemInfo(std::string& processor, int32_t& count, int32_t& activeMask) {
  const system::ProcessorInfo p = system::QueryProcessor();
  activeMask = static_cast<int32_t>(p.activeMask);
  count = p.count;
  if (!p.modelName.empty()) processor = p.modelName;
}

std::string System::TempDir() { return system::TempFolder(); }
std::string System::SystemDir() { return ""; }
std::string System::ComputerName() { return system::ComputerName(); }
std::string System::UserName() { return system::UserName(); }
std::string System::WinDir() { return ""; }

std::string System::SerialNumber(const std::string& root) {
  const auto serial = system::VolumeSerialOf(root);
  if (!serial) return "0000-0000";
  // The padding to eight digits ensures that both halves have four: 0x1A2B3C becomes "001A2B3C",
  // then "001A-2B3C".
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", *serial);
  const std::string hex(buf);
  return hex.substr(0, 4) + "-" + hex.substr(4, 4);
}

std::string System::VolumeLabel(const std::string& root) {
  // A failure may arrive as an exception or as an empty optional; both give "", which stays
  // distinct from a volume that was read but has an empty label.
  try {
    const auto label = system::VolumeLabelOf(root);
    if (!label) return "";
    return label->empty() ? "Not Labeled" : *label;
  } catch (...) {
    return "";
  }
}

void System::WinVer(int16_t& major, int16_t& minor, std::string& platform) {
  major = 0;
  minor = 0;
  platform = "";
}

SysInfo::SysInfo() { Apply(Record{}); }
SysInfo::SysInfo(const Record& record) { Apply(record); }

void SysInfo::Apply(const Record& record) {
  major_ = record.major;
  minor_ = record.minor;
  build_ = record.build;
  platformId_ = record.platformId;
  // The cut to 128 characters comes before the search for the NUL, so a NUL further on has no
  // effect.
  const std::string field = record.csdVersion.substr(0, 128);
  const size_t nul = field.find('\0');
  csd_ = nul == std::string::npos ? field : field.substr(0, nul);
  isWinNT_ = isWin95_ = isWin98_ = false;
  // At most one flag is set. Platform 1 is split by minor version (0 sets isWin95_, 10 sets
  // isWin98_); an id other than 1 or 2 leaves all three false, which Platform() still reports as
  // "Windows NT".
  if (platformId_ == 1 && minor_ < 10) isWin95_ = true;
  else if (platformId_ == 1) isWin98_ = true;
  else if (platformId_ == 2) isWinNT_ = true;
}

std::string SysInfo::Platform() const {
  if (isWin95_) return "Windows 95";
  if (isWin98_) return "Windows 98";
  return "Windows NT";
}

std::string SysInfo::Version() const {
  // BuildNumber() keeps only the low 16 bits, read as signed: a stored build of 0x040A08AE prints
  // as 2222.
  return Platform() + " v" + std::to_string(major_) + "." + std::to_string(minor_) + ", Build " +
         std::to_string(BuildNumber());
}

std::string SysInfo::CSDVersion() const {
  const size_t first = csd_.find_first_not_of(' ');
  // Empty or all-space text has no first position to cut from.
  if (first == std::string::npos) return "";
  const size_t last = csd_.find_last_not_of(' ');
  return csd_.substr(first, last - first + 1);
}

namespace SubMain {
std::string PlatformShortName() {
  const SysInfo info;
  const std::string p = info.Platform();
  if (p == "Windows 95") return "95";
  if (p == "Windows 98") return "98";
  return "NT";
}
}  // namespace SubMain

}  // namespace vyro
