// The collection details' totals on the window: every entry's file is analysed again, then the
// three value labels are written from the entries' durations and frame counts.
#include "skin/skin_part.h"

#include "shell/frm_file_open.h"
#include "skin/collection_totals.h"
#include "store/collection.h"
#include "store/file_analysis.h"

#include <string>
#include <vector>

namespace vyro::skin {

void SkinPart::CollectionTotTime() {
  const int n = gMovies.Count();
  // The files are queried on a few threads; the facts go into the entries (and failures into
  // the log) in collection order, as one analysis after another would.
  std::vector<std::string> paths;
  paths.reserve(size_t(n));
  for (int i = 1; i <= n; ++i) {
    const Movie& m = gMovies.Item(i);
    paths.push_back(m.Path() + m.MovieName());
  }
  const std::vector<FileFacts> facts = AnalyseFilePaths(paths);
  for (int i = 1; i <= n; ++i) SubMain::ApplyFileFacts(int16_t(i), facts[size_t(i - 1)]);
  if (!w_.isVisible()) return;
  std::vector<EntryTimes> times;
  times.reserve(size_t(n));
  for (int i = 1; i <= n; ++i) {
    const Movie& m = gMovies.Item(i);
    times.push_back({m.MovieName(), m.DurationTime().toString(), m.DurationFrames().toString()});
  }
  const CollectionTotals t = TotalsOf(times);
  w_.Label15->setText(QString::fromStdString(t.clips));
  w_.Label12->setText(QString::fromStdString(t.time));
  w_.Label11->setText(QString::fromStdString(t.frames));
}

}  // namespace vyro::skin

namespace vyro {

void FrmFileOpen::CollectionTotTime() { skin_->CollectionTotTime(); }

}  // namespace vyro
