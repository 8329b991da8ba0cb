// The collection details' totals on the window: every entry's file analysed again, then the
// three labels written from the durations and frame counts, and only while the window shows.
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vyro {
namespace {

using CollectionDetails = test::StartedWindowTest;

TEST_F(CollectionDetails, TheTotalsCountEveryEntryAndAnUnreadableCdTimeAsNothing) {
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(f.isVisible());
  gMovies.Item(1).DurationTime(Variant("12.5"));
  gMovies.Item(1).DurationFrames(Variant("300"));
  // An empty length and frame count add nothing, but the entry still counts as a clip.
  gMovies.Item(2).DurationTime(Variant(""));
  gMovies.Item(2).DurationFrames(Variant(""));
  Movie cd;
  cd.Path("/nowhere/");
  cd.MovieName("Track01.cda");
  cd.DurationTime(Variant("N/A"));
  gMovies.Add(std::move(cd));
  Movie track;
  track.Path("/nowhere/");
  track.MovieName("Track02.cda");
  track.DurationTime(Variant("03m 25s"));
  gMovies.Add(std::move(track));
  f.Label12->setText("stale");
  f.CollectionTotTime();
  EXPECT_EQ(f.Label15->text(), "4");
  // 12.5 from the first entry, nothing for "" and "N/A", and 3 * 60 + 25 = 205 for "03m 25s" give
  // 217.50.
  EXPECT_EQ(f.Label12->text(), "217.50 (s)");
  EXPECT_EQ(f.Label11->text(), "300");
}

TEST_F(CollectionDetails, EveryEntryIsAnalysedAgainButAHiddenWindowKeepsItsLabels) {
  FrmFileOpen& f = MainForm();
  Movie& m = gMovies.Item(1);
  // A wrong size and a stale label serve as markers: the analysis must replace the size with the
  // file's real one even while the window is hidden, whereas the label must keep its text.
  m.Size("0");
  m.DurationTime(Variant("7"));
  f.Label12->setText("kept");
  f.hide();
  f.CollectionTotTime();
  EXPECT_EQ(m.Size(), std::to_string(std::filesystem::file_size(media_ / "clip.mpg")));
  EXPECT_EQ(f.Label12->text(), "kept");
}

TEST_F(CollectionDetails, AnEmptyCollectionClearsTheClipsAndTheTime) {
  FrmFileOpen& f = MainForm();
  // With no entries both labels become empty rather than showing a zero, so text from an earlier
  // collection does not stay behind.
  gMovies.Clear();
  f.CollectionTotTime();
  EXPECT_EQ(f.Label15->text(), "");
  EXPECT_EQ(f.Label12->text(), "");
}

}  // namespace
}  // namespace vyro
