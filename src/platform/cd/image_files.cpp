#include "platform/cd/image_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/singleinstance/runtime_folder.h"

namespace vyro::cd {

namespace {

constexpr size_t kMostSheetBytes = size_t(1) << 20;  // a sheet of 99 tracks takes a few kilobytes
constexpr const char* kLibrarySheet = "image.cue";
// libcdio reads the data of "<name>.cue" from "<name>.bin", whatever the sheet names.
constexpr const char* kLibraryData = "image.bin";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Calls `each(line, text)` for each line of `text`: the line with its line end, and its text
// without it.
template <class Each>
void eachLine(std::string_view text, Each each) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    std::string_view content = line;
    if (!content.empty() && content.back() == '\n') content.remove_suffix(1);
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    each(line, content);
    text.remove_prefix(line.size());
  }
}

// The first word of a line, and where the rest begins.
std::string_view keywordOf(std::string_view line, size_t* rest = nullptr) {
  size_t b = 0;
  while (b < line.size() && isBlank(line[b])) ++b;
  size_t e = b;
  while (e < line.size() && !isBlank(line[e])) ++e;
  if (rest) *rest = e;
  return line.substr(b, e - b);
}

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// True when `name`, taken relative to a folder, leads out of it.
bool leadsOut(std::string_view name) {
  if (name.front() == '/') return true;
  while (!name.empty()) {
    const size_t slash = name.find('/');
    if (name.substr(0, slash) == "..") return true;
    name.remove_prefix(slash == std::string_view::npos ? name.size() : slash + 1);
  }
  return false;
}

// A file opened for reading, or why not.
struct Opened {
  enum Refusal { None, Missing, NotRegular, Failed };
  paths::Fd fd;
  Refusal refusal = None;
  std::string why;  // for Failed: the system's reason
};

// Opens `path` (taken relative to the folder `folder`, or to the current one with AT_FDCWD) when it
// is a regular file. It is looked at by name first, so that no device or pipe is opened at all;
// the open never waits, and what it opened must be that same regular file.
Opened openRegular(int folder, const std::string& path) {
  Opened o;
  struct stat named {};
  if (::fstatat(folder, path.c_str(), &named, 0) != 0) {
    o.refusal = errno == ENOENT || errno == ENOTDIR ? Opened::Missing : Opened::Failed;
    o.why = std::strerror(errno);
    return o;
  }
  if (!S_ISREG(named.st_mode)) {
    o.refusal = Opened::NotRegular;
    return o;
  }
  paths::Fd fd(::openat(folder, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    o.refusal = Opened::Failed;
    o.why = std::strerror(errno);
    return o;
  }
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev ||
      opened.st_ino != named.st_ino) {
    o.refusal = Opened::NotRegular;
    return o;
  }
  o.fd = std::move(fd);
  return o;
}

// True when the open file `file` lies inside the open folder `folder` (at any depth), wherever the
// links of the name it was opened by led.
bool liesInside(int file, int folder) {
  const std::optional<std::string> in = paths::PlaceOf(folder), at = paths::PlaceOf(file);
  if (!in || !at || in->empty() || in->front() != '/') return false;
  const std::string prefix = in->back() == '/' ? *in : *in + "/";
  return at->size() > prefix.size() && at->compare(0, prefix.size(), prefix) == 0;
}

// The whole text of the open file `fd`, up to `most` bytes; nullopt when it is longer or cannot
// be read (`why` then says which).
std::optional<std::string> readAll(int fd, size_t most, std::string* why) {
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) return text;
    text.append(buffer, size_t(n));
    if (text.size() > most) {
      *why = "it is too long for a CUE sheet";
      return std::nullopt;
    }
  }
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(size_t(n));
  }
  return true;
}

// The sheet's text as libcdio gets it: its FILE line names the data file beside it, and a file
// of CD-TEXT, which libcdio would open by its name, is left out (the program reads no CD-TEXT).
std::string librarySheetText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  eachLine(text, [&](std::string_view line, std::string_view content) {
    const std::string_view keyword = keywordOf(content);
    if (keyword == "CDTEXTFILE") return;
    if (keyword == "FILE") {
      out += std::string("FILE \"") + kLibraryData + "\" BINARY" + std::string(line.substr(content.size()));
      return;
    }
    out += line;
  });
  return out;
}

// The folder where the images' private folders are made.
std::string privateFoldersHome() {
  const std::string runtime = singleinstance::RuntimeFolder();
  if (!runtime.empty()) return runtime;
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return ec ? std::string("/tmp") : temp.string();
}

}  // namespace

