// The audio-animation presenter on a scripted random source and a recording host, and the rules of
// the clip list editor.
#include "show/clip_list_rules.h"
#include "show/corvid_stream.h"

#include "base/error.h"
#include "store/collection.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace vyro::show {
namespace {

// Checks three things without a window: which clip CorvidStream starts next and how it hands it to
// the player, where PlaceClip puts the clip's box, and how the editor's functions change the clip
// list. The presenter tests pair a FakeAnimation host with this scripted random source, call
// ShowMovie and read the index, rates and flags left on the host. The placement and editor tests
// call free functions on plain inputs and a collection.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<double> numbers) : numbers_(std::move(numbers)) {}
  double Next() override {
    ++draws;
    // An exhausted script keeps giving 0, which picks the first clip, so a test about repeats can
    // leave the script empty. The draw is still counted.
    if (numbers_.empty()) return 0;
    const double n = numbers_.front();
    numbers_.pop_front();
    return n;
  }
  int draws = 0;

 private:
  std::deque<double> numbers_;
};

class FakeAnimation : public AnimationHost {
 public:
  explicit FakeAnimation(int clips) {
    for (int i = 1; i <= clips; ++i) {
      AudMovies c;
      c.Path("/clips/");
      c.MovieName("clip" + std::to_string(i) + ".mpg");
      c.PlayCount(1);
      c.Playspeed(Variant::Long(1));
      c.MoviePlayTime(Variant::Long(50));
      list.Add(std::move(c));
    }
    layout.windowWidth = 12000;
    layout.windowHeight = 8000;
    layout.nameTop = 500;
    layout.nameHeight = 330;
    layout.markerLeft = 3000;
    layout.oversizeTop = 7000;
  }
  bool AnimsStopped() override { return stopped; }
  bool ShowVids() override { return showVids; }
  bool RandomOrder() override { return random; }
  int ClipCount() override { return list.Count(); }
  // Hands out the stored clip itself, so a speed repaired by the presenter can be read back from
  // the list.
  AudMovies& Clip(int index) override { return list.Item(index); }
  // The presenter writes the index through this reference. It starts at 0, meaning that no clip
  // has been chosen yet, as clips count from 1.
  int16_t& CurAnimIdx() override { return cur; }
  void SetClipPlaying(bool p) override { playing = p; }
  ClipBoxInputs Layout() override { return layout; }
  void ShowOversize(bool shown) override { oversize = shown; }
  bool EditorVisible() override { return editor; }
  void SetEditorCaption(const std::string& c) override { caption = c; }
  void HideAndParkPlayer() override {}
  void PlacePlayer(const ClipBox& b) override { box = b; }
  void SetUpPlayer(const std::string& file, const Variant& rate, const Variant&, int16_t) override {
    // Throws before anything is recorded: a refused rate leaves files, rates and holds as they
    // were.
    if (refuseRate && rate.toDouble() > 5) throw Error(err::InvalidCall, "rate refused");
    files.push_back(file);
    rates.push_back(rate.toDouble());
    // A missing file raises no error. The presenter can tell only by asking PlayerHoldsFile
    // afterwards.
    holds = !missing;
  }
  void ShowAndPlay() override { ++plays; }
  bool PlayerHoldsFile() override { return holds; }

  Collection<AudMovies> list;
  ClipBoxInputs layout;
  ClipBox box;
  bool stopped = false, showVids = true, random = false, playing = false, editor = false;
  bool missing = false, holds = false, refuseRate = false;
  // Empty until ShowOversize is called, which tells a label left alone from one that was hidden.
  std::optional<bool> oversize;
  int16_t cur = 0;
  int plays = 0;
  std::string caption;
  std::vector<std::string> files;
  std::vector<double> rates;
};

// Makes the given number of calls and notes the current clip after each one.
std::vector<int16_t> Indices(FakeAnimation& host, CorvidStream& p, int calls) {
  std::vector<int16_t> got;
  for (int i = 0; i < calls; ++i) {
    p.ShowMovie(true);
    got.push_back(host.cur);
  }
  return got;
}

