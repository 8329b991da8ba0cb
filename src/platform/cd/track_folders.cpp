// The drives as folders for the file dialogs: one real folder per drive in the runtime folder,
// holding a small file "TrackNN.cda" for each audio track of the disc, and a hidden file naming
// the drive the folder stands for (so that every program of the user agrees on it).
//
// Every program that uses a folder holds it, by a shared lock on its hidden file, for as long as it
// runs; a program that ends removes each of its folders that no other program holds. A folder is
// made under a hidden name with its hidden file written and held, then renamed into place, so a
// folder seen under a drive's name is always whole and held.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/cd/cd.h"
#include "platform/paths/paths.h"
#include "platform/singleinstance/runtime_folder.h"

namespace vyro::cd {

namespace {

namespace fs = std::filesystem;

constexpr const char* kRootName = "vyro-cd";
constexpr const char* kDriveFile = ".drive";  // the drive folder the folder stands for
constexpr int kMostFoldersOfOneName = 100;

// The folder holding the drives' folders, or "" when there is no runtime folder.
std::string rootFolder() {
  const std::string runtime = singleinstance::RuntimeFolder();
  return runtime.empty() ? std::string() : runtime + "/" + kRootName;
}

// The text of a small file ("" when it cannot be read); at most 4096 characters.
std::string readSmall(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text(4096, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  return text;
}

bool writeIfChanged(const fs::path& file, const std::string& text) {
  if (readSmall(file) == text) return true;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return bool(out.flush());
}

// The drive a folder's hidden file names, when it names one.
std::optional<std::string> driveNamedIn(const fs::path& folder) {
  const std::string drive = readSmall(folder / kDriveFile);
  if (drive.size() < 2 || drive.front() != '/' || drive.back() != '/' || drive.find('\n') != std::string::npos)
    return std::nullopt;
  return drive;
}

// The folders this program holds, each with the descriptor of its hidden file that holds the lock.
struct HeldFolder {
  std::string path;
  paths::Fd fd;
};
std::mutex& heldMutex() {
  static std::mutex m;
  return m;
}
std::vector<HeldFolder>& heldFolders() {
  static std::vector<HeldFolder> held;
  return held;
}

// True while the hidden file open on `fd` is still the folder's (a folder removed has none).
bool stillThere(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// Holds `folder` for this program from now on (when it does not yet). False when it is gone, or
// when the program that ends with it still removes it: that takes a moment, which is waited for.
bool hold(const fs::path& folder) {
  std::lock_guard<std::mutex> lock(heldMutex());
  auto& held = heldFolders();
  for (auto it = held.begin(); it != held.end(); ++it) {
    if (it->path != folder.string()) continue;
    if (stillThere(it->fd.get())) return true;
    held.erase(it);  // removed by another hand: held no longer
    break;
  }
  paths::Fd fd(::open((folder / kDriveFile).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return false;
  for (int tries = 0; tries < 200; ++tries) {
    if (::flock(fd.get(), LOCK_SH | LOCK_NB) == 0) {
      if (!stillThere(fd.get())) break;
      held.push_back({folder.string(), std::move(fd)});
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

enum class Making { Made, NameTaken, Failed };

// Makes `folder` in `root` standing for `drive`, held by this program.
Making makeFolder(const std::string& root, const fs::path& folder, const std::string& drive) {
  std::string temp = root + "/.new-XXXXXX";
  if (!::mkdtemp(temp.data())) return Making::Failed;
  std::error_code ec;
  const fs::path file = fs::path(temp) / kDriveFile;
  paths::Fd fd;
  if (writeIfChanged(file, drive)) fd = paths::Fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() >= 0 && ::flock(fd.get(), LOCK_SH | LOCK_NB) == 0) {
    std::lock_guard<std::mutex> lock(heldMutex());
    // Never onto a folder that is there: another program's may have come first.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE) == 0) {
      heldFolders().push_back({folder.string(), std::move(fd)});
      return Making::Made;
    }
  }
  const int why = errno;
  fd.reset();
  fs::remove_all(temp, ec);
  return why == EEXIST ? Making::NameTaken : Making::Failed;
}

// "album (CD image)" for the image "/music/album.cue/", "Audio CD (sr0)" for the drive "/dev/sr0/".
std::string folderNameOf(const std::string& drive) {
  const std::string path = drive.substr(0, drive.size() - 1);
  const std::string last = path.substr(path.find_last_of('/') + 1);
  if (IsCueSheetName(path) && ImageFolderOf(drive) == drive) return last.substr(0, last.size() - 4) + " (CD image)";
  return "Audio CD (" + last + ")";
}

// The folder standing for `drive` under `root`: the one whose hidden file names it, else (when
// `create`) a new one, named after the drive and numbered when another drive has that name.
std::optional<fs::path> folderOf(const std::string& root, const std::string& drive, bool create) {
  const std::string base = folderNameOf(drive);
  std::error_code ec;
  for (int n = 1; n <= kMostFoldersOfOneName; ++n) {
    const fs::path folder = fs::path(root) / (n == 1 ? base : base + " " + std::to_string(n));
    // A folder that another program makes or removes meanwhile is looked at again.
    for (int look = 0; look < 3; ++look) {
      if (fs::is_directory(folder, ec)) {
        if (driveNamedIn(folder) != drive) break;  // another drive's
        if (hold(folder)) return folder;
        continue;
      }
      if (!create) break;
      const Making made = makeFolder(root, folder, drive);
      if (made == Making::Made) return folder;
      if (made == Making::Failed) break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> TrackFolder(const std::string& drivePath, std::string* error) {
  const std::optional<std::string> drive = current().driveOf(drivePath);
  if (!drive) {
    if (error) *error = DriveFolderText(drivePath) + " is not a CD drive.";
    return std::nullopt;
  }
  std::string why;
  const std::optional<Toc> toc = current().readToc(*drive, &why);
  std::vector<std::string> tracks;
  if (toc)
    for (int i = 0; i < toc->trackCount(); ++i)
      if (toc->audio.empty() || toc->audio[size_t(i)]) tracks.push_back(TrackFileName(i + 1));
  if (why.empty()) why = "The disc in " + *drive + " holds no audio track.";

  const std::string root = rootFolder();
  std::error_code ec;
  if (root.empty() || (!fs::is_directory(root, ec) && !fs::create_directory(root, ec)) || ec) {
    if (error) *error = "There is no runtime folder to list the tracks of " + *drive + " in.";
    return std::nullopt;
  }
  ::chmod(root.c_str(), 0700);
  // A drive without a disc gets no folder; one it had lists no track until a disc is back.
  const std::optional<fs::path> folder = folderOf(root, *drive, !tracks.empty());
  if (folder) {
    for (const auto& e : fs::directory_iterator(*folder, ec)) {
      const std::string name = e.path().filename().string();
      if (TrackNumberOf(name) > 0 && std::find(tracks.begin(), tracks.end(), name) == tracks.end())
        fs::remove(e.path(), ec);
    }
    for (const std::string& t : tracks) writeIfChanged(*folder / t, *drive + t + "\n");
  }
  if (tracks.empty()) {
    if (error) *error = why;
    return std::nullopt;
  }
  if (!folder) {
    if (error) *error = "The tracks of " + *drive + " cannot be listed in a folder of " + root + ".";
    return std::nullopt;
  }
  return folder->string() + "/";
}

void ReleaseTrackFolders() {
  std::lock_guard<std::mutex> lock(heldMutex());
  for (const HeldFolder& h : heldFolders()) {
    // Its shared lock becomes an exclusive one only when no other program holds the folder.
    if (::flock(h.fd.get(), LOCK_EX | LOCK_NB) == 0 && stillThere(h.fd.get())) {
      std::error_code ec, removing;
      for (fs::directory_iterator e(h.path, ec), end; !ec && e != end; e.increment(ec)) fs::remove(e->path(), removing);
      fs::remove(h.path, removing);
    }
  }
  heldFolders().clear();
}

std::vector<std::string> TrackFolders() {
  std::vector<std::string> out;
  for (const std::string& drive : current().drives())
    if (std::optional<std::string> folder = TrackFolder(drive)) out.push_back(*folder);
  return out;
}

bool IsInTrackFolders(const std::string& path) {
  if (path.find(std::string("/") + kRootName) == std::string::npos) return false;
  const std::string root = rootFolder();
  return !root.empty() && DriveFolderText(path).compare(0, root.size() + 1, root + "/") == 0;
}

std::string StablePath(const std::string& path) {
  if (!IsInTrackFolders(path)) return path;
  const std::string root = rootFolder();
  const std::string p = DriveFolderText(path);  // one "/" between names, and a final one
  const size_t nameEnd = p.find('/', root.size() + 1);
  if (nameEnd == std::string::npos) return path;
  const std::optional<std::string> drive = driveNamedIn(p.substr(0, nameEnd));
  if (!drive) return path;
  std::string rest = p.substr(nameEnd + 1);
  // The final "/" was added above unless the path had it.
  if (!rest.empty() && path.back() != '/') rest.pop_back();
  return *drive + rest;
}

std::optional<std::string> OpenImage(const std::string& cueFile, std::string* error) {
  struct stat st {};
  if (::stat(cueFile.c_str(), &st) != 0) {
    if (error) *error = "The CD image " + cueFile + " cannot be found.";
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = "The CD image " + cueFile + " cannot be read as a disc: it is not a regular file.";
    return std::nullopt;
  }
  const std::string folder = DriveFolderText(cueFile);
  RegisterImage(folder, cueFile);
  std::string why;
  const std::optional<Toc> toc = current().readToc(folder, &why);
  const bool audio = toc && toc->trackCount() > 0 &&
                     (toc->audio.empty() || std::find(toc->audio.begin(), toc->audio.end(), true) != toc->audio.end());
  if (!audio) {
    UnregisterImage(folder);
    if (error) *error = toc ? "The CD image " + cueFile + " holds no audio track." : why;
    return std::nullopt;
  }
  return folder;
}

}  // namespace vyro::cd
