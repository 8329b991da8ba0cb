/*
 * Answers questions about files, drives, memory, the processor and the system's names by asking
 * the kernel and the C library anew on each call; no result is kept between calls. A path query
 * first sorts out addresses and CD paths, then passes the rest to its Local variant, which goes
 * straight to the file system. Drive questions share one route: the mount table is read as text,
 * parsed into entries, and each entry is judged by its type and device name. The overloads that
 * take text do the parsing, and those without it supply the live text. A fact that cannot be had
 * comes back as an empty optional, an empty text or a fallback value.
 */
#include "platform/system/system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/cd/cd.h"

namespace fs = std::filesystem;

namespace vyro::system {

namespace {

// Trailing slashes are skipped first, so "/a/b/" has end 4, the slash before the name is at 2, and
// the result is "b". A path without a slash is returned whole; "" and a path of slashes alone give
// "".
std::string LastComponent(const std::string& path) {
  size_t end = path.size();
  while (end > 0 && path[end - 1] == '/') --end;
  size_t start = path.rfind('/', end == 0 ? 0 : end - 1);
  start = (start == std::string::npos || end == 0) ? 0 : start + 1;
  if (end == 0) return {};
  return path.substr(start, end - start);
}

struct Mount {
  std::string device;
  std::string folder;
  std::string type;
};

// Mount table entries escape blanks and a few other characters as octal "\040".
std::string UnescapeMountField(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The bound makes sure all three digits exist before they are read. For "\040" the sum is 0*64
    // + 4*8 + 0 = 32, a blank; a backslash without three digits after it is copied as it stands.
    if (s[i] == '\\' && i + 3 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isdigit(static_cast<unsigned char>(s[i + 2])) && std::isdigit(static_cast<unsigned char>(s[i + 3]))) {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The entries of a mount table in the form of /proc/self/mounts.
std::vector<Mount> ParseMounts(const std::string& text) {
  std::vector<Mount> mounts;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Mount m;
    // Splitting at blanks comes before unescaping: a blank inside a folder name is still "\040"
    // here, and decoding it earlier would cut the name in two. Lines with fewer than three fields
    // are skipped.
    if (fields >> m.device >> m.folder >> m.type) {
      m.device = UnescapeMountField(m.device);
      m.folder = UnescapeMountField(m.folder);
      mounts.push_back(std::move(m));
    }
  }
  return mounts;
}

// This process's mount table; empty where it cannot be read (no /proc, as in a bare chroot).
std::string MountTable() {
  // When the file does not open, nothing is copied into the text stream and the result is "",
  // which parses to no mounts.
  std::ifstream in("/proc/self/mounts");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<Mount> ReadMounts() { return ParseMounts(MountTable()); }

bool IsNetworkType(const std::string& type) {
  static const std::set<std::string> kinds = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs",
                                              "9p", "afs", "ceph", "glusterfs", "fuse.sshfs",
                                              "sshfs", "davfs", "fuse.rclone", "lustre"};
  return kinds.count(type) > 0;
}

bool IsRamType(const std::string& type) { return type == "tmpfs" || type == "ramfs"; }

// The mount that holds `path`: the longest mount folder that is a prefix of its canonical form.
std::optional<Mount> MountOf(const std::string& path) {
  std::error_code ec;
  fs::path canonical = fs::canonical(path, ec);
  if (ec) return std::nullopt;
  const std::string p = canonical.string();
  std::optional<Mount> best;
  for (const Mount& m : ReadMounts()) {
    // The slash after the prefix is required so that "/mnt/usb" does not claim "/mnt/usb2/x". The
    // root folder is its own case because its name already ends in that slash.
    const bool inside = m.folder == "/" || p == m.folder ||
                        (p.size() > m.folder.size() && p.compare(0, m.folder.size(), m.folder) == 0 &&
                         p[m.folder.size()] == '/');
    // With equal lengths the later entry wins: when two mounts lie on the same folder, the later
    // one covers the earlier.
    if (inside && (!best || m.folder.size() >= best->folder.size())) best = m;
  }
  return best;
}

// The block device name behind "/dev/sda1" ("sda"), for the removable flag in /sys/block.
bool IsRemovableDevice(const std::string& device) {
  std::error_code ec;
  // Links are resolved first, since /sys/class/block knows a device by its kernel name and not by
  // an alias under /dev/disk.
  fs::path real = fs::canonical(device, ec);
  if (ec) return false;
  std::string name = real.filename().string();
  // A partition's parent is the disk: /sys/class/block/sda1/.. is /sys/block/sda.
  fs::path sys = fs::path("/sys/class/block") / name;
  fs::path removable = sys / "removable";
  // A partition has no such file of its own. The entry is a link into the device tree, so it has
  // to be resolved before the parent is taken; the parent of the unresolved path would be only
  // /sys/class/block.
  if (!fs::exists(removable, ec)) removable = fs::canonical(sys, ec).parent_path() / "removable";
  std::ifstream in(removable);
  int flag = 0;
  return (in >> flag) && flag == 1;
}

bool IsRamDevice(const std::string& device) {
  return device.rfind("/dev/ram", 0) == 0 || device.rfind("/dev/zram", 0) == 0;
}

std::string FormatTime(const std::tm& tm) {
  std::array<char, 128> buf{};
  // Date and time follow the program's current C locale. A text that does not fit the buffer gives
  // length 0 and so "".
  size_t n = std::strftime(buf.data(), buf.size(), "%x %X", &tm);
  return std::string(buf.data(), n);
}

}  // namespace

bool IsAddress(const std::string& path) { return path.find("://") != std::string::npos; }

std::optional<std::string> FindFileName(const std::string& path) {
  // An address is returned whole and is not checked for existence. The CD test comes next because
  // tracks are looked up by the CD code, not by stat.
  if (IsAddress(path)) return path;
  if (cd::IsInCdDrive(path)) {
    if (cd::TrackExists(path)) return LastComponent(path);
    return std::nullopt;
  }
  return FindLocalFileName(path);
}

std::optional<std::string> FindLocalFileName(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link whose target is gone counts as no file. "/" exists but has no
  // last component, and so gives no name either.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  std::string name = LastComponent(path);
  if (name.empty()) return std::nullopt;
  return name;
}

namespace {

// The top byte is widened to unsigned before the shift, because a value of 0x80 or more shifted by
// 24 would not fit a signed int.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// The kind of program in an open regular file, judged from its headers.
BinaryKind KindFromFd(int fd) {
  std::array<unsigned char, 64> dos{};
  // pread takes its own offset, so the two header reads do not depend on the file position or move
  // it.
  const ssize_t got = ::pread(fd, dos.data(), dos.size(), 0);
  if (got < 2 || dos[0] != 'M' || dos[1] != 'Z') return BinaryKind::NotProgram;
  if (got < 64) return BinaryKind::Dos;
  // A new-style header is only present when the relocation table starts at 0x40 or later; its
  // offset stands at 0x3C.
  const unsigned relocations = dos[0x18] | (dos[0x19] << 8);
  const uint32_t newHeader = Le32(&dos[0x3C]);
  // An offset below 0x40 would point back into the 64-byte DOS header itself, so the file is taken
  // as plain DOS.
  if (relocations < 0x40 || newHeader < 0x40) return BinaryKind::Dos;
  std::array<unsigned char, 0x38> ne{};
  // The offset comes from the file and may lie past its end. The read then returns too few bytes,
  // both signature tests fail on their length, and the answer is Dos.
  const ssize_t neGot = ::pread(fd, ne.data(), ne.size(), static_cast<off_t>(newHeader));
  if (neGot >= 4 && ne[0] == 'P' && ne[1] == 'E' && ne[2] == 0 && ne[3] == 0) return BinaryKind::Win32;
  if (neGot >= 0x37 && ne[0] == 'N' && ne[1] == 'E') {
    // Target operating system at offset 0x36 of the NE header: 1 OS/2, 2 Windows.
    return ne[0x36] == 1 ? BinaryKind::Os2 : BinaryKind::Win16;
  }
  return BinaryKind::Dos;
}

}  // namespace

std::optional<FileInfo> QueryFile(const std::string& path, BinaryKind* kind) {
  // Set before any return, so the caller has a defined kind even when no facts are found.
  if (kind) *kind = BinaryKind::NotProgram;
  if (path.empty() || IsAddress(path) || cd::IsInCdDrive(path)) return std::nullopt;
  return QueryLocalFile(path, kind);
}

namespace {

// The status query of `name` (a path, or one component of the folder open on `folderFd`), its
// facts with `lastName` (the path's last component) deciding the hidden flag.
bool StatusOf(int folderFd, const char* name, std::string_view lastName, FileInfo& info, struct statx& sx) {
  // Links are followed here: size, time and type are those of the target, while the hidden flag
  // below goes by the name that was asked for.
  if (::statx(folderFd, name, AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME, &sx) != 0)
    return false;
  info.size = static_cast<int64_t>(sx.stx_size);
  info.modified = static_cast<std::time_t>(sx.stx_mtime.tv_sec);
  info.isDirectory = S_ISDIR(sx.stx_mode);
  // This goes by the owner's write bit alone, not by whether this process may write. The flags are
  // added to what info holds, so callers pass a fresh one.
  if ((sx.stx_mode & S_IWUSR) == 0) info.attributes |= ReadOnly;
  if (!lastName.empty() && lastName[0] == '.' && lastName != "." && lastName != "..") info.attributes |= Hidden;
  // The mask tells whether the file system reports this flag at all; without it a clear bit would
  // say nothing.
  if ((sx.stx_attributes_mask & STATX_ATTR_COMPRESSED) != 0 && (sx.stx_attributes & STATX_ATTR_COMPRESSED) != 0 &&
      (S_ISREG(sx.stx_mode) || S_ISDIR(sx.stx_mode)))
    info.attributes |= Compressed;
  return true;
}

}  // namespace

std::optional<FileInfo> QueryLocalFile(const std::string& path, BinaryKind* kind) {
  if (kind) *kind = BinaryKind::NotProgram;
  if (path.empty()) return std::nullopt;
  // One status query gives the facts and the compressed flag; the file is opened only to read
  // the header of a regular file that is long enough to have one. A file that cannot be read
  // (no read permission) still has its facts.
  struct statx sx {};
  FileInfo info;
  if (!StatusOf(AT_FDCWD, path.c_str(), LastComponent(path), info, sx)) return std::nullopt;
  if (kind && S_ISREG(sx.stx_mode) && sx.stx_size >= 2) {
    // The path is looked up a second time here and may name something else by now. O_NONBLOCK
    // keeps the open from waiting on a pipe without a writer, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
      *kind = KindFromFd(fd);
      ::close(fd);
    }
  }
  return info;
}

std::optional<FileInfo> QueryLocalFileIn(int folderFd, const char* name) {
  // One component only: with an absolute path statx would ignore folderFd and look elsewhere.
  if (!name || !*name || std::strchr(name, '/')) return std::nullopt;
  struct statx sx {};
  FileInfo info;
  if (!StatusOf(folderFd, name, name, info, sx)) return std::nullopt;
  return info;
}

BinaryKind BinaryKindOf(const std::string& path) {
  BinaryKind kind = BinaryKind::NotProgram;
  QueryFile(path, &kind);
  return kind;
}

std::string LocalDateTimeText(std::time_t t) {
  std::tm tm{};
  if (!::localtime_r(&t, &tm)) return {};
  return FormatTime(tm);
}

std::string UtcDateTimeText(std::time_t t) {
  std::tm tm{};
  if (!::gmtime_r(&t, &tm)) return {};
  return FormatTime(tm);
}

DriveKind DriveKindOf(const std::string& path) {
  // Asked before the existence test, which a CD path need not pass.
  if (cd::IsInCdDrive(path)) return CdRom;
  std::error_code ec;
  if (path.empty() || !fs::exists(path, ec)) return NoRoot;
  std::optional<Mount> m = MountOf(path);
  // A path that exists but has no entry in the mount table is taken as a fixed disk.
  if (!m) return Fixed;
  if (IsNetworkType(m->type)) return Network;
  if (IsRamType(m->type) || IsRamDevice(m->device)) return RamDisk;
  if (m->device.rfind("/dev/", 0) == 0 && IsRemovableDevice(m->device)) return Removable;
  return Fixed;
}

DriveCounts CountDrives() { return CountDrives(MountTable()); }

// Only the mounts come from the text; removable flags and CD drives are still those of this
// machine. If sda1 is a fixed disk, an overlay on "/", /dev/sda1 on two folders and one nfs mount
// give fixed 2 and network 1.
DriveCounts CountDrives(const std::string& mountsText) {
  DriveCounts counts;
  std::set<std::string> devices;
  bool rootListed = false, rootCounted = false;
  for (const Mount& m : ParseMounts(mountsText)) {
    if (m.folder == "/") rootListed = true;
    // Network mounts are counted one by one, before the device test, so the same share on two
    // folders counts twice.
    if (IsNetworkType(m.type)) {
      ++counts.network;
      continue;
    }
    if (m.device.rfind("/dev/", 0) == 0) {
      std::error_code ec;
      fs::path real = fs::canonical(m.device, ec);
      const std::string key = ec ? m.device : real.string();
      // A device mounted on several folders counts once, by its resolved name, or by the name as
      // listed when it cannot be resolved.
      if (!devices.insert(key).second) continue;
      if (m.folder == "/") rootCounted = true;
      if (IsRamDevice(m.device)) ++counts.ramdisk;
      else if (IsRemovableDevice(m.device)) ++counts.removable;
      else ++counts.fixed;
    } else if (m.folder == "/" && !rootCounted) {
      // A root file system without a block device of its own (a container's overlay) still is
      // the disk the programs run from.
      rootCounted = true;
      ++counts.fixed;
    }
  }
  // A table that lists no root (a chroot whose folder is no mount point of its own, or no /proc
  // at all): the root is still a disk the programs run from.
  if (!rootListed) ++counts.fixed;
  counts.cdrom = static_cast<int>(cd::current().drives().size());
  return counts;
}

std::vector<std::string> DriveRoots(size_t limit) {
  // Mounted folders come first, so when the limit is short it is the CD drives that are left out.
  std::vector<std::string> roots = DriveRoots(MountTable(), limit);
  for (const std::string& drive : cd::current().drives()) {
    if (roots.size() >= limit) break;
    roots.push_back(drive);
  }
  return roots;
}

std::vector<std::string> DriveRoots(const std::string& mountsText, size_t limit) {
  std::vector<std::string> roots;
  std::set<std::string> seen;
  bool rootListed = false;
  for (const Mount& m : ParseMounts(mountsText)) {
    const bool real = m.device.rfind("/dev/", 0) == 0 || IsNetworkType(m.type) || m.folder == "/";
    if (m.folder == "/") rootListed = true;
    // Repeats are dropped by folder, not by device as in CountDrives: one disk on two folders
    // counts once there but gives two roots here.
    if (!real || !seen.insert(m.folder).second) continue;
    if (roots.size() >= limit) break;
    roots.push_back(m.folder);
  }
  // The missing root goes to the front, but only while there is room; it pushes out no folder
  // already found.
  if (!rootListed && roots.size() < limit && seen.insert("/").second) roots.insert(roots.begin(), "/");
  return roots;
}

std::optional<DiskSpace> DiskSpaceOf(const std::string& path) {
  struct statvfs st {};
  if (path.empty() || ::statvfs(path.c_str(), &st) != 0) return std::nullopt;
  DiskSpace d;
  // Widened before multiplying, so the product is formed in 64 bits. Both block counts are in
  // units of f_frsize, not f_bsize.
  d.totalBytes = static_cast<uint64_t>(st.f_blocks) * st.f_frsize;
  // f_bavail leaves out the blocks reserved for the superuser, so free and used space need not add
  // up to the total.
  d.freeBytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
  return d;
}

std::optional<uint32_t> VolumeSerialOf(const std::string& path) {
  struct statfs st {};
  if (path.empty() || ::statfs(path.c_str(), &st) != 0) return std::nullopt;
  int words[2];
  static_assert(sizeof(words) == sizeof(st.f_fsid));
  // The fields of f_fsid are not open to portable code, so its bytes are copied out; the assertion
  // above guards the size.
  std::memcpy(words, &st.f_fsid, sizeof(words));
  // Both halves fold into one number: 0x12345678 and 0x0000FFFF give 0x1234A987.
  return static_cast<uint32_t>(words[0]) ^ static_cast<uint32_t>(words[1]);
}

// No value means that the path does not exist; an existing path whose label cannot be found gives
// an empty text.
std::optional<std::string> VolumeLabelOf(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !fs::exists(path, ec)) return std::nullopt;
  std::optional<Mount> m = MountOf(path);
  if (!m || m->device.rfind("/dev/", 0) != 0) return std::string();
  fs::path device = fs::canonical(m->device, ec);
  if (ec) return std::string();
  const fs::path labels("/dev/disk/by-label");
  if (!fs::is_directory(labels, ec)) return std::string();
  for (const auto& entry : fs::directory_iterator(labels, ec)) {
    std::error_code e2;
    // Each entry is a link named after a label, so the volume is found by comparing where the link
    // leads with the resolved device.
    if (fs::canonical(entry.path(), e2) == device && !e2) {
      // udev escapes characters of the label as "\x20" and similar.
      std::string raw = entry.path().filename().string(), label;
      for (size_t i = 0; i < raw.size(); ++i) {
        // In "\x20" the two characters after the x are read as hexadecimal, giving 32, a blank; i
        // then steps over the rest of the escape.
        if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] == 'x') {
          label += static_cast<char>(std::strtol(raw.substr(i + 2, 2).c_str(), nullptr, 16));
          i += 3;
        } else {
          label += raw[i];
        }
      }
      return label;
    }
  }
  return std::string();
}

