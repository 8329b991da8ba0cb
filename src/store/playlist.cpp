#include "store/playlist.h"

#include "base/strings.h"
#include "platform/system/system.h"
#include "store/main_window.h"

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

}  // namespace SubMain
}  // namespace vyro
