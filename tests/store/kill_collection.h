#pragma once
// The collection that the save-kill test has saved: 10,000 entries (addresses, so that a load
// looks for no file), their values marked by the number of the save, so that each save writes a
// file of its own. The helper program and the test make it alike.
#include <string>

#include "store/collection.h"
#include "store/collection_file.h"

namespace vyro::test {

inline constexpr int kKillCollectionEntries = 10000;

inline void FillKillCollection(int save) {
  gMovies.Clear();
  gAudMovies.Clear();
  gSettings = Vyro2();
  gSettings.ProgramVersion(ProgramVersionText());
  gSettings.UserName("Save " + std::to_string(save));
  const std::string mark = " (save " + std::to_string(save) + ")";
  for (int i = 1; i <= kKillCollectionEntries; ++i) {
    Movie m;
    m.MovieName("http://media.example/clip" + std::to_string(i) + ".mpg");
    m.Orderinplaylist(int16_t(i % 32000));
    m.Notes(Variant("Notes for entry " + std::to_string(i) + mark));
    m.AltName(i % 3 == 0 ? "Display name " + std::to_string(i) + mark : "");
    m.Playspeed(10);
    m.volume(int16_t(i % 500));
    m.Balance(Variant::Integer(1000));
    m.LoopEnd(Variant::Double(12.5));
    m.DurationFrames(Variant::Long(750 + save));
    m.ZoomLevel(Variant("100%"));
    m.Resolution(Variant("352x288"));
    gMovies.Add(std::move(m));
  }
}

}  // namespace vyro::test