std::optional<MemoryStatus> QueryMemory() {
  uint64_t totalKb = 0, availableKb = 0;
  bool haveAvailable = false;
  std::ifstream in("/proc/meminfo");
  std::string key;
  uint64_t value = 0;
  std::string unit;
  while (in >> key >> value) {
    // Takes the rest of the line, the unit included, so that the next key starts at a new line.
    std::getline(in, unit);
    if (key == "MemTotal:") totalKb = value;
    if (key == "MemAvailable:") {
      availableKb = value;
      haveAvailable = true;
    }
  }
  MemoryStatus s;
  // Both values must come from the table; otherwise both are taken from sysinfo, so that the two
  // sources are never mixed.
  if (totalKb > 0 && haveAvailable) {
    s.totalBytes = totalKb * 1024;
    s.availableBytes = availableKb * 1024;
  } else {
    struct sysinfo si {};
    if (::sysinfo(&si) != 0) return std::nullopt;
    s.totalBytes = static_cast<uint64_t>(si.totalram) * si.mem_unit;
    s.availableBytes = static_cast<uint64_t>(si.freeram + si.bufferram) * si.mem_unit;
  }
  if (s.totalBytes == 0) return std::nullopt;
  // Kept at 0 when more is available than the total, as the unsigned difference would wrap to a
  // huge number.
  const uint64_t used = s.totalBytes > s.availableBytes ? s.totalBytes - s.availableBytes : 0;
  // Half the total is added to round to the nearest percent: a total of 1000 with 334 available
  // gives (66600 + 500) / 1000 = 67.
  s.percentInUse = static_cast<int>((used * 100 + s.totalBytes / 2) / s.totalBytes);
  return s;
}

