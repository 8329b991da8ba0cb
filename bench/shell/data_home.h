#pragma once
// The data folder a benchmark starts VyroView on: XDG_DATA_HOME with "vyro/VyroView.INI" in it.
#include "base/folders.h"
#include "store/collection.h"
#include "store/collection_file.h"

#include <filesystem>
#include <string>

namespace vyro::bench {

// Writes a collection of `entries` entries of the test clip "clip.mpg" in `mediaFolder` (none: the
// shipped template) with the store's own writer into `dataHome`, as a collection that has been
// used before (no first-run notice shows). Returns the collection file's path, empty on failure.
inline std::string WriteClipCollection(const std::string& dataHome, const std::string& mediaFolder, int entries) {
  const std::filesystem::path folder = std::filesystem::path(dataHome) / "vyro";
  std::filesystem::create_directories(folder);
  gMovies.Clear();
  SetProgramFolder(folder);
  SeedProgramFolder();
  for (int i = 0; i < entries; ++i) {
    Movie m;
    m.Path(mediaFolder + "/");
    m.MovieName("clip.mpg");
    gMovies.Add(std::move(m));
  }
  gSettings.NoofUses(10);
  if (!SubMain::WriteINI(folder.string() + "/", "VyroView.INI")) return {};
  return (folder / "VyroView.INI").string();
}

}  // namespace vyro::bench