std::optional<std::string> SheetDataFileName(std::string_view sheetText, std::string* why) {
  std::optional<std::string> name;
  std::string reason;
  eachLine(sheetText, [&](std::string_view, std::string_view content) {
    size_t at = 0;
    if (!reason.empty() || keywordOf(content, &at) != "FILE") return;
    if (name) {
      reason = "it names several data files, and only an image in one data file is read";
      return;
    }
    while (at < content.size() && isBlank(content[at])) ++at;
    std::string_view file;
    if (at < content.size() && content[at] == '"') {
      const size_t close = content.find('"', at + 1);
      if (close == std::string_view::npos) {
        reason = "its FILE line is not complete";
        return;
      }
      file = content.substr(at + 1, close - at - 1);
      at = close + 1;
    } else {
      const size_t start = at;
      while (at < content.size() && !isBlank(content[at])) ++at;
      file = content.substr(start, at - start);
    }
    while (at < content.size() && isBlank(content[at])) ++at;
    const std::string_view kind = keywordOf(content.substr(at));
    if (file.empty() || file.find('\0') != std::string_view::npos) {
      reason = "its FILE line names no data file";
    } else if (!sameLetters(kind, "BINARY")) {
      reason = "its data file \"" + std::string(file) + "\" is not given as BINARY data (the disc's raw sectors)";
    } else if (leadsOut(file)) {
      reason = "its data file \"" + std::string(file) + "\" lies outside the sheet's folder";
    } else {
      name = std::string(file);
    }
  });
  if (why) *why = reason;
  if (!reason.empty()) return std::nullopt;
  return name;
}

std::unique_ptr<ImageFiles> ImageFiles::Open(const std::string& sheet, std::string* error) {
  auto refuse = [&](const std::string& why) -> std::unique_ptr<ImageFiles> {
    if (error) *error = "The CD image " + sheet + " cannot be read as a disc" + (why.empty() ? "." : ": " + why + ".");
    return nullptr;
  };
  const Opened sheetFile = openRegular(AT_FDCWD, sheet);
  if (sheetFile.refusal == Opened::Missing) {
    if (error) *error = "The CD image " + sheet + " cannot be found.";
    return nullptr;
  }
  if (sheetFile.refusal == Opened::NotRegular) return refuse("it is not a regular file");
  if (sheetFile.refusal == Opened::Failed) return refuse(sheetFile.why);
  std::string why;
  std::optional<std::string> text = readAll(sheetFile.fd.get(), kMostSheetBytes, &why);
  if (!text) return refuse(why);
  // Some programs begin a sheet with the byte-order mark of UTF-8; the text is the same.
  if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
  const std::optional<std::string> dataName = SheetDataFileName(*text, &why);
  if (!dataName) return refuse(why);

  // The data file is named relative to the sheet's folder, and must lie inside it wherever the
  // links of its name lead, as one written with ".." may not lead out of it.
  const size_t slash = sheet.find_last_of('/');
  const std::string sheetFolder = slash == std::string::npos ? "." : slash == 0 ? "/" : sheet.substr(0, slash);
  const paths::Fd sheetFolderFd(::open(sheetFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (sheetFolderFd.get() < 0) return refuse(std::string("its folder cannot be opened: ") + std::strerror(errno));
  Opened data = openRegular(sheetFolderFd.get(), *dataName);
  const bool inside = data.fd.get() >= 0 && liesInside(data.fd.get(), sheetFolderFd.get());
  const std::string dataText = "its data file \"" + *dataName + "\"";
  if (data.refusal == Opened::Missing) return refuse(dataText + " cannot be found");
  if (data.refusal == Opened::NotRegular) return refuse(dataText + " is not a regular file");
  if (data.refusal == Opened::Failed) return refuse(dataText + " cannot be read: " + data.why);
  if (!inside) return refuse(dataText + " lies outside the sheet's folder");

  std::unique_ptr<ImageFiles> files(new ImageFiles);
  files->data_ = std::move(data.fd);
  std::string folder = privateFoldersHome() + "/vyro-image.XXXXXX";
  if (!::mkdtemp(folder.data())) return refuse(std::string("no private folder can be made to read it: ") + std::strerror(errno));
  files->folder_ = folder;
  files->librarySheet_ = folder + "/" + kLibrarySheet;
  files->libraryData_ = folder + "/" + kLibraryData;
  if (::symlink(("/proc/self/fd/" + std::to_string(files->data_.get())).c_str(), files->libraryData_.c_str()) != 0)
    return refuse(std::string("its data file cannot be handed to the CD library: ") + std::strerror(errno));
  paths::Fd out(::open(files->librarySheet_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  bool written = out.get() >= 0 && writeAll(out.get(), librarySheetText(*text));
  if (out.get() >= 0 && ::close(out.release()) != 0) written = false;
  if (!written) return refuse(std::string("its sheet cannot be handed to the CD library: ") + std::strerror(errno));
  return files;
}

ImageFiles::~ImageFiles() {
  if (!folder_.empty()) {
    ::unlink(librarySheet_.c_str());
    ::unlink(libraryData_.c_str());
    ::rmdir(folder_.c_str());
  }
}

}  // namespace vyro::cd
