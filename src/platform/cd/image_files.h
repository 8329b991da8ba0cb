#pragma once
// The files of a BIN/CUE image as the CD layer hands them to libcdio.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/paths/paths.h"

namespace vyro::cd {

// The data file that a CUE sheet's text names in its FILE line, as written there (without its
// quotes), a name relative to the sheet's folder. nullopt when the sheet names none (`why` then
// stays empty: the text is no CUE sheet), and, with `why` saying so, when it names several, data
// of another kind than BINARY (raw sectors), or a name that would lead out of the sheet's folder
// (an absolute path, a ".." component).
std::optional<std::string> SheetDataFileName(std::string_view sheetText, std::string* why);

// A CD image opened for libcdio. The sheet and the data file it names are each opened without
// waiting (a named pipe under either name would hold the program until some program wrote to
// it) and taken only when the opened file is a regular one; the data file, besides, only when the
// opened file lies inside the sheet's folder, wherever links on its name lead. A sheet may begin
// with UTF-8's byte-order mark. libcdio reads them through a private folder: a copy of the sheet's
// text, naming the data file beside it, which is a link to the descriptor opened here, so neither
// can be changed under it once checked. The folder goes when the object does, after the libcdio
// handle that reads through it.
class ImageFiles {
 public:
  // nullptr, with the whole message in `error` ("The CD image ... cannot be found." or "... cannot
  // be read as a disc..."), when the image cannot be read.
  static std::unique_ptr<ImageFiles> Open(const std::string& sheet, std::string* error);
  ~ImageFiles();
  ImageFiles(const ImageFiles&) = delete;
  ImageFiles& operator=(const ImageFiles&) = delete;

  // The sheet to give libcdio's BIN/CUE driver.
  const std::string& LibrarySheet() const { return librarySheet_; }

 private:
  ImageFiles() = default;
  paths::Fd data_;  // the data file, which the CD library reads through a link to it
  std::string folder_, librarySheet_, libraryData_;
};

}  // namespace vyro::cd
