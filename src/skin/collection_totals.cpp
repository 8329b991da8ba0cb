/*
 * Adds up the entries' seconds and frame counts and turns the sums into label texts.
 */
#include "skin/collection_totals.h"

#include "base/numeric.h"
#include "store/duration.h"

namespace vyro::skin {

CollectionTotals TotalsOf(const std::vector<EntryTimes>& entries) {
  double seconds = 0;
  double frames = 0;
  for (const EntryTimes& e : entries) {
    seconds += DurationSeconds(e.movieName, e.durationTime);
    frames += LeadingNumber(e.durationFrames);
  }
  CollectionTotals totals;
  totals.frames = Format(frames, "000");
  totals.time = Format(seconds, "0.00") + " (s)";
  // With no entries the clips and time go blank, while frames, formatted from 0, stays "000".
  if (!entries.empty())
    totals.clips = std::to_string(entries.size());
  else
    totals.clips = totals.time = "";
  return totals;
}

}  // namespace vyro::skin
