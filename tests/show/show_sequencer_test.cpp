// The collection show's tick as scenarios: simulated players and windows, the test calling the tick
// every 200 ms of virtual time and checking a trace of what started when, on which back end.
#include "show/show_sequencer.h"

#include "base/error.h"
#include "store/collection.h"
#include "store/movie.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace vyro::show {
namespace {

struct Start {
  int64_t ms;
  int entry;
  std::string backEnd;  // "player", "web", "rm"
  bool operator==(const Start& o) const { return ms == o.ms && entry == o.entry && backEnd == o.backEnd; }
};
std::ostream& operator<<(std::ostream& os, const Start& s) {
  return os << "{" << s.ms << " ms, entry " << s.entry << ", " << s.backEnd << "}";
}

// Every window the tick talks to, on a virtual clock. A clip, page or RealMedia entry ends after
// its length: the player's end of clip and the RealMedia end raise gShowClipDone unless a remote
// repeat is on; the web page's timer raises it always. An entry that loops forever never ends.
class FakeShow : public ShowEntries, public ShowPlayer, public ShowHandOver, public ShowMainWindow, public ShowRemote {
 public:
  FakeShow() { s.ResetForStart(); }

  Movie& AddEntry(const std::string& name, int lengthMs = 1000) {
    Movie m;
    m.MovieName(name);
    m.Path("/media/");
    if (name.find("://") != std::string::npos) m.Path("");
    lengthMs_[movies.Count() + 1] = lengthMs;
    Movie& added = movies.Add(std::move(m));
    added.IsDirty(false);
    return added;
  }

  // One period of the show timer: pending player events first, then the tick.
  TickOutcome Step() {
    now += 200;
    if (endsAt_ >= 0 && now >= endsAt_) {
      endsAt_ = -1;
      if (playingOn_ == "web" || !s.gRemoteRepeat) s.gShowClipDone = true;
    }
    return ShowTick(s, hosts);
  }
  // Ticks while the show timer runs, at most until `untilMs`.
  void Run(int64_t untilMs) {
    while (timerOn && now < untilMs) Step();
  }
  std::vector<int> Entries() const {
    std::vector<int> e;
    for (const Start& st : starts) e.push_back(st.entry);
    return e;
  }

  // ShowEntries
  int Count() override { return movies.Count(); }
  Movie& Item(int index) override { return movies.Item(index); }
  // ShowPlayer
  bool SetUpAndStart(int index) override {
    if (failSetUp) throw Error(err::InvalidCall, "player refused the call");
    Movie& m = movies.Item(index);
    windowLoaded = true;
    if (missing.count(m.MovieName())) {
      holdsFile = false;
      return false;
    }
    holdsFile = true;
    Begin(index, "player", m.LoopForever());
    return true;
  }
  void Pause() override { ++pauses; }
  bool HoldsFile() override { return holdsFile; }
  void ClearFile() override { holdsFile = false; }
  void HideWindow() override {}
  void UnloadWindow() override { windowLoaded = false; }
  // ShowHandOver
  void ShowWebPlshow(int index) override { Begin(index, "web", false); }
  void ShowRMFile(int index) override { Begin(index, "rm", movies.Item(index).LoopForever()); }
  void ClearSettingsPlayer() override {}
  void HideUnloadRealMedia() override {}
  void HideUnloadWeb() override {}
  // ShowMainWindow
  bool LoopCollections() override { return loop; }
  bool StayOnTop() override { return stayOnTop; }
  void PumpEvents() override {}
  void SetPreviewPlaying() override { previewPlaying = true; }
  void EnableStatusTimers() override { statusTimers = true; }
  void StopShowTimer() override { timerOn = false; }
  void ShowMain() override { mainVisible = true; }
  void OnTop(bool on) override { onTop = on; }
  void DefaultPointer() override { pointerDefault = true; }
  void PreviewMovie(int index) override { previewed = index; }
  void LogError(const std::string& text) override { log.push_back(text); }
  // ShowRemote
  bool Visible() override { return remoteVisible; }
  void Hide() override {
    if (failRemoteHide) throw Error(err::InvalidCall, "remote refused");
    remoteVisible = false;
  }

