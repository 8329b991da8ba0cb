#include "store/playlist.h"

#include "base/strings.h"
#include "platform/system/system.h"
#include "store/collection.h"
#include "store/main_window.h"
#include "store/mod_file.h"

namespace vyro {

std::string PlayListRowText(const std::string& altName, const std::string& movieName, const std::string& path,
                            bool loopForever) {
  if (altName != " " && !altName.empty()) return altName;
  if (loopForever) return movieName + "  << Looped >>";
  if (movieName.find("://") != std::string::npos && (path.empty() || path.back() != '/')) return movieName;
  try {
    const std::string file = (!path.empty() && path.back() == '/') ? path + movieName : path + "/" + movieName;
    return system::FindFileName(file).value_or(std::string());
  } catch (...) {
    return {};  // a look-up that fails leaves the row empty; the rows stay paired with the entries
  }
}

namespace SubMain {

void FillPlayList() {
  const int count = gMovies.Count();
  if (count == 0) return;
  MainWindow* w = TheMainWindow();
  if (!w) return;
  for (int i = 1; i <= count; ++i) {
    std::string row;
    try {
      const Movie& m = gMovies(i);
      row = PlayListRowText(m.AltName(), m.MovieName(), m.Path(), m.LoopForever());
    } catch (...) {
      row.clear();  // an entry that cannot be read still gets its row
    }
    w->filList_AddItem(row);
  }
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