TEST(CorvidStream, ListOrderPlaysOneAfterAnotherAndWraps) {
  FakeAnimation host(3);
  ScriptedRandom random({});
  CorvidStream p(host, random);
  EXPECT_EQ(Indices(host, p, 4), (std::vector<int16_t>{1, 2, 3, 1}));
  EXPECT_EQ(host.files.front(), "/clips/clip1.mpg");
  EXPECT_TRUE(host.playing);
  EXPECT_EQ(random.draws, 0);
  EXPECT_FALSE(p.ShowMovie());
}

TEST(CorvidStream, NothingHappensWhenStoppedWithoutClipsOrWithClipsSwitchedOff) {
  // Case 0 stops the animations, case 1 has no clips, case 2 switches the clips off. The untouched
  // index and label show that the call ends before choosing or placing a clip.
  for (int which = 0; which < 3; ++which) {
    FakeAnimation host(which == 1 ? 0 : 2);
    host.stopped = which == 0;
    host.showVids = which != 2;
    ScriptedRandom random({});
    CorvidStream p(host, random);
    p.ShowMovie(true);
    EXPECT_EQ(host.cur, 0);
    EXPECT_EQ(host.plays, 0);
    EXPECT_FALSE(host.oversize.has_value());
  }
}

TEST(CorvidStream, RandomOrderRedrawsARepeatAtMostFiveTimes) {
  FakeAnimation host(3);
  host.random = true;
  // First call: index and last choice both 0, so one draw (0.5 gives clip 2). Second: 2 again
  // (0.4) then 3 (0.9): two draws. Then a run of repeats stops after five draws.
  ScriptedRandom random({0.5, 0.4, 0.9, 0.7, 0.7, 0.7, 0.7, 0.7});
  CorvidStream p(host, random);
  p.ShowMovie(true);
  EXPECT_EQ(host.cur, 2);
  EXPECT_EQ(p.LastDraws(), 1);
  p.ShowMovie(true);
  EXPECT_EQ(host.cur, 3);
  EXPECT_EQ(p.LastDraws(), 2);
  // With three clips a draw of 0.7 gives int(0.7 * 3) + 1 = 3, the clip just played. After five
  // such draws the repeat is accepted, which keeps the loop from running on.
  p.ShowMovie(true);
  EXPECT_EQ(host.cur, 3);
  EXPECT_EQ(p.LastDraws(), 5);
  EXPECT_EQ(p.LastRandomClip(), 3);
}

// Index and last choice start equal at 0; the first draw gives 1 and ends the loop. On the second
// call both are 1 and each draw gives 1 again, so only the limit of five ends it.
TEST(CorvidStream, OneClipInRandomOrderDrawsOnceThenFiveTimes) {
  FakeAnimation host(1);
  host.random = true;
  ScriptedRandom random({});
  CorvidStream p(host, random);
  p.ShowMovie(true);
  EXPECT_EQ(p.LastDraws(), 1);
  p.ShowMovie(true);
  EXPECT_EQ(p.LastDraws(), 5);
  EXPECT_EQ(host.cur, 1);
}

TEST(CorvidStream, SwitchingToRandomReplaysTheCurrentClipOnceWithoutADraw) {
  FakeAnimation host(3);
  ScriptedRandom random({0.9});
  CorvidStream p(host, random);
  p.ShowMovie(true);  // list order: clip 1, last random choice still 0
  host.random = true;
  // A draw is made only while the index equals the last random choice. Here they are 1 and 0, so
  // clip 1 is played again and becomes the last choice; the next call finds them equal and draws
  // 0.9, clip 3.
  p.ShowMovie(true);
  EXPECT_EQ(host.cur, 1);
  EXPECT_EQ(p.LastDraws(), 0);
  p.ShowMovie(true);
  EXPECT_EQ(p.LastDraws(), 1);
  EXPECT_EQ(host.cur, 3);
}