  Collection<Movie> movies;
  ShowState s;
  ShowHosts hosts{*this, *this, *this, *this, *this};
  int64_t now = 0;
  std::vector<Start> starts;
  std::set<std::string> missing;
  bool loop = false, stayOnTop = false, timerOn = true, mainVisible = false, onTop = false;
  bool remoteVisible = false, statusTimers = false, pointerDefault = false, previewPlaying = false;
  bool holdsFile = false, windowLoaded = false, failSetUp = false, failRemoteHide = false;
  int previewed = 0, pauses = 0;
  std::vector<std::string> log;

 private:
  void Begin(int index, const std::string& backEnd, bool loopsForever) {
    starts.push_back({now, index, backEnd});
    playingOn_ = backEnd;
    endsAt_ = loopsForever ? -1 : now + lengthMs_[index];
  }
  std::map<int, int> lengthMs_;
  int64_t endsAt_ = -1;
  std::string playingOn_;
};

void ExpectEndedAndRestored(const FakeShow& f) {
  EXPECT_FALSE(f.timerOn);
  EXPECT_TRUE(f.mainVisible);
  EXPECT_EQ(f.previewed, 1);
  EXPECT_EQ(f.s.gViewMode, 0);
  EXPECT_TRUE(f.statusTimers);
  EXPECT_FALSE(f.holdsFile);
  EXPECT_FALSE(f.windowLoaded);
}

TEST(ShowSequencer, ThreeEntriesPlayInTurnAndTheMainWindowReturnsWithTheFirstPreviewed) {
  FakeShow f;
  f.AddEntry("a.mpg", 1000);
  f.AddEntry("b.mp3", 600);
  f.AddEntry("c.avi", 1000);
  f.Run(60000);
  EXPECT_EQ(f.starts, (std::vector<Start>{{200, 1, "player"}, {1200, 2, "player"}, {1800, 3, "player"}}));
  EXPECT_EQ(f.now, 2800);  // the tick that saw entry 3's end ended the show
  ExpectEndedAndRestored(f);
  EXPECT_TRUE(f.log.empty());
}

TEST(ShowSequencer, WithCollectionLoopingTheShowWrapsUntilAStopRequest) {
  FakeShow f;
  f.loop = true;
  f.AddEntry("a.mpg", 1000);
  f.AddEntry("b.mpg", 1000);
  f.AddEntry("c.mpg", 1000);
  f.Run(5000);
  EXPECT_EQ(f.Entries(), (std::vector<int>{1, 2, 3, 1, 2}));
  EXPECT_TRUE(f.timerOn);
  // Esc on the show player: stop, input and done together.
  f.s.gShowStop = f.s.gShowUserInput = f.s.gShowClipDone = true;
  f.Run(60000);
  // The advance runs first: entry 3 is started, then the playing checks end the show.
  EXPECT_EQ(f.Entries(), (std::vector<int>{1, 2, 3, 1, 2, 3}));
  ExpectEndedAndRestored(f);
}

TEST(ShowSequencer, SkippedEntriesDelayTheNextByOneTickAndAreNeverWritten) {
  for (const char* skipped : {"Track03.cda", "movie.mov"}) {
    SCOPED_TRACE(skipped);
    FakeShow f;
    f.AddEntry("a.mpg", 1000);
    Movie& s = f.AddEntry(skipped);
    if (std::string(skipped) == "movie.mov") s.IsTrueQT4(true);
    s.LoopForever(true);
    s.IsDirty(false);
    f.AddEntry("c.mpg", 1000);
    f.Run(60000);
    EXPECT_EQ(f.starts, (std::vector<Start>{{200, 1, "player"}, {1400, 3, "player"}}));
    EXPECT_TRUE(f.previewPlaying);
    EXPECT_FALSE(s.IsDirty());
    EXPECT_TRUE(s.LoopForever());
    ExpectEndedAndRestored(f);
  }
}

TEST(ShowSequencer, WebAndRealMediaEntriesAreHandedOverAndTheTickKeepsRunning) {
  FakeShow f;
  f.AddEntry("a.mpg", 1000);
  f.AddEntry("http://example.org/page.htm", 2000).IsHTML(true);
  f.AddEntry("c.rm", 1000).IsTrueRM(true);
  f.Run(60000);
  EXPECT_EQ(f.starts, (std::vector<Start>{{200, 1, "player"}, {1200, 2, "web"}, {3200, 3, "rm"}}));
  ExpectEndedAndRestored(f);
}

TEST(ShowSequencer, TheWebWindowsNextMovesOnAndItsQuitShowEndsAtOnce) {
  FakeShow f;
  f.AddEntry("http://example.org/page.htm", 100000).IsHTML(true);
  f.AddEntry("b.mpg", 100000);
  f.AddEntry("c.mpg", 100000);
  f.Run(1000);
  ASSERT_EQ(f.Entries(), (std::vector<int>{1}));
  f.s.gShowClipDone = true;  // "Next"
  f.Run(1400);
  ASSERT_EQ(f.Entries(), (std::vector<int>{1, 2}));
  // "Quit Show" while entry 2 plays: stop, input, done, and the position moved to the last entry.
  f.s.gShowStop = f.s.gShowUserInput = f.s.gShowClipDone = true;
  f.s.gShowPos = int16_t(f.movies.Count());
  f.Run(60000);
  EXPECT_EQ(f.Entries(), (std::vector<int>{1, 2}));
  ExpectEndedAndRestored(f);
}

// Esc raises stop and done together: the next entry is set up first, and the show ends in the same
// tick for a show-player entry, on the next tick for a RealMedia or web entry.
TEST(ShowSequencer, EscEndsTheShowWhateverTheNextEntryIs) {
  struct Case {
    const char* next;
    const char* backEnd;
    int64_t endMs;
    std::vector<int> entries;
  };
  for (const Case& c : {Case{"b.mpg", "player", 600, {1, 2}}, Case{"b.rm", "rm", 800, {1, 2}},
                        Case{"http://example.org/b.htm", "web", 800, {1, 2}},
                        Case{"Track02.cda", "skipped", 800, {1, 3}}}) {
    SCOPED_TRACE(c.next);
    FakeShow f;
    f.AddEntry("a.mpg", 100000);
    Movie& next = f.AddEntry(c.next, 100000);
    if (std::string(c.backEnd) == "rm") next.IsTrueRM(true);
    if (std::string(c.backEnd) == "web") next.IsHTML(true);
    f.AddEntry("c.mpg", 100000);
    f.Run(400);
    f.s.gShowStop = f.s.gShowUserInput = f.s.gShowClipDone = true;
    f.Run(60000);
    EXPECT_EQ(f.now, c.endMs);
    EXPECT_EQ(f.Entries(), c.entries);
    ExpectEndedAndRestored(f);
  }
}

TEST(ShowSequencer, AnEntryThatLoopsForeverReplaysOnAnAdvanceRequest) {
  FakeShow f;
  f.AddEntry("a.mpg", 1000).LoopForever(true);
  f.AddEntry("b.mpg", 1000);
  f.Run(3000);
  EXPECT_EQ(f.Entries(), (std::vector<int>{1}));  // 30000 plays: no end of clip
  EXPECT_EQ(f.s.gShowPos, 0);
  f.s.gShowClipDone = f.s.gShowUserInput = true;  // a click
  f.Run(3200);
  EXPECT_EQ(f.Entries(), (std::vector<int>{1, 1}));
  f.s.gShowPos = 1;  // key 2: jump to entry 2
  f.s.gShowClipDone = f.s.gShowUserInput = true;
  f.Run(3400);
  EXPECT_EQ(f.Entries(), (std::vector<int>{1, 1, 2}));
}

TEST(ShowSequencer, ARemoteRepeatPlaysLikeLoopForeverButLeavesTheStoredFlag) {
  FakeShow f;
  f.AddEntry("a.mpg", 1000).RemoteRepeat(true);
  f.AddEntry("b.mpg", 1000);
  f.Run(200);
  ASSERT_EQ(f.Entries(), (std::vector<int>{1}));
  EXPECT_FALSE(f.movies.Item(1).LoopForever());  // written back in the same tick
  f.Run(5000);
  EXPECT_EQ(f.Entries(), (std::vector<int>{1}));
  f.s.gShowStop = f.s.gShowUserInput = f.s.gShowClipDone = true;
  f.Run(60000);
  EXPECT_FALSE(f.movies.Item(1).LoopForever());
  EXPECT_TRUE(f.movies.Item(1).RemoteRepeat());
}

TEST(ShowSequencer, ARemoteRepeatLeftOnCarriesIntoTheNextShow) {
  FakeShow f;
  f.AddEntry("a.mpg", 1000);
  f.AddEntry("b.mpg", 1000);
  f.s.gRemoteRepeat = true;  // left on by the last show's R key
  f.s.ResetForStart();
  EXPECT_TRUE(f.s.gRemoteRepeat);
  f.Run(5000);
  EXPECT_EQ(f.Entries(), (std::vector<int>{1}));  // the end of the clip does not advance
  f.s.gShowClipDone = f.s.gShowUserInput = true;  // a click does
  f.Run(5200);
  EXPECT_EQ(f.Entries(), (std::vector<int>{1, 2}));
}

TEST(ShowSequencer, AFileThePlayerDoesNotTakeEndsTheShow) {
  FakeShow f;
  f.AddEntry("a.mpg", 1000);
  f.AddEntry("gone.mpg", 1000);
  f.AddEntry("c.mpg", 1000);
  f.missing.insert("gone.mpg");
  f.Run(60000);
  EXPECT_EQ(f.Entries(), (std::vector<int>{1}));
  EXPECT_EQ(f.now, 1200);
  ExpectEndedAndRestored(f);
}

// A show of entries the show never plays ends after one pass, also when it loops, instead of
// skipping for ever with every window hidden.
TEST(ShowSequencer, AShowOfOnlySkippedEntriesEndsAfterOnePassAlsoWhenLooping) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    FakeShow f;
    f.loop = loop;
    f.AddEntry("Track01.cda");
    f.AddEntry("movie.mov").IsTrueQT4(true);
    f.Run(60000);
    EXPECT_TRUE(f.starts.empty());
    EXPECT_EQ(f.now, 600);
    ExpectEndedAndRestored(f);
  }
}

