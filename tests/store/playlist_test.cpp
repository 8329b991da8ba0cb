// The playlist fill and the current entry, with a fake main window.
#include <gtest/gtest.h>

#include <filesystem>

#include "cd_drive.h"
#include "fake_main_window.h"
#include "platform/cd/cd.h"
#include "store/collection.h"
#include "store/playlist.h"
#include "support/test_support.h"

using namespace vyro;

namespace {

Movie& AddEntry(const std::string& path, const std::string& name, const std::string& alt = "", bool loop = false) {
  Movie m;
  m.Path(path);
  m.MovieName(name);
  m.AltName(alt);
  m.LoopForever(loop);
  return gMovies.Add(std::move(m));
}

class PlaylistTest : public ::testing::Test {
 protected:
  void SetUp() override { gMovies.Clear(); }
  void TearDown() override { gMovies.Clear(); }
};

TEST_F(PlaylistTest, OneRowPerEntryEvenWhenALookUpFails) {
  test::TempDir dir;
  test::writeFile(dir / "Clip.MPG", "x");
  test::writeFile(dir / "song.mp3", "x");
  const std::string folder = dir.path().string() + "/";
  cd::ScopedSimulation cdSim;
  test::AddTwoTrackDrive(cdSim);

  AddEntry(folder, "whatever.avi", "Shown Name", true);      // a display name wins over the loop mark
  AddEntry(folder, "gone.avi", "", true);                     // looped: no look-up at all
  AddEntry(folder, "Clip.MPG");                               // found as the file system spells it
  AddEntry(folder, "deleted.avi");                            // a failing look-up: an empty row
  AddEntry(dir.path().string(), "song.mp3");                  // no final "/": one is put between
  AddEntry("", "HTTP://host/live.asx");                       // an address shows itself
  AddEntry("/cdsim/", "Track02.cda");                         // a track of the disc in the drive
  AddEntry("/cdsim/", "Track07.cda");                         // a track the disc does not have
  AddEntry(folder, "clip.mpg");                               // names keep their case
  AddEntry(folder, "song.mp3", "Named");

  test::FakeMainWindow main;
  SubMain::FillPlayList();
  const std::vector<std::string> expected = {
      "Shown Name", "gone.avi  << Looped >>", "Clip.MPG", "", "song.mp3", "HTTP://host/live.asx",
      "Track02.cda", "", "", "Named"};
  EXPECT_EQ(main.rows, expected);
}

// Right after a load, a local file the load tested (the folder ends in "/", so the load tested the
// same path) is taken as found; every other row is made as by an ordinary fill. The table's
// missing files stand for files gone since the load: only the rows the load vouches for differ.
TEST_F(PlaylistTest, AfterALoadOnlyTheFilesTheLoadTestedAreTakenAsFound) {
  test::TempDir dir;
  test::writeFile(dir / "Clip.MPG", "x");
  const std::string folder = dir.path().string() + "/";
  cd::ScopedSimulation cdSim;
  test::AddTwoTrackDrive(cdSim);
  struct Row {
    std::string path, name;
    std::string lookedUp, afterLoad;
  };
  const std::vector<Row> table = {
      {folder, "Clip.MPG", "Clip.MPG", "Clip.MPG"},
      {folder, "gone.avi", "", "gone.avi"},                   // the load tested this very path
      {folder, "sub/inner.avi", "", "inner.avi"},             // the last name of what was tested
      {dir.path().string(), "Clip.MPG", "Clip.MPG", "Clip.MPG"},
      {dir.path().string(), "gone.avi", "", ""},              // no final "/": the load tested another path
      {"", "HTTP://host/live.asx", "HTTP://host/live.asx", "HTTP://host/live.asx"},
      {"/cdsim/", "Track02.cda", "Track02.cda", "Track02.cda"},
      {"/cdsim/", "Track07.cda", "", ""},                     // a CD track is still asked of the drive
  };
  for (const Row& r : table) AddEntry(r.path, r.name);
  for (const SubMain::FilesFound mode : {SubMain::FilesFound::LookUp, SubMain::FilesFound::ByTheLoad}) {
    test::FakeMainWindow main;
    SubMain::FillPlayList(mode);
    ASSERT_EQ(main.rows.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i)
      EXPECT_EQ(main.rows[i], mode == SubMain::FilesFound::LookUp ? table[i].lookedUp : table[i].afterLoad)
          << table[i].path << table[i].name;
  }
}

TEST_F(PlaylistTest, AppendsToWhatTheListHolds) {
  AddEntry("", "http://a/b.asx");
  test::FakeMainWindow main;
  main.rows = {"kept"};
  SubMain::FillPlayList();
  EXPECT_EQ(main.rows, (std::vector<std::string>{"kept", "http://a/b.asx"}));
}

TEST_F(PlaylistTest, AnEmptyCollectionLeavesTheListAlone) {
  test::FakeMainWindow main;
  SubMain::FillPlayList();
  EXPECT_TRUE(main.rows.empty());
}

TEST_F(PlaylistTest, TheCurrentEntryAndWhetherItIsACdTrack) {
  AddEntry("/cdsim/", "Track01.CDA");
  AddEntry("/music/", "song.mp3");
  AddEntry("/music/", "page.cda.html");
  test::FakeMainWindow main;

  main.listIndex = -1;  // nothing selected
  EXPECT_EQ(SubMain::SelectedIndex(), 0);
  EXPECT_TRUE(SubMain::IsSelectedCDTrack());

  main.listIndex = 0;
  EXPECT_EQ(SubMain::SelectedIndex(), 1);
  EXPECT_TRUE(SubMain::IsSelectedCDTrack());

  main.listIndex = 1;
  EXPECT_EQ(SubMain::SelectedIndex(), 2);
  EXPECT_FALSE(SubMain::IsSelectedCDTrack());

  main.listIndex = 2;
  EXPECT_FALSE(SubMain::IsSelectedCDTrack());

  main.listIndex = 7;  // a row past the collection: no entry to ask
  EXPECT_TRUE(SubMain::IsSelectedCDTrack());

  main.failListIndex = true;  // reading the selection fails
  EXPECT_EQ(SubMain::SelectedIndex(), 0);
  EXPECT_TRUE(SubMain::IsSelectedCDTrack());
}

TEST_F(PlaylistTest, WithoutAMainWindowNothingIsCurrent) {
  AddEntry("/music/", "song.mp3");
  EXPECT_EQ(SubMain::SelectedIndex(), 0);
  EXPECT_TRUE(SubMain::IsSelectedCDTrack());
  EXPECT_NO_THROW(SubMain::FillPlayList());
}

TEST_F(PlaylistTest, RowTextRules) {
  EXPECT_EQ(PlayListRowText(" ", "http://x/y.asx", "", true), "http://x/y.asx  << Looped >>");
  EXPECT_EQ(PlayListRowText("Alt", "http://x/y.asx", "", false), "Alt");
  EXPECT_EQ(PlayListRowText(" ", "mms://x/y", "", false), "mms://x/y");
  EXPECT_EQ(PlayListRowText(" ", "no-such-file-in-root.avi", "", false), "");  // looked up as "/name"
}

}  // namespace