TEST(CorvidStream, ThePositionEditorReplaysTheSameClipAndLeavesTheOversizeLabel) {
  FakeAnimation host(3);
  ScriptedRandom random({});
  CorvidStream p(host, random);
  p.ShowMovie(true);
  // Forgets what the first call did to the label, so that only calls made with the editor open can
  // set it again.
  host.oversize.reset();
  host.layout.positionEditorVisible = true;
  EXPECT_EQ(Indices(host, p, 3), (std::vector<int16_t>{1, 1, 1}));
  EXPECT_FALSE(host.oversize.has_value());
}

TEST(CorvidStream, AStoredSpeedAboveFivePlaysOnceThenAtNormalSpeed) {
  FakeAnimation host(1);
  host.list.Item(1).Playspeed(Variant::Long(8));
  ScriptedRandom random({});
  CorvidStream p(host, random);
  p.ShowMovie(true);
  p.ShowMovie(true);
  // The player gets the stored 8 first; the repair to 1 is written to the clip after that and
  // takes effect on the next call.
  EXPECT_EQ(host.rates, (std::vector<double>{8, 1}));
  EXPECT_EQ(host.list.Item(1).Playspeed().toDouble(), 1);
  EXPECT_EQ(RepairedClipSpeed(Variant::Double(0)).toDouble(), 1);
  EXPECT_EQ(RepairedClipSpeed(Variant::Double(-2)).toDouble(), 1);
  EXPECT_EQ(RepairedClipSpeed(Variant::Double(2.5)).toDouble(), 2.5);
  // The upper limit belongs to the accepted range: 5 is kept, while 0 and negative speeds become
  // 1.
  EXPECT_EQ(RepairedClipSpeed(Variant::Double(5)).toDouble(), 5);
}

// The order inside ShowMovie matters here: the playing flag is set, then the player is set up,
// then the speed is repaired. An error from the set-up passes to the caller, with the flag already
// set and the 8 still stored.
TEST(CorvidStream, ARefusedRateEndsTheCallBeforeTheRepair) {
  FakeAnimation host(1);
  host.refuseRate = true;
  host.list.Item(1).Playspeed(Variant::Long(8));
  ScriptedRandom random({});
  CorvidStream p(host, random);
  EXPECT_THROW(p.ShowMovie(true), Error);
  EXPECT_EQ(host.list.Item(1).Playspeed().toDouble(), 8);
  EXPECT_TRUE(host.playing);  // stays set until a clearer runs
}

TEST(CorvidStream, AFileThePlayerDoesNotTakeClearsPlayingAtOnce) {
  FakeAnimation host(2);
  host.missing = true;
  ScriptedRandom random({});
  CorvidStream p(host, random);
  p.ShowMovie(true);
  EXPECT_FALSE(host.playing);
}

TEST(CorvidStream, TheOpenEditorsCaptionFollowsTheClip) {
  FakeAnimation host(3);
  host.editor = true;
  ScriptedRandom random({});
  CorvidStream p(host, random);
  Indices(host, p, 3);
  EXPECT_EQ(host.caption, "Configure Audio Animation - Now playing clip - 3");
}