TEST(ShowSequencer, ALoopingShowWithOnePlayableEntryKeepsLooping) {
  FakeShow f;
  f.loop = true;
  f.AddEntry("Track01.cda");
  f.AddEntry("a.mpg", 1000);
  f.Run(10000);
  EXPECT_TRUE(f.timerOn);
  EXPECT_GE(f.starts.size(), 8u);
}

// Four hours of 200 ms ticks on one endless entry: a 16-bit tick count would come round to 1 and
// start the show again.
TEST(ShowSequencer, AFourHourShowNeverRepeatsItsFirstTick) {
  FakeShow f;
  f.AddEntry("a.mpg").LoopForever(true);
  f.AddEntry("b.mpg");
  f.Run(4LL * 3600 * 1000);
  EXPECT_EQ(f.Entries(), (std::vector<int>{1}));
  EXPECT_EQ(f.s.gShowTick, 72000);
  EXPECT_TRUE(f.timerOn);
}

TEST(ShowSequencer, AFailingCallInsideTheTickEndsTheShowAndIsLogged) {
  FakeShow f;
  f.AddEntry("a.mpg", 1000);
  f.failSetUp = true;
  f.Run(60000);
  EXPECT_TRUE(f.starts.empty());
  ExpectEndedAndRestored(f);
  ASSERT_EQ(f.log.size(), 1u);
  EXPECT_NE(f.log[0].find("player refused the call"), std::string::npos);
}

