#pragma once
#include <cstdint>
#include <string>

#include "base/variant.h"

// Questions about the machine and the operating system, for the system information report.
namespace vyro {

// Total and free space, in kilobytes, of the drive last passed to System::DriveInfo (a number;
// the whole number 0 after a failure).
extern Variant gDriveTotalKB;
extern Variant gDriveFreeKB;

// Answers from the operating system on every call; keeps no state.
class System {
 public:
  // Sets gDriveTotalKB and gDriveFreeKB for the file system that holds `root`.
  void DriveInfo(const std::string& root);
  // Adds the number of drives of each kind to the counters.
  void Drives(int16_t& removable, int16_t& fixed, int16_t& cdrom, int16_t& ramdisk, int16_t& network);
  // "Removable drive", "Fixed drive", "Network drive", "CD-ROM drive", "RAM-disk", or "".
  std::string DriveType(const std::string& root);
  // Percent of memory in use, total and available physical memory in kilobytes.
  void FreeMemory(uint8_t& percentInUse, int64_t& totalKB, int64_t& availableKB);
  // The processor's model name (left as passed when unknown), processors online, active mask.
  void SystemInfo(std::string& processor, int32_t& count, int32_t& activeMask);
  std::string TempDir();      // with a final "/"
  std::string SystemDir();    // no counterpart here: ""
  std::string ComputerName();
  std::string UserName();
  // The identifier of the file system as "XXXX-XXXX" (upper-case hexadecimal); "0000-0000" on failure.
  std::string SerialNumber(const std::string& root);
  // The file system's label; "Not Labeled" without one; "" on failure.
  std::string VolumeLabel(const std::string& root);
  std::string WinDir();       // no counterpart here: ""
  // There is no Windows version record here: 0, 0 and "".
  void WinVer(int16_t& major, int16_t& minor, std::string& platform);
};

// The Windows version record, read once when the object is made. There is none here, so the
// record stays zero: Platform "Windows NT", Version "Windows NT v0.0, Build 0", CSDVersion "".
class SysInfo {
 public:
  SysInfo();
  int32_t MajorVersion() const { return major_; }
  int32_t MinorVersion() const { return minor_; }
  int32_t BuildNumber() const { return LoWord(build_); }
  int32_t PlatformID() const { return platformId_; }
  bool IsWinNT() const { return isWinNT_; }
  bool IsWin95() const { return isWin95_; }
  bool IsWin98() const { return isWin98_; }
  std::string Platform() const;
  std::string Version() const;
  std::string CSDVersion() const;

  // The version record's fields, as a version query would fill them (for reading recorded values).
  struct Record {
    int32_t major = 0, minor = 0, build = 0, platformId = 0;
    std::string csdVersion;  // up to 128 characters; ends at its first NUL
  };
  explicit SysInfo(const Record& record);

 private:
  static int16_t LoWord(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }
  void Apply(const Record& record);
  int32_t major_ = 0, minor_ = 0, build_ = 0, platformId_ = 0;
  std::string csd_;
  bool isWinNT_ = false, isWin95_ = false, isWin98_ = false;
};

namespace SubMain {
// "95", "98" or "NT", from a SysInfo of its own.
std::string PlatformShortName();
}  // namespace SubMain

}  // namespace vyro
