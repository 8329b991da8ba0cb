#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// Facts about files, disks, memory, the processor and the machine, from POSIX sources. Paths inside
// a CD drive's folder ("/dev/sr0/Track03.cda") are answered by platform/cd; an address (a text that
// contains "://") is reported as present without asking the file system.
namespace vyro::system {

// ---- Files ------------------------------------------------------------------------------------

bool IsAddress(const std::string& path);   // contains "://"

// The name the file system gives a file that exists (its last path component, as spelled on disk),
// or nullopt when there is no such file. Addresses give their whole text; CD tracks are found when
// the disc in the drive has the track.
std::optional<std::string> FindFileName(const std::string& path);
// FindFileName for a path already known to be neither an address nor inside a CD drive's folder:
// the file system alone answers.
std::optional<std::string> FindLocalFileName(const std::string& path);

// Attribute bits in the classic numbering, so they combine and compare as the program expects.
enum Attribute : uint32_t {
  ReadOnly = 0x1,     // the owner may not write the file
  Hidden = 0x2,       // the name starts with "."
  System = 0x4,       // no counterpart here: never set
  Archive = 0x20,     // no counterpart here: never set
  Compressed = 0x800, // the file system stores the file compressed
};

struct FileInfo {
  uint32_t attributes = 0;
  int64_t size = 0;
  std::time_t modified = 0;   // last write, seconds since the epoch
  bool isDirectory = false;
};
// What kind of program a file holds, judged from its header, in the classic numbering.
enum class BinaryKind {
  NotProgram = -1,   // anything that is not a program of the kinds below
  Win32 = 0,         // "PE" new header
  Dos = 1,           // "MZ" header without a known new header
  Win16 = 2,         // "NE" new header for Windows
  Os2 = 5,           // "NE" new header for OS/2
};

// nullopt when the file cannot be queried (missing, no permission). CD tracks and addresses are
// not files here and give nullopt. With `kind`, the kind of program a regular file holds is read
// through the same opening.
std::optional<FileInfo> QueryFile(const std::string& path, BinaryKind* kind = nullptr);
// The same for a path the caller knows to be neither an address nor inside a CD drive's folder:
// only the file system is asked, so several threads may call it at once.
std::optional<FileInfo> QueryLocalFile(const std::string& path, BinaryKind* kind = nullptr);
// QueryLocalFile of the file `name` (one component: no "/") in the folder open on `folderFd` (an
// O_PATH descriptor will do; AT_FDCWD for the current folder), without the kind of program:
// callers that query many files of one folder spare the walk along the folder's path each time.
std::optional<FileInfo> QueryLocalFileIn(int folderFd, const char* name);

BinaryKind BinaryKindOf(const std::string& path);

// A time as date and time text in the user's regional form (the C library's "%x %X").
std::string LocalDateTimeText(std::time_t t);
// The same form, for the calendar time in UTC (not converted to local time).
std::string UtcDateTimeText(std::time_t t);

// ---- Disks ------------------------------------------------------------------------------------

enum DriveKind { NoRoot = 1, Removable = 2, Fixed = 3, Network = 4, CdRom = 5, RamDisk = 6, Unknown = 0 };
// The kind of storage a path lies on: CD-ROM inside a CD drive's folder; network, RAM disk,
// removable or fixed by the mount that holds the path; NoRoot when the path does not exist.
DriveKind DriveKindOf(const std::string& path);

struct DriveCounts {
  int removable = 0, fixed = 0, cdrom = 0, ramdisk = 0, network = 0;
};
// The storage attached to this machine: each mounted block device once (fixed, removable or RAM
// disk), each network file system mount, and each CD drive.
DriveCounts CountDrives();
// The same count over the mount table `mountsText` (the form of /proc/self/mounts). The root is
// counted as a fixed drive when no entry lists it.
DriveCounts CountDrives(const std::string& mountsText);

struct DiskSpace {
  uint64_t totalBytes = 0;
  uint64_t freeBytes = 0;   // available to the user
};
std::optional<DiskSpace> DiskSpaceOf(const std::string& path);

// The identifier of the file system that holds `path` (nullopt when it cannot be queried).
std::optional<uint32_t> VolumeSerialOf(const std::string& path);
// The label of the file system that holds `path`: "" when it has none; nullopt when the path
// cannot be queried.
std::optional<std::string> VolumeLabelOf(const std::string& path);

// The roots of the drives the system report lists: the mount point of each mounted real file
// system (on a block device, a network file system, or the root however it is mounted; not proc,
// sysfs, cgroup, tmpfs or other virtual ones), each once in the table's order, then each CD
// drive's folder; at most `limit`.
std::vector<std::string> DriveRoots(size_t limit = 100);
std::vector<std::string> DriveRoots(const std::string& mountsText, size_t limit);

// ---- Memory and processor ---------------------------------------------------------------------

struct MemoryStatus {
  int percentInUse = 0;
  uint64_t totalBytes = 0;
  uint64_t availableBytes = 0;
};
std::optional<MemoryStatus> QueryMemory();

struct ProcessorInfo {
  std::string modelName;      // "" when unknown
  int count = 0;              // processors online
  uint32_t activeMask = 0;    // processors this process may run on (the first 32)
};
ProcessorInfo QueryProcessor();

// ---- Folders and names ------------------------------------------------------------------------

std::string TempFolder();     // $TMPDIR or /tmp, with a final "/"
std::string ComputerName();   // "" on failure
std::string UserName();       // "" on failure

// ---- The operating system ---------------------------------------------------------------------

// The distribution's name (PRETTY_NAME of os-release, else its NAME); "" when there is none.
std::string DistributionName();
// The same from the text of an os-release file.
std::string DistributionName(const std::string& osReleaseText);
// The kernel's release ("6.1.0-18-amd64") and version text ("#1 SMP PREEMPT_DYNAMIC ..."); "" on failure.
std::string KernelRelease();
std::string KernelVersion();

}  // namespace vyro::system