ProcessorInfo QueryProcessor() {
  ProcessorInfo p;
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    // The key is compared whole after its padding is removed, so the numeric "model" line does not
    // match. The first hit ends the search.
    if (key == "model name" || key == "Model" || key == "cpu model") {
      std::string v = line.substr(colon + 1);
      const size_t first = v.find_first_not_of(" \t");
      p.modelName = first == std::string::npos ? std::string() : v.substr(first);
      break;
    }
  }
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  p.count = online > 0 ? static_cast<int>(online) : 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof(set), &set) == 0) {
    // The mask has 32 bits, so processors from 32 on are left out. It shows where this process may
    // run, while count is what is online: processors 0, 1 and 3 give 1 + 2 + 8 = 11.
    for (int i = 0; i < 32; ++i)
      if (CPU_ISSET(i, &set)) p.activeMask |= (1u << i);
  }
  return p;
}

std::string TempFolder() {
  const char* env = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, which also makes sure there is a last character to test
  // below.
  std::string t = (env && *env) ? env : "/tmp";
  if (t.back() != '/') t += '/';
  return t;
}

std::string ComputerName() {
  std::array<char, 256> buf{};
  // The last byte is held back and stays zero, so the text is ended even when the name fills the
  // space.
  if (::gethostname(buf.data(), buf.size() - 1) != 0) return {};
  return std::string(buf.data());
}

