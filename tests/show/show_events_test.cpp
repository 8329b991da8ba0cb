// The Play Collection command's checks and the show window's events as show-state changes.
#include "show/show_events.h"

#include "store/collection.h"
#include "store/movie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vyro::show {
namespace {

Collection<Movie> Of(const std::vector<std::pair<std::string, bool>>& entries) {
  Collection<Movie> c;
  for (const auto& [name, viewer] : entries) {
    Movie m;
    m.MovieName(name);
    m.IsTrueQT4(viewer);
    c.Add(std::move(m));
  }
  return c;
}

TEST(PlayCollection, ChecksTheCollectionBeforeAShow) {
  EXPECT_EQ(CheckPlayCollection(Of({})), PlayCollectionStart::AddMedia);
  EXPECT_EQ(CheckPlayCollection(Of({{"Track01.cda", false}, {"Track02.cda", false}})), PlayCollectionStart::Nothing);
  EXPECT_EQ(CheckPlayCollection(Of({{"a.mov", true}, {"b.mov", true}})), PlayCollectionStart::Nothing);
  // Two separate tests: one CD track and one viewer entry pass both, and the show skips them all.
  EXPECT_EQ(CheckPlayCollection(Of({{"Track01.cda", false}, {"a.mov", true}})), PlayCollectionStart::Start);
  EXPECT_EQ(CheckPlayCollection(Of({{"a.mpg", false}})), PlayCollectionStart::Start);
  EXPECT_TRUE(ShowsRemoteTip(29));
  EXPECT_FALSE(ShowsRemoteTip(30));
}

TEST(ShowWindowEvents, ClicksKeysAndTheEndOfAClip) {
  ShowState s;
  s.gViewMode = 2;
  EXPECT_TRUE(OnCoverMouseUp(s, 2));  // right: the remote control
  EXPECT_FALSE(s.gShowClipDone);
  EXPECT_FALSE(OnCoverMouseUp(s, 1));
  EXPECT_TRUE(s.gShowClipDone && s.gShowUserInput);
  s = ShowState{};
  EXPECT_FALSE(OnCoverMouseUp(s, 1));  // the window's release acts in any mode
  EXPECT_TRUE(s.gShowClipDone);

  s = ShowState{};
  EXPECT_FALSE(OnCoverPlayerClick(s, 2));  // outside a show player clicks do nothing
  EXPECT_FALSE(OnCoverPlayerClick(s, 1));
  OnCoverKey(s);
  EXPECT_FALSE(s.gShowClipDone || s.gShowUserInput);
  s.gViewMode = 2;
  EXPECT_TRUE(OnCoverPlayerClick(s, 2));
  EXPECT_FALSE(OnCoverPlayerClick(s, 1));
  EXPECT_TRUE(s.gShowClipDone);
  EXPECT_FALSE(s.gShowUserInput);
  OnCoverKey(s);
  EXPECT_TRUE(s.gShowUserInput);

  s = ShowState{};
  s.gRemoteRepeat = true;
  OnCoverClipEnded(s);
  EXPECT_FALSE(s.gShowClipDone);  // a remote repeat stays on the entry
  s.gRemoteRepeat = false;
  OnCoverClipEnded(s);
  EXPECT_TRUE(s.gShowClipDone);
  OnCoverUnload(s);
  EXPECT_TRUE(s.gShowUserInput);
  EXPECT_TRUE(OnCoverLabelClick());
}

}  // namespace
}  // namespace vyro::show