TEST(ClipPlacement, SizesAndPlacesByDisplayMode) {
  ClipBoxInputs in;
  in.windowWidth = 12000;
  in.windowHeight = 8000;
  in.nameTop = 500;
  in.nameHeight = 330;
  in.markerLeft = 3000;
  in.label5Left = 100;
  in.label10Height = 192;
  in.oversizeTop = 7500;
  ClipBox b = PlaceClip(in);  // normal details: 3700 x 2155 centred right of the marker
  EXPECT_EQ(b.width, 3700);
  EXPECT_EQ(b.height, 2155);
  EXPECT_EQ(b.top, 500 + 1.5 * 330);
  // The space right of the marker is 12000 - 3000 = 9000 wide, so its middle lies 4500 past the
  // marker; less half the box width, the left edge is 5650.
  EXPECT_EQ(b.left, 3000 + 4500 - 1850);
  EXPECT_EQ(b.oversizeShown, false);
  in.minimalDetails = true;
  // A size makes the box square. With xPos and yPos both 0 it is centred in the window, shifted by
  // the two label measures: left 5350, top 3058.
  in.size = 1500;
  b = PlaceClip(in);
  EXPECT_EQ(b.width, 1500);
  EXPECT_EQ(b.height, 1500);
  EXPECT_EQ(b.top, 4000 - 750 - 192);
  EXPECT_EQ(b.left, 6000 - 750 + 100);
  // Size 0 means the default box of minimal details, one and a half times the normal one: 3700 x
  // 2155 becomes 5550 x 3232.5. Positions other than 0 are then used as they stand.
  in.size = 0;
  in.xPos = 2000;
  in.yPos = 1000;
  b = PlaceClip(in);
  EXPECT_EQ(b.width, 5550);
  EXPECT_EQ(b.height, 3232.5);
  EXPECT_EQ(b.left, 2000);
  EXPECT_EQ(b.top, 1000);
  in.miniMode = true;
  in.xPos = 20000;  // off the window: mini mode tests nothing
  b = PlaceClip(in);
  EXPECT_FALSE(b.fellBack);
  EXPECT_EQ(b.oversizeShown, false);
}

TEST(ClipPlacement, OneTwipOverTheWidthFallsBackToTheDefaultBox) {
  ClipBoxInputs in;
  in.minimalDetails = true;
  in.windowWidth = 12000;
  in.windowHeight = 8000;
  in.oversizeTop = 8000;
  in.nameTop = 500;
  in.nameHeight = 330;
  in.size = 1000;
  in.yPos = 100;
  in.xPos = 11000;  // ends exactly at the width: fits
  ClipBox b = PlaceClip(in);
  EXPECT_FALSE(b.fellBack);
  EXPECT_EQ(b.oversizeShown, false);
  // 11001 + 1000 = 12001, one more than the window's width. The stored size and position are both
  // dropped for the default box, centred across the window.
  in.xPos = 11001;
  b = PlaceClip(in);
  EXPECT_TRUE(b.fellBack);
  EXPECT_EQ(b.oversizeShown, true);
  EXPECT_EQ(b.width, 5550);
  EXPECT_EQ(b.height, 3232.5);
  EXPECT_EQ(b.left, 6000 - 2775);
  EXPECT_EQ(b.top, 500 + 495);
  in.xPos = 100;
  in.yPos = 7001;  // bottom one twip below the label's line
  EXPECT_TRUE(PlaceClip(in).fellBack);
  // With the position editor open the same box is not tested against the limits, and the empty
  // oversizeShown tells the presenter to leave the label as it is.
  in.positionEditorVisible = true;
  b = PlaceClip(in);
  EXPECT_FALSE(b.fellBack);
  EXPECT_FALSE(b.oversizeShown.has_value());
}

// The collection file brings back 250 clips; the editor refuses a 251st, which would be lost.
TEST(ClipListEditor, RefusesTheClipAfterTheTwoHundredFiftieth) {
  Collection<AudMovies> clips;
  Vyro2 settings;
  for (int i = 0; i < MaxAnimationClips; ++i) ASSERT_TRUE(AddClip(clips, settings, "/clips/c.mpg"));
  // The 250 accepted clips have marked the settings as changed; without this reset a refusal that
  // wrongly marked them could not be noticed.
  settings.IsDirty(false);
  EXPECT_FALSE(AddClip(clips, settings, "/clips/one-more.mpg"));
  EXPECT_EQ(clips.Count(), 250);
  EXPECT_FALSE(settings.IsDirty());
  EXPECT_NE(TooManyClipsText().find("250"), std::string::npos);
}