std::string UserName() {
  struct passwd pw {};
  struct passwd* result = nullptr;
  std::vector<char> buf(16384);
  // The entry's texts lie in buf, so the name is copied into the result before buf goes. The
  // effective user is asked for, and USER serves only when the lookup gives no name.
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_name)
    return result->pw_name;
  const char* env = std::getenv("USER");
  return env ? env : "";
}

std::string DistributionName(const std::string& osReleaseText) {
  std::istringstream in(osReleaseText);
  std::string line, pretty, name;
  auto value = [](std::string v) {
    // Quotes go only as a matching pair; the length test keeps a lone quote from being taken for
    // both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return v;
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Keys match only at the start of a line, so "CODENAME=" is not taken for "NAME=". The numbers
    // 12 and 5 are the lengths of the prefixes, and a later line with the same key replaces an
    // earlier one.
    if (line.rfind("PRETTY_NAME=", 0) == 0) pretty = value(line.substr(12));
    else if (line.rfind("NAME=", 0) == 0) name = value(line.substr(5));
  }
  return pretty.empty() ? name : pretty;
}

std::string DistributionName() {
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(file);
    // The first file that opens decides, even when it holds no name; the second is read only when
    // the first cannot be opened.
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return DistributionName(text.str());
  }
  return "";
}

std::string KernelRelease() {
  struct utsname u {};
  return ::uname(&u) == 0 ? std::string(u.release) : std::string();
}

std::string KernelVersion() {
  struct utsname u {};
  return ::uname(&u) == 0 ? std::string(u.version) : std::string();
}

}  // namespace vyro::system
