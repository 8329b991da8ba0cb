#include "store/playlist.h"

#include "base/strings.h"
#include "platform/cd/cd.h"
#include "platform/system/system.h"
#include "store/collection.h"
#include "store/main_window.h"
#include "store/mod_file.h"

#include <vector>

namespace vyro {

namespace {

// The row text, with the CD drives present given: a path inside one of them is asked of the drive,
// any other local path of the file system alone.
std::string RowText(const std::string& altName, const std::string& movieName, const std::string& path,
                    bool loopForever, const std::vector<std::string>& drives, bool foundByLoad = false) {
  if (altName != " " && !altName.empty()) return altName;
  if (loopForever) return movieName + "  << Looped >>";
  if (movieName.find("://") != std::string::npos && (path.empty() || path.back() != '/')) return movieName;
  try {
    const std::string file = (!path.empty() && path.back() == '/') ? path + movieName : path + "/" + movieName;
    if (system::IsAddress(file)) return file;
    const std::string folder = cd::DriveFolderText(file);
    for (const std::string& d : drives)
      if (folder.compare(0, d.size(), d) == 0) return system::FindFileName(file).value_or(std::string());
    // The load tested this very file (the folder and the name as they stand, with no "/" put
    // between them) and kept the entry because it was there.
    if (foundByLoad && !path.empty() && path.back() == '/') {
      const std::string_view name = ModFile::LastNameOf(file);
      if (!name.empty()) return std::string(name);
    }
    return system::FindLocalFileName(file).value_or(std::string());
  } catch (...) {
    return {};  // a look-up that fails leaves the row empty; the rows stay paired with the entries
  }
}

std::vector<std::string> CdDrives() {
  try {
    return cd::current().drives();
  } catch (...) {
    return {};
  }
}

}  // namespace

std::string PlayListRowText(const std::string& altName, const std::string& movieName, const std::string& path,
                            bool loopForever) {
  return RowText(altName, movieName, path, loopForever, CdDrives());
}

namespace SubMain {

void FillPlayList(FilesFound found) {
  const int count = gMovies.Count();
  if (count == 0) return;
  MainWindow* w = TheMainWindow();
  if (!w) return;
  // The drives are listed once for the whole fill, not once an entry.
  const std::vector<std::string> drives = CdDrives();
  // The rows go into the list in one go: the list takes them as one change, not a thousand.
  std::vector<std::string> rows(static_cast<size_t>(count));
  for (int i = 1; i <= count; ++i) {
    std::string& row = rows[size_t(i - 1)];
    try {
      const Movie& m = gMovies(i);
      row = RowText(m.AltName(), m.MovieName(), m.Path(), m.LoopForever(), drives, found == FilesFound::ByTheLoad);
    } catch (...) {
      row.clear();  // an entry that cannot be read still gets its row
    }
  }
  w->filList_AddItems(rows);
}

int16_t SelectedIndex() {
  try {
    MainWindow* w = TheMainWindow();
    if (!w) return 0;
    const int row = w->filList_ListIndex();
    if (row < -1 || row > 32766) return 0;
    return static_cast<int16_t>(row + 1);
  } catch (...) {
    return 0;
  }
}

bool IsSelectedCDTrack() {
  try {
    const Movie& m = gMovies(SelectedIndex());
    return UCase(ModFile::ExtensionOf(m.MovieName())) == "CDA";
  } catch (...) {
    return true;  // no current entry: callers leave early on True
  }
}

}  // namespace SubMain
}  // namespace vyro
