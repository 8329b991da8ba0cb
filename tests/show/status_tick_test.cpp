// The status timer's tick on a recording main window.
#include "show/status_tick.h"

#include "base/error.h"
#include "store/movie.h"

#include <gtest/gtest.h>

#include <string>

namespace vyro::show {
namespace {

// Answers the tick's queries from plain public fields and stores or counts what the tick writes,
// so a test sets fields, calls StatusTick and compares. The defaults describe one local clip in a
// visible main window, with its file held by the preview player.
class FakeStatus : public StatusHost {
 public:
  FakeStatus() {
    entry.Path("/media/");
    entry.MovieName("clip.mpg");
  }
  bool MiniMode() override { return mini; }
  bool MainVisible() override { return visible; }
  bool MainMinimised() override { return minimised; }
  int EntryCount() override { return entries; }
  // Throws on an empty collection instead of returning the leftover entry, so a tick that reads an
  // entry when there is none runs into an error here.
  Movie& CurrentEntry() override {
    if (entries == 0) throw Error(err::InvalidCall, "no row selected");
    return entry;
  }
  int CurrentIndex() override { return 1; }
  // True for an empty collection too, so this answer alone does not prove that a CD entry exists.
  // The name test is case-sensitive: "Track03.cda" matches, "Track03.CDA" would not.
  bool IsSelectedCDTrack() override { return entries == 0 || entry.MovieName().ends_with(".cda"); }
  bool MinimalDetails() override { return minimal; }
  bool ToolTipsOn() override { return true; }
  bool LoopPreviews() override { return loopPreviews; }
  bool DefaultStartupVidEmpty() override { return true; }
  bool PreviewHoldsFile() override { return previewFile; }
  int PreviewDisplayUnit() override { return unit; }
  double PreviewPosition() override { return 1.5; }
  double PreviewDuration() override { return 10; }
  void PreviewSwitchesOff() override { ++switchesOff; }
  int PreviewPlayCount() override { return playCount; }
  // Writes the same field that PreviewPlayCount reads, so the value a test sets beforehand is
  // replaced by the tick's choice and carries over to the next tick.
  void SetPreviewPlayCount(int c) override { playCount = c; }
  void SetPreviewToolTip(const std::string& t) override {
    previewTip = t;
    ++previewTips;
  }
  bool PlayersHoldAnotherEntry() override { return anotherHeld; }
  double RealPositionMs() override { return 2500; }
  double RealLengthMs() override { return realLength; }
  bool RealHasSource() override { return true; }
  void SetRealLoop(bool on) override { realLoop = on; }
  void RealRefresh() override { ++refreshes; }
  // Counts its calls, because tests check how often a tick asks for the disc's status as well as
  // the text that comes of it.
  std::string CDStatus() override {
    ++cdQueries;
    return "1m 5s of 03m 25s";
  }
  void SetPositionText(const std::string& t) override { pos = t; }
  void SetPlaylistToolTip(const std::string& t) override {
    listTip = t;
    ++listTips;
  }
  void SetIconCaption(const std::string& t) override { icon = t; }
  std::string NameCaption() override { return "clip"; }
  std::string SelectedRowText() override { return "clip"; }
  void Displaymovieinfo(int) override { ++details; }
  bool StreamInfoVisible() override { return streamInfo; }
  void HideStreamInfo() override { streamInfo = false; }
  void StopAnimations() override { ++animStops; }
  // Tests read this count to tell whether a tick got as far as the stream statistics or left them
  // out.
  void StreamStatistics() override { ++stages; }