// Every edit of the clip list marks the collection as changed, to be saved.
TEST(ClipListEditor, EveryChangeMarksTheCollectionChanged) {
  Collection<AudMovies> clips;
  Vyro2 settings;
  ASSERT_TRUE(AddClip(clips, settings, "/clips/dance.avi"));
  EXPECT_TRUE(settings.IsDirty());
  // Refers to the clip inside the collection, so it must not be used once RemoveClip has run
  // below.
  const AudMovies& c = clips.Item(1);
  EXPECT_EQ(c.MovieName(), "dance.avi");
  EXPECT_EQ(c.Path(), "/clips/");
  EXPECT_EQ(c.MoviePlayTime().toDouble(), 2);
  EXPECT_EQ(c.PlayCount(), 1);
  EXPECT_EQ(c.Playspeed().toDouble(), 1);
  // The mark is cleared before each edit, so each one has to set it again by itself.
  settings.IsDirty(false);
  SetClipPlayTime(clips.Item(1), settings, "40");
  EXPECT_TRUE(settings.IsDirty());
  settings.IsDirty(false);
  SetClipSpeed(clips.Item(1), settings, "0.5");
  EXPECT_TRUE(settings.IsDirty());
  EXPECT_EQ(clips.Item(1).Playspeed().toString(), "0.5");
  settings.IsDirty(false);
  RemoveClip(clips, settings, 1);
  EXPECT_TRUE(settings.IsDirty());
  EXPECT_EQ(clips.Count(), 0);
}

TEST(ClipListEditor, RemovalRenumbersTheTabs) {
  Collection<AudMovies> clips;
  Vyro2 settings;
  for (const char* f : {"/c/a.avi", "/c/b.avi", "/c/dance.avi"}) AddClip(clips, settings, f);
  EXPECT_EQ(ClipTabCaptions(clips)[2], "Clip - 3 dance.avi");
  // RemoveClip counts from 1, unlike the caption vector: 2 takes out b.avi, and dance.avi moves
  // from number 3 to 2.
  RemoveClip(clips, settings, 2);
  EXPECT_EQ(ClipTabCaptions(clips), (std::vector<std::string>{"Clip - 1 a.avi", "Clip - 2 dance.avi"}));
}

TEST(ClipListEditor, TypedPlayTimeIsClampedToTheClip) {
  struct Case {
    const char* typed;
    double length;
    const char* stored;
  };
  // Text that is empty or no number gives the clip's whole length, as does a number above it. Zero
  // and negative numbers give 1, and blanks around a number are ignored.
  for (const Case& c : {Case{"40", 250, "40"}, Case{"abc", 250, "250"}, Case{"", 250, "250"}, Case{"300", 250, "250"},
                        Case{"250", 250, "250"}, Case{"0", 250, "1"}, Case{"-5", 250, "1"},
                        Case{" 12 ", 250, "12"}, Case{"40000", 40000.5, "40000"}}) {
    EXPECT_EQ(TypedPlayTime(c.typed, c.length), c.stored) << "'" << c.typed << "'";
  }
  EXPECT_EQ(PlayTimeBarValue("40000"), 40000);  // beyond a 16-bit bar: accepted
  // The bar holds whole numbers from 1 up, so 2.5 becomes 2 and 0 becomes 1.
  EXPECT_EQ(PlayTimeBarValue("2.5"), 2);
  EXPECT_EQ(PlayTimeBarValue("0"), 1);
}

// The bar counts tenths of the speed: position 15 is speed 1.5, and speed 3 is position 30. A
// speed without a place on the bar gives no value: 5 would need 50, 0.04 comes to less than one
// step, and "fast" is no number.
TEST(ClipListEditor, SpeedBarAndLabel) {
  EXPECT_EQ(SpeedLabelText(1), "0.1");
  EXPECT_EQ(SpeedLabelText(10), "1");
  EXPECT_EQ(SpeedLabelText(30), "3");
  EXPECT_EQ(SpeedLabelText(15), "1.5");
  EXPECT_EQ(SpeedBarValue(Variant("0.5")), 5);
  EXPECT_EQ(SpeedBarValue(Variant::Long(3)), 30);
  EXPECT_EQ(SpeedBarValue(Variant::Long(5)), std::nullopt);  // 50: the bar stays where it was
  EXPECT_EQ(SpeedBarValue(Variant("fast")), std::nullopt);
  EXPECT_EQ(SpeedBarValue(Variant::Double(0.04)), std::nullopt);
}

}  // namespace
}  // namespace vyro::show
