// System information on this machine: plausible figures, and no invented Windows values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>

#include <filesystem>

#include "store/system_info.h"
#include "support/test_support.h"

using namespace vyro;

namespace {

// DriveInfo returns its result through the globals gDriveTotalKB and gDriveFreeKB, whose Variant
// type also tells the outcome: Double for a path that exists, Integer 0 for one that doesn't.
TEST(SystemInfo, DiskSpaceOfTheRootAndOfAMissingPath) {
  System s;
  s.DriveInfo("/");
  ASSERT_EQ(gDriveTotalKB.type(), Variant::Type::Double);
  const auto space = std::filesystem::space("/");
  EXPECT_NEAR(gDriveTotalKB.toDouble(), static_cast<double>(space.capacity) / 1024.0, 1.0);
  EXPECT_GT(gDriveTotalKB.toDouble(), 0);
  EXPECT_LE(gDriveFreeKB.toDouble(), gDriveTotalKB.toDouble());

  // The globals still hold the root's figures here, so the zeros show that a failed lookup
  // overwrites them.
  s.DriveInfo("/no/such/folder");
  EXPECT_EQ(gDriveTotalKB.type(), Variant::Type::Integer);
  EXPECT_EQ(gDriveTotalKB.toInteger(), 0);
  EXPECT_EQ(gDriveFreeKB.toInteger(), 0);
}

// Drives adds to what its arguments already hold, so a caller must zero them first; a second call
// without a reset doubles the count.
TEST(SystemInfo, DrivesAddToTheCounters) {
  System s;
  int16_t removable = 0, fixed = 0, cdrom = 0, ramdisk = 0, network = 0;
  s.Drives(removable, fixed, cdrom, ramdisk, network);
  EXPECT_GE(fixed, 1);  // the disk the programs run from
  const int16_t firstFixed = fixed;
  s.Drives(removable, fixed, cdrom, ramdisk, network);
  EXPECT_EQ(fixed, 2 * firstFixed);
}

TEST(SystemInfo, DriveTypes) {
  System s;
  test::TempDir dir;
  EXPECT_EQ(s.DriveType("/"), "Fixed drive");
  EXPECT_EQ(s.DriveType((dir / "missing").string()), "");
  if (std::filesystem::exists("/dev/shm")) {
    // tmpfs is reported as a RAM disk; the check is skipped where the system has no such folder.
    EXPECT_EQ(s.DriveType("/dev/shm"), "RAM-disk");
  }
}

TEST(SystemInfo, MemoryAndProcessor) {
  System s;
  // The starting values lie outside what the checks accept, so an output left unset fails.
  uint8_t percent = 255;
  int64_t total = -1, available = -1;
  s.FreeMemory(percent, total, available);
  EXPECT_LE(percent, 100);
  // The figures are in KB: 16 * 1024 KB is 16 MB.
  EXPECT_GT(total, 16 * 1024);  // more than 16 MB
  EXPECT_GT(available, 0);
  EXPECT_LE(available, total);

  std::string processor = "as passed";
  int32_t count = 0, mask = 0;
  s.SystemInfo(processor, count, mask);
  EXPECT_GE(count, 1);
  EXPECT_EQ(count, static_cast<int32_t>(sysconf(_SC_NPROCESSORS_ONLN)));
  EXPECT_NE(mask, 0);
  EXPECT_FALSE(processor.empty());
}

TEST(SystemInfo, FoldersAndNames) {
  System s;
  const std::string temp = s.TempDir();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '/');
  EXPECT_TRUE(std::filesystem::is_directory(temp));
  char host[256] = {};
  // The last byte stays zero, so the name is terminated even if it is cut short.
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(s.ComputerName(), host);
  EXPECT_FALSE(s.UserName().empty());
  // No Windows or Windows system folder here.
  EXPECT_EQ(s.WinDir(), "");
  EXPECT_EQ(s.SystemDir(), "");
}

TEST(SystemInfo, VolumeSerialAndLabel) {
  System s;
  const std::string serial = s.SerialNumber("/");
  // The form is four digits, a dash and four digits, 9 characters with the dash at index 4; the
  // size must hold before indexing.
  ASSERT_EQ(serial.size(), 9u);
  EXPECT_EQ(serial[4], '-');
  for (size_t i = 0; i < serial.size(); ++i)
    if (i != 4) {
      // isxdigit takes both cases, so islower rules out a to f.
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(serial[i])) && !std::islower(serial[i])) << serial;
    }
  // A missing path still gives a well-formed serial of zeros, while its label is empty.
  EXPECT_EQ(s.SerialNumber("/no/such/folder"), "0000-0000");
  EXPECT_FALSE(s.VolumeLabel("/").empty());  // a label, or "Not Labeled"
  EXPECT_EQ(s.VolumeLabel("/no/such/folder"), "");
}

TEST(SystemInfo, NoWindowsVersionRecordHere) {
  System s;
  int16_t major = 7, minor = 7;
  std::string platform = "as passed";
  s.WinVer(major, minor, platform);
  EXPECT_EQ(major, 0);
  EXPECT_EQ(minor, 0);
  EXPECT_EQ(platform, "");

  // A default record is all zeros: no IsWin test holds, yet Platform falls back to "Windows NT".
  const SysInfo info;
  EXPECT_EQ(info.MajorVersion(), 0);
  EXPECT_EQ(info.PlatformID(), 0);
  EXPECT_FALSE(info.IsWin95() || info.IsWin98() || info.IsWinNT());
  EXPECT_EQ(info.Platform(), "Windows NT");
  EXPECT_EQ(info.Version(), "Windows NT v0.0, Build 0");
  EXPECT_EQ(info.CSDVersion(), "");
  EXPECT_EQ(SubMain::PlatformShortName(), "NT");
}

TEST(SystemInfo, VersionRecordRules) {
  using R = SysInfo::Record;
  // The explicit length 9 keeps the zero byte and the text after it in the string; CSDVersion must
  // stop at that byte and trim the spaces, leaving "A".
  const SysInfo win98(R{4, 10, 1998, 1, std::string("  A \0junk", 9)});
  EXPECT_TRUE(win98.IsWin98());
  EXPECT_EQ(win98.Platform(), "Windows 98");
  EXPECT_EQ(win98.CSDVersion(), "A");
  // Same major version and platform id as Windows 98 above; only the minor version, 0 against 10,
  // tells them apart.
  const SysInfo win95(R{4, 0, 950, 1, ""});
  EXPECT_TRUE(win95.IsWin95());
  EXPECT_EQ(win95.Platform(), "Windows 95");
  const SysInfo nt(R{5, 1, (7 << 16) | 2222, 2, "Service Pack 1"});
  EXPECT_TRUE(nt.IsWinNT());
  EXPECT_EQ(nt.BuildNumber(), 2222);  // the low 16 bits only
  EXPECT_EQ(nt.Version(), "Windows NT v5.1, Build 2222");
  // The low 16 bits are read as signed: 0x8001 is 32769, and 32769 - 65536 = -32767.
  const SysInfo negative(R{5, 0, 0x8001, 2, ""});
  EXPECT_EQ(negative.BuildNumber(), -32767);
  const SysInfo other(R{3, 10, 0, 0, ""});
  EXPECT_FALSE(other.IsWin95() || other.IsWin98() || other.IsWinNT());
  EXPECT_EQ(other.Platform(), "Windows NT");
}

}  // namespace
