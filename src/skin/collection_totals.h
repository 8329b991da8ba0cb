#pragma once
#include <string>
#include <vector>

// The collection details' three totals, with no window involved. The window's CollectionTotTime
// analyses every entry (SubMain::AnalyseFile), passes each entry's MovieName, DurationTime and
// DurationFrames as texts, in collection order, and writes the labels unless it is hidden.
namespace vyro::skin {

struct EntryTimes {
  std::string movieName;       // Movie.MovieName: its kind decides how the duration is read
  std::string durationTime;    // Movie.DurationTime
  std::string durationFrames;  // Movie.DurationFrames
};

// The texts of the three value labels.
struct CollectionTotals {
  std::string clips;   // Label15, "Total Clips": the number of entries; "" for an empty collection
  std::string time;    // Label12, "Total Time": seconds as "0.00" and " (s)"; "" when empty
  std::string frames;  // Label11, "Total Frames": frames as "000" (at least three digits)
  bool operator==(const CollectionTotals&) const = default;
};

// Each entry adds its seconds (DurationSeconds, store/duration.h: a CD track's "mm" and "ss",
// else the leading number) and the leading number of its frames. A text that cannot be read
// counts 0 and the totals are still written: one CD track with "N/A" never leaves the labels
// stale.
CollectionTotals TotalsOf(const std::vector<EntryTimes>& entries);

}  // namespace vyro::skin