  Movie entry;
  bool mini = false, visible = true, minimised = false, minimal = false, loopPreviews = false, previewFile = true;
  bool streamInfo = false, realLoop = true, anotherHeld = false;
  int entries = 1, unit = 0, playCount = 1, switchesOff = 0, previewTips = 0, listTips = 0, refreshes = 0;
  int cdQueries = 0, details = 0, animStops = 0, stages = 0;
  double realLength = 60000;
  // "old" marks a text the tick has not touched, which keeps that case apart from one the tick has
  // cleared to "".
  std::string pos = "old", listTip = "old", previewTip = "old", icon;
};

// Even the counter stands still: it goes in as 7 and comes out as 7.
TEST(StatusTick, MiniModeChangesNothing) {
  FakeStatus h;
  h.mini = true;
  int tick = 7;
  StatusTick(tick, h);
  EXPECT_EQ(tick, 7);
  EXPECT_EQ(h.pos, "old");
  EXPECT_EQ(h.stages, 0);
}

TEST(StatusTick, PositionTextsVisibleAndHidden) {
  FakeStatus h;
  int tick = 0;
  StatusTick(tick, h);
  EXPECT_EQ(h.pos, "Time = 1.50 of 10.00");
  EXPECT_EQ(h.stages, 1);
  h.unit = 1;
  StatusTick(tick, h);
  EXPECT_EQ(h.pos, "Frame = 1.50 of 10.00");
  // The unit is still 1 here, yet the hidden window's text says "Time", and "Of" has a capital.
  // The visible window follows the unit: 0 gives "Time", 1 gives "Frame".
  h.visible = false;
  StatusTick(tick, h);
  EXPECT_EQ(h.pos, "Time = 1.50 Of 10.00");
  h.entry.MovieName("Track03.cda");
  StatusTick(tick, h);
  EXPECT_EQ(h.pos, "Playing Track03.cda - 1m 5s of 03m 25s");
  h.visible = true;
  StatusTick(tick, h);
  EXPECT_EQ(h.pos, "Track03.cda - 1m 5s of 03m 25s");
  // Five ticks from 0 are enough for a CD track's list tool tip, while a local clip's waits for
  // the count of 10.
  EXPECT_EQ(h.listTip, "Currently Playing /media/Track03.cda - 1m 5s of 03m 25s");
}

// While the players still hold the entry before the highlighted one, the position text names no
// length: the players' figures are that entry's. A CD track's text comes from the disc.
TEST(StatusTick, NoLengthWhileThePlayersHoldAnotherEntry) {
  struct Case {
    const char* name;
    bool rm, visible;
    const char* position;
  };
  for (const Case c : {Case{"clip.mpg", false, true, ""}, Case{"clip.mpg", false, false, ""},
                       Case{"clip.rm", true, true, ""}, Case{"clip.rm", true, false, ""},
                       Case{"Track03.cda", false, true, "Track03.cda - 1m 5s of 03m 25s"}}) {
    FakeStatus h;
    h.entry.MovieName(c.name);
    h.entry.IsTrueRM(c.rm);
    h.visible = c.visible;
    h.anotherHeld = true;
    int tick = 0;
    // The text starts as "old", so an expected "" proves that the tick cleared it rather than
    // skipped it.
    StatusTick(tick, h);
    EXPECT_EQ(h.pos, c.position) << c.name << (c.visible ? "" : ", hidden window");
  }
}

TEST(StatusTick, TheCounterWrapsAfter4000AndThatTickRewritesTheToolTip) {
  FakeStatus h;
  int tick = 3998;
  StatusTick(tick, h);
  EXPECT_EQ(tick, 3999);
  EXPECT_EQ(h.listTips, 0);
  // The list tool tip is rewritten at 4000 and again at 0, but not at 3999. That fits a rewrite
  // whenever the new count is a multiple of ten.
  StatusTick(tick, h);
  EXPECT_EQ(tick, 4000);
  EXPECT_EQ(h.listTips, 1);
  StatusTick(tick, h);
  EXPECT_EQ(tick, 0);
  EXPECT_EQ(h.listTips, 2);
  EXPECT_EQ(h.listTip, "Currently Playing clip.mpg - 1.500 of 10.000");
}

TEST(StatusTick, RealMediaDetailsRefreshOnFiveTicksAfterAPreviewStarts) {
  FakeStatus h;
  h.entry.MovieName("clip.rm");
  h.entry.IsTrueRM(true);
  h.previewFile = false;
  int tick = 0;
  for (int i = 0; i < 100; ++i) StatusTick(tick, h);
  EXPECT_EQ(h.refreshes, 5);
  EXPECT_EQ(h.details, 5);
  // The RealMedia figures come in milliseconds: 2500 of 60000 is shown as 2.50 of 60.00.
  EXPECT_EQ(h.pos, "2.50 of 60.00");  // no file in the preview player: no prefix
  // This RealMedia entry's counter goes from 1001 straight to 0, whereas the plain clip's counts
  // on to 4000.
  tick = 1001;
  StatusTick(tick, h);
  EXPECT_EQ(tick, 0);
  h.minimal = true;
  tick = 2;
  StatusTick(tick, h);
  EXPECT_EQ(h.refreshes, 5);
  // The hundred ticks of the loop, the wrapping one and the one with minimal details each reach
  // the statistics: 100 + 1 + 1 = 102. The last two add no refresh.
  EXPECT_EQ(h.stages, 102);
}

TEST(StatusTick, MinimalDetailsSkipsToolTipsAndLooping) {
  FakeStatus h;
  h.minimal = true;
  h.loopPreviews = true;
  // The tick takes the count from 9 to 10, where the list tool tip would otherwise be due, so the
  // zero below is down to minimal details.
  int tick = 9;
  StatusTick(tick, h);
  EXPECT_EQ(h.listTips, 0);
  EXPECT_EQ(h.playCount, 1);
  EXPECT_EQ(h.pos, "Time = 1.50 of 10.00");
  EXPECT_EQ(h.stages, 1);
}

TEST(StatusTick, EmptyCollection) {
  FakeStatus h;
  h.entries = 0;
  int tick = 0;
  StatusTick(tick, h);
  EXPECT_EQ(h.pos, "");
  EXPECT_EQ(h.listTip, "");
  EXPECT_EQ(h.previewTip, "");
  EXPECT_EQ(h.stages, 0);
  // With the window hidden, the same empty collection leaves the old text alone instead of
  // clearing it, and the disc is not queried although IsSelectedCDTrack answers true.
  FakeStatus hidden;
  hidden.entries = 0;
  hidden.visible = false;
  StatusTick(tick, hidden);
  EXPECT_EQ(hidden.pos, "old");
  EXPECT_EQ(hidden.stages, 0);
  EXPECT_EQ(hidden.cdQueries, 0);
}

TEST(StatusTick, ViewerAndWebEntriesGetNoTextWhileTheMainWindowIsVisible) {
  for (bool web : {false, true}) {
    FakeStatus h;
    if (web) h.entry.IsHTML(true);
    else h.entry.IsTrueQT4(true);
    int tick = 0;
    StatusTick(tick, h);
    EXPECT_EQ(h.pos, "old");
    EXPECT_EQ(h.stages, 0);
    // Hiding the window is the one change between the two ticks, and it brings the position text
    // back for the same entry.
    h.visible = false;
    StatusTick(tick, h);
    EXPECT_EQ(h.pos, "Time = 1.50 Of 10.00");
  }
}

TEST(StatusTick, LoopMoviePreviews) {
  // Unticked, the preview plays the current entry as often as the entry says: a looping entry
  // repeats without end, any other plays once.
  struct Case {
    bool loop;
    int before, after;
    // Defaulted so that the rows about plain entries can leave it out.
    bool entryLoops = false;
  };
  // With looping ticked, counts of 0 and 1 become 30000 and a count of 2 stays. Unticked, 30000
  // drops to 1 unless the entry itself loops, which gives 30000 from either starting count.
  for (const Case& c : {Case{true, 1, 30000}, Case{true, 0, 30000}, Case{true, 2, 2}, Case{false, 30000, 1},
                        Case{false, 1, 30000, true}, Case{false, 30000, 30000, true}, Case{true, 1, 30000, true}}) {
    SCOPED_TRACE(::testing::Message() << c.loop << " " << c.before << " " << c.entryLoops);
    FakeStatus h;
    h.loopPreviews = c.loop;
    h.playCount = c.before;
    h.entry.LoopForever(c.entryLoops);
    int tick = 0;
    StatusTick(tick, h);
    EXPECT_EQ(h.playCount, c.after);
    EXPECT_EQ(h.realLoop, c.loop);  // unchecked: the RealMedia loop is switched off too
  }
  FakeStatus rm;
  rm.entry.MovieName("clip.rm");
  rm.entry.IsTrueRM(true);
  rm.loopPreviews = true;
  // Starts switched off, against the default of true, so the check below shows that the tick
  // turned it on.
  rm.realLoop = false;
  int tick = 0;
  StatusTick(tick, rm);
  EXPECT_TRUE(rm.realLoop);
}

TEST(StatusTick, StreamsRewriteThePlayerToolTipEveryTick) {
  FakeStatus h;
  h.entry.Path("");
  h.entry.MovieName("http://example.org/live.asf");
  int tick = 0;
  for (int i = 0; i < 20; ++i) StatusTick(tick, h);
  EXPECT_EQ(h.previewTips, 20);
  // Twenty ticks from 0 pass the counts 10 and 20, hence two list tool tips against twenty for the
  // player.
  EXPECT_EQ(h.listTips, 2);
  FakeStatus local;
  local.streamInfo = true;
  StatusTick(tick, local);
  EXPECT_FALSE(local.streamInfo);  // a local entry hides the Stream Info window
}

TEST(StatusTick, AMinimisedWindowStopsTheAnimationAndACdTrackQueriesThreeTimes) {
  FakeStatus h;
  h.minimised = true;
  h.entry.MovieName("Track03.cda");
  int tick = 0;
  StatusTick(tick, h);
  EXPECT_EQ(h.animStops, 1);
  // An exact count for a single tick: asking the disc once more, or reusing an earlier answer,
  // changes it.
  EXPECT_EQ(h.cdQueries, 3);
  EXPECT_EQ(h.icon, std::string(15, ' ') + "Playing /media/Track03.cda - 1m 5s of 03m 25s");
}

}  // namespace
}  // namespace vyro::show