TEST(ShowSequencer, AFailingEndStepIsLoggedAndTheRestOfTheEndRuns) {
  FakeShow f;
  f.stayOnTop = true;
  f.remoteVisible = true;
  f.failRemoteHide = true;
  f.AddEntry("a.mpg", 1000);
  f.Run(60000);
  ExpectEndedAndRestored(f);
  EXPECT_TRUE(f.onTop);
  EXPECT_EQ(f.log.size(), 1u);
}

TEST(ShowSequencer, TheEndPutsThePointerBackAfterAStream) {
  FakeShow f;
  f.AddEntry("http://example.org/live.asf", 1000);
  f.Run(60000);
  EXPECT_TRUE(f.pointerDefault);
  ExpectEndedAndRestored(f);
}

TEST(ShowSequencer, TheStartResetsOnlyWhatTheNextShowNeeds) {
  ShowState s;
  s.gShowTick = 5;
  s.gShowPos = 3;
  s.gShowStop = s.gShowUserInput = true;
  s.gShowArmed = s.gShowClipDone = s.gRealShowActive = s.gShowSavedLoop = true;
  s.ResetForStart();
  EXPECT_EQ(s.gShowTick, 0);
  EXPECT_EQ(s.gShowPos, 0);
  EXPECT_EQ(s.gCurMovieIdx, 1);
  EXPECT_EQ(s.gViewMode, 2);
  EXPECT_FALSE(s.gShowStop);
  EXPECT_FALSE(s.gShowUserInput);
  EXPECT_TRUE(s.gShowArmed && s.gShowClipDone && s.gRealShowActive && s.gShowSavedLoop);
}

}  // namespace
}  // namespace vyro::show
