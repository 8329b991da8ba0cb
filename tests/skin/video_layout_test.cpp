// The video area's layout, the natural-size clamps, the mini-mode fit, the empty-area prompt and
// the collection totals, all without a window.
#include "skin/collection_totals.h"
#include "skin/mini_fit.h"
#include "skin/natural_size.h"
#include "skin/video_layout.h"
#include "skin/whole_twips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <type_traits>

namespace vyro::skin {

// GoogleTest finds these printers by argument-dependent lookup, so they sit directly in the
// namespace of the types and not in the unnamed one below, where a failed EXPECT_EQ would not find
// them. Without them a mismatch would be hard to read.
void PrintTo(const Placement& p, std::ostream* os) {
  // An empty optional prints as "-", so a field the plan leaves alone can be told from one it sets
  // to 0.
  auto v = [&](const char* name, const std::optional<int>& x) {
    *os << name << '=' << (x ? std::to_string(*x) : "-") << ' ';
  };
  v("left", p.left);
  v("top", p.top);
  v("width", p.width);
  v("height", p.height);
  *os << "visible=" << (p.visible ? (*p.visible ? "yes" : "no") : "-");
}
void PrintTo(const TwipsSize& s, std::ostream* os) { *os << s.width << " x " << s.height; }
void PrintTo(const MiniFit& f, std::ostream* os) {
  // Borrows the Placement printer. A mini fit has no visibility of its own, so the line ends in
  // "visible=-", which says nothing about the fit.
  PrintTo(Placement{f.left, f.top, f.width, f.height, std::nullopt}, os);
}
void PrintTo(const PlayerStep& s, std::ostream* os) {
  *os << (s.player == Player::MedPreview ? "Med_Preview " : "RealAudio1 ")
      << (s.op == PlayerStep::Op::Set    ? "set "
          : s.op == PlayerStep::Op::Call ? "call "
          : s.op == PlayerStep::Op::Hide ? "hide "
          : s.op == PlayerStep::Op::Show ? "show "
                                         : "message pass ")
      << s.member;
  std::visit(
      [&](auto v) {
        // std::monostate has no stream operator, so the branch must be dropped at compile time; a
        // plain if would not build. A step without a value then prints its member alone. With
        // default stream formatting false prints as 0 and 2.0 as 2, so two unequal steps can look
        // the same in a failure message.
        if constexpr (!std::is_same_v<decltype(v), std::monostate>) *os << " = " << v;
      },
      s.value);
}

namespace {

Placement Box(int left, int top, int width, int height, std::optional<bool> visible = std::nullopt) {
  return {left, top, width, height, visible};
}
// Sets the horizontal position and, if given, the visibility, and keeps the other three fields
// empty. The tables use it for a player that is parked at 20000 while its top and size stay as
// they were.
Placement LeftOnly(int left, std::optional<bool> visible = std::nullopt) {
  return {left, std::nullopt, std::nullopt, std::nullopt, visible};
}

// The main window's anchors at its normal size: W 8430, LblMarker.Left 3540, Label5 550/612, and
// Lbl_Name at top 500, 330 high (below-name top 995) and 4700 wide.
VideoLayoutInput Anchored(DetailsMode mode, std::string name, bool flagged = false) {
  // Anything not set here keeps the default of VideoLayoutInput: the natural sizes, the entry's
  // own geometry, the play speed and the mode flags. Tests change those after the call.
  VideoLayoutInput in;
  in.mode = mode;
  in.currentName = std::move(name);
  // One argument fills both flags, as when the current entry and the entry Indexno are the same. A
  // test that needs them to differ overwrites them afterwards.
  in.currentIsTrueRM = flagged;
  in.entryIsTrueRM = flagged;
  in.windowWidth = 8430;
  in.markerLeft = 3540;
  in.label5Left = 550;
  in.label5Width = 612;
  in.nameTop = 500;
  in.nameHeight = 330;
  in.nameWidth = 4700;
  return in;
}

// The leading true marks the geometry as in force. Entries without their own geometry use a
// default OwnGeometry instead, so sizes of 0 passed here still count as stored values.
OwnGeometry Own(int dsize, int vsize, int xpos, int ypos) { return {true, dsize, vsize, xpos, ypos}; }

constexpr auto Normal = DetailsMode::Normal;
constexpr auto Minimal = DetailsMode::Minimal;
// A Placement with every field empty. Comparing a player's whole placement with it shows that the
// plan sets neither position, size nor visibility for that player.
const Placement Untouched{};

TEST(VideoLayout, KindsAreSortedIntoClassesFirstMatchWins) {
  struct Case {
    const char* name;
    bool flagged;
    const char* kind;
    KindClass cls;
  };
  const Case cases[] = {
      {"song.mp3", false, "MP3", KindClass::Audio},
      {"SONG.Wav", false, "WAV", KindClass::Audio},
      {"tune.mid", false, "MID", KindClass::Audio},
      {"clip.rm", false, "RM", KindClass::RealMediaByExtension},
      {"talk.ra", false, "RA", KindClass::RealMediaByExtension},
      {"show.smi", false, "SMI", KindClass::RealMediaByExtension},
      {"x.rt", false, "RT", KindClass::RealMediaByExtension},
      {"clip.mpg", false, "MPG", KindClass::MediaPlayer},
      {"http://host/list.asx", false, "ASX", KindClass::MediaPlayer},
      {"clip.m1v", false, "M1V", KindClass::MediaPlayer},
      // An entry flagged IsTrueRM is a RealMedia entry whatever its extension.
      {"song.mp3", true, "ISRM", KindClass::RealMediaEntry},
      {"clip.mpg", true, "ISRM", KindClass::RealMediaEntry},
      // Names cut to their last three characters fall outside the lists.
      {"clip.mpeg", false, "PEG", KindClass::Other},
      {"sound.aiff", false, "IFF", KindClass::Other},
      {"tune.midi", false, "IDI", KindClass::Other},
      {"Track03.cda", false, "CDA", KindClass::Other},
      {"clip.mp4", false, "MP4", KindClass::Other},
      {"", false, "", KindClass::Other},
  };
  for (const Case& c : cases) {
    // The computed kind, not the expected one, goes on to ClassOf, so each row checks the two
    // steps as a chain: "clip.mpeg" gives "PEG", and "PEG" gives Other.
    const std::string kind = KindOf(c.name, c.flagged);
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(ClassOf(kind), c.cls) << c.name;
  }
}

// Every box row, per details mode and class. Normal details ignore the entry's own geometry.
TEST(VideoLayout, BoxesPerModeAndClass) {
  struct Case {
    const char* what;
    DetailsMode mode;
    const char* name;
    bool flagged;
    OwnGeometry own;
    Placement realAudio1;
    Placement medPreview;
    // Empty in these last three columns means that the plan carries no value for the control; it
    // does not mean 0 or hidden.
    std::optional<int> nameLeft;
    std::optional<bool> nameVisible;
    std::optional<int> streamInfoTop;
  };
  const OwnGeometry none{};
  const OwnGeometry own = Own(4000, 3000, 100, 200);
  // The normal box is centred on (3540 + 8430) / 2 = 5985, so its left is 5985 - 1850 = 4135. The
  // name is centred under the same point: 4135 + 1850 - 2350 = 3635. In minimal details without
  // own geometry the media player starts at Label5's right edge, 550 + 612 = 1162. With own
  // geometry the name follows the box: 100 + 2000 - 2350 = -250, which is kept although it is
  // negative.
  const Case cases[] = {
      // Normal details: the 3700 x 2155 box centred between LblMarker and the right edge.
      {"normal media player", Normal, "clip.mpg", false, none, Untouched, Box(4135, 1076, 3700, 2155), 3635, {}, {}},
      {"normal media player, own ignored", Normal, "clip.mpg", false, own, Untouched, Box(4135, 1076, 3700, 2155),
       3635, {}, {}},
      {"normal other", Normal, "clip.mpeg", false, none, Untouched, Box(4135, 1076, 3700, 2155), 3635, {}, {}},
      {"normal audio", Normal, "song.mp3", false, none, LeftOnly(20000), Box(4135, 1076, 3700, 2155), 3635, {}, {}},
      {"normal RealMedia entry", Normal, "clip.rm", true, none, Box(4135, 1076, 3700, 2155), Untouched, 3635, {}, {}},
      {"normal RealMedia entry, own ignored", Normal, "clip.rm", true, own, Box(4135, 1076, 3700, 2155), Untouched,
       3635, {}, {}},
      {"normal RealMedia by extension", Normal, "clip.rm", false, none, Box(4135, 1076, 3700, 2155),
       Box(4135, 1076, 3700, 2155), 3635, {}, {}},
      // Minimal details without own geometry.
      {"minimal RealMedia entry", Minimal, "clip.rm", true, none, Box(1437, 800, 6290, 4310), Untouched, {},
       false, {}},
      {"minimal RealMedia by extension", Minimal, "clip.rm", false, none, Box(1070, 995, 6290, 3664),
       Box(1162, 995, 6660, 3879), {}, false, {}},
      {"minimal media player", Minimal, "clip.avi", false, none, Untouched, Box(1162, 995, 6660, 3879), {}, false, {}},
      {"minimal audio", Minimal, "song.wav", false, none, LeftOnly(20000), Box(1162, 995, 6660, 3879), {}, false, {}},
      {"minimal other", Minimal, "clip.mp4", false, none, Untouched, Box(1162, 995, 6660, 3879), {}, false, {}},
      // Minimal details with own geometry: RealMedia Dsize x Vsize, the media player square.
      {"minimal own RealMedia entry", Minimal, "clip.rm", true, own, Box(100, 200, 4000, 3000), Untouched, -250, {},
       {}},
      {"minimal own RealMedia by extension", Minimal, "clip.rm", false, own, Box(100, 200, 4000, 3000),
       Box(100, 200, 4000, 4000), -250, {}, 5100},
      {"minimal own media player", Minimal, "clip.asf", false, own, Untouched, Box(100, 200, 4000, 4000), -250, {},
       5100},
      {"minimal own other", Minimal, "clip.mp4", false, own, Untouched, Box(100, 200, 4000, 4000), -250, {}, 5100},
      // RealAudio sound files end with both players parked and Med_Preview hidden.
      {"normal .ra by extension", Normal, "talk.ra", false, none, Box(20000, 1076, 3700, 2155),
       Box(20000, 1076, 3700, 2155, false), 3635, {}, {}},
      {"minimal .ra entry", Minimal, "talk.ra", true, none, Box(20000, 800, 6290, 4310), LeftOnly(20000, false),
       {}, false, {}},
  };
  for (const Case& c : cases) {
    VideoLayoutInput in = Anchored(c.mode, c.name, c.flagged);
    in.own = c.own;
    const VideoLayoutPlan plan = VideoLayout(in);
    EXPECT_EQ(plan.realAudio1, c.realAudio1) << c.what;
    EXPECT_EQ(plan.medPreview, c.medPreview) << c.what;
    EXPECT_EQ(plan.nameLeft, c.nameLeft) << c.what;
    EXPECT_EQ(plan.nameVisible, c.nameVisible) << c.what;
    EXPECT_EQ(plan.streamInfoTop, c.streamInfoTop) << c.what;
  }
}

// The clamped natural size is centred like the whole box; each class uses its own player's clamp.
TEST(VideoLayout, NormalBoxesTakeTheClampedNaturalSizeOfTheirPlayer) {
  VideoLayoutInput in = Anchored(Normal, "clip.mpg");
  in.wmNatural = SizeWMStream(160, 120, 15, 15);  // 2400 x 1800
  // A decoy for the player that is not under test. If the plan read the wrong clamp, the box would
  // come out 1000 x 1000 instead of 2400 x 1800. The next block swaps the roles.
  in.rmNatural = {1000, 1000};
  // The centre stays at 5985, so the narrower box starts at 5985 - 1200 = 4785. The top remains
  // 1076: a smaller picture is centred across but not moved down.
  EXPECT_EQ(VideoLayout(in).medPreview, Box(4785, 1076, 2400, 1800));

  in = Anchored(Normal, "clip.rm", true);
  in.rmNatural = SizeRM(160, 120, 15, 15);
  in.wmNatural = {1000, 1000};
  const VideoLayoutPlan rm = VideoLayout(in);
  EXPECT_EQ(rm.realAudio1, Box(4785, 1076, 2400, 1800));
  EXPECT_EQ(rm.nameLeft, 4785 + 1200 - 2350);

  // By extension: RealAudio1 takes the whole box, Med_Preview its own clamp, the name follows it.
  in = Anchored(Normal, "clip.rm");
  // The odd width forces a half twice. The box's left is rounded first, and the name is then
  // placed from that rounded 4784. Working from 4784.5 would give 3635, so the expected 3634 also
  // fixes the order of rounding.
  in.wmNatural = {2401, 1800};
  const VideoLayoutPlan ext = VideoLayout(in);
  EXPECT_EQ(ext.realAudio1, Box(4135, 1076, 3700, 2155));
  EXPECT_EQ(ext.medPreview, Box(4784, 1076, 2401, 1800));  // 4784.5: halves to even
  EXPECT_EQ(ext.nameLeft, 3634);                           // 4784 + 1200.5 - 2350 = 3634.5
}

// The kind comes from the current entry; the RealMedia branch and the rate from the entry Indexno.
TEST(VideoLayout, CurrentEntryAndIndexnoAreReadSeparately) {
  // Current entry flagged, Indexno not: the RealMedia class does nothing, the media-player box
  // and the rate are set.
  VideoLayoutInput in = Anchored(Normal, "clip.rm");
  // The builder set both flags alike; from here they disagree. The class comes from the current
  // entry's flag, while the box and the steps follow the other one.
  in.currentIsTrueRM = true;
  in.entryIsTrueRM = false;
  // The rate is the play speed divided by ten, so 20 must show up as 2.0 in the steps below.
  in.playspeed = 20;
  VideoLayoutPlan plan = VideoLayout(in);
  EXPECT_EQ(plan.kindClass, KindClass::RealMediaEntry);
  EXPECT_EQ(plan.realAudio1, Untouched);
  EXPECT_EQ(plan.medPreview, Box(4135, 1076, 3700, 2155));
  EXPECT_EQ(plan.anim, AnimChange::Untouched);
  // Must stop the test when the list is too short: size() is unsigned, so subtracting 4 from a
  // smaller size would wrap round and index far outside the vector.
  ASSERT_GE(plan.steps.size(), 4u);
  // Counted from the end because the list closes with 1028, 1017, 1030 and 1025, whereas the
  // number of steps before them varies with the mode and the stream flag.
  EXPECT_EQ(plan.steps[plan.steps.size() - 4], (PlayerStep{PlayerStep::Op::Set, Player::MedPreview, 1028, 2.0}));

  // Indexno flagged, current entry a media-player clip: the media-player box, but no rate.
  in = Anchored(Normal, "clip.mpg");
  in.currentIsTrueRM = false;
  in.entryIsTrueRM = true;
  plan = VideoLayout(in);
  EXPECT_EQ(plan.kindClass, KindClass::MediaPlayer);
  EXPECT_EQ(plan.medPreview, Box(4135, 1076, 3700, 2155));
  for (const PlayerStep& s : plan.steps) EXPECT_NE(s.member, 1028);

  // An MP3 flagged IsTrueRM: no audio caption, no animation start, the RealMedia box.
  in = Anchored(Normal, "song.mp3", true);
  // With this set a plain MP3 would start the animation, so an untouched animation shows that the
  // flag outranks the extension.
  in.cdAutoAnim = true;
  plan = VideoLayout(in);
  EXPECT_FALSE(plan.audioCaption);
  EXPECT_EQ(plan.anim, AnimChange::Untouched);
  EXPECT_EQ(plan.realAudio1, Box(4135, 1076, 3700, 2155));
}

// Set is tied to Med_Preview and Call to RealAudio1, so the two are not interchangeable. The type
// of the literal matters as well: variants that hold different alternatives compare unequal, so 0
// cannot stand in for false, nor 1 for 1.0.
PlayerStep Set(int member, PlayerStep::Value v) { return {PlayerStep::Op::Set, Player::MedPreview, member, v}; }
// Leaving out the second argument gives an empty value, which stands for a call without an
// argument, such as Call(201).
PlayerStep Call(int member, PlayerStep::Value v = {}) { return {PlayerStep::Op::Call, Player::RealAudio1, member, v}; }
const PlayerStep Pass{PlayerStep::Op::MessagePass, Player::RealAudio1, 0, {}};
const PlayerStep Hide{PlayerStep::Op::Hide, Player::RealAudio1, 0, {}};
const PlayerStep Show{PlayerStep::Op::Show, Player::RealAudio1, 0, {}};

TEST(VideoLayout, PlayerStepsComeInTheTablesOrder) {
  struct Case {
    const char* what;
    DetailsMode mode;
    const char* name;
    bool flagged;
    bool isStream;
    OwnGeometry own;
    int playspeed;
    std::vector<PlayerStep> steps;
  };
  // The three media-player rows separate two conditions. Member 1021 appears in normal details,
  // whether file or stream, and 1020 appears for a local file but for neither stream. Member 1025
  // is expected twice, early and as the last step, so the repeat must not be folded away. Flagged
  // entries get the single call 277 unless they are minimal without own geometry, where that call
  // has to fall between hiding and showing.
  const Case cases[] = {
      {"normal local file",
       Normal,
       "clip.mpg",
       false,
       false,
       {},
       10,
       {Set(32, 0), Set(23, false), Set(1021, false), Set(1025, false), Set(1108, false), Set(27, false),
        Set(29, false), Set(1107, false), Set(1014, true), Set(1020, false), Set(1028, 1.0), Set(1017, true),
        Set(1030, 0), Set(1025, false)}},
      {"minimal stream: no 1021, 1020 untouched",
       Minimal,
       "http://host/live.asf",
       false,
       true,
       {},
       5,
       {Set(32, 0), Set(23, false), Set(1025, false), Set(1108, false), Set(27, false), Set(29, false),
        Set(1107, false), Set(1014, true), Set(1028, 0.5), Set(1017, true), Set(1030, 0), Set(1025, false)}},
      {"normal RealMedia entry", Normal, "clip.rm", true, false, {}, 10, {Call(277, true)}},
      {"minimal own RealMedia entry", Minimal, "clip.rm", true, false, Own(10, 10, 0, 0), 10, {Call(277, true)}},
      {"minimal RealMedia entry: hidden, paused, one message pass, resized, shown, started",
       Minimal,
       "clip.rm",
       true,
       false,
       {},
       10,
       {Hide, Call(201), Pass, Call(277, true), Show, Call(257)}},
      // A rate the player refuses is still passed on; the player keeps its own.
      {"negative speed",
       Normal,
       "clip.avi",
       false,
       true,
       {},
       -10,
       {Set(32, 0), Set(23, false), Set(1021, false), Set(1025, false), Set(1108, false), Set(27, false),
        Set(29, false), Set(1107, false), Set(1014, true), Set(1028, -1.0), Set(1017, true), Set(1030, 0),
        Set(1025, false)}},
  };
  for (const Case& c : cases) {
    VideoLayoutInput in = Anchored(c.mode, c.name, c.flagged);
    in.isStream = c.isStream;
    in.own = c.own;
    in.playspeed = c.playspeed;
    // Compares whole vectors, so a missing, additional or reordered step fails the row.
    EXPECT_EQ(VideoLayout(in).steps, c.steps) << c.what;
  }
}

TEST(VideoLayout, PanelsPlaylistAndSliderFollowTheModeAndTheTick) {
  struct Case {
    DetailsMode mode;
    bool showPlaylist;
    bool details, lblPos, filList;
    std::optional<int> filListHeight;
    bool slider;
  };
  // The playlist needs both normal details and its tick, and its height of 2610 is given only when
  // it shows. In minimal details the tick changes nothing. The slider depends on the mode alone.
  const Case cases[] = {
      {Normal, true, true, true, true, 2610, true},
      {Normal, false, true, false, false, {}, true},
      {Minimal, true, false, false, false, {}, false},
      {Minimal, false, false, false, false, {}, false},
  };
  for (const Case& c : cases) {
    // Each row runs for a flagged and an unflagged entry with the same expectations, since the
    // panels must not depend on the kind of entry.
    for (const bool flagged : {false, true}) {
      VideoLayoutInput in = Anchored(c.mode, "clip.rm", flagged);
      in.showPlaylist = c.showPlaylist;
      const VideoLayoutPlan plan = VideoLayout(in);
      const auto at = ::testing::Message() << "minimal " << (c.mode == Minimal) << " playlist " << c.showPlaylist
                                           << " flagged " << flagged;
      EXPECT_EQ(plan.detailsShown, c.details) << at;
      EXPECT_EQ(plan.lblPosVisible, c.lblPos) << at;
      EXPECT_EQ(plan.filListVisible, c.filList) << at;
      EXPECT_EQ(plan.filListHeight, c.filListHeight) << at;
      EXPECT_EQ(plan.showSlider, c.slider) << at;
    }
  }
}

TEST(VideoLayout, AudioStartsAndOtherKindsStopTheAnimation) {
  struct Case {
    const char* name;
    bool cdAutoAnim;
    bool miniMode;
    bool caption;
    AnimChange anim;
    std::optional<bool> label2;
  };
  // Starting needs cdAutoAnim, and an MP3 without it leaves the animation alone. Stopping needs no
  // setting: "sound.aiff" stops it with cdAutoAnim off and in mini mode. The stopping rows are
  // those whose cut extension falls in class Other, while "clip.avi" and "clip.rm" change nothing.
  const Case cases[] = {
      {"song.mp3", true, false, true, AnimChange::Start, true},
      {"song.mp3", true, true, true, AnimChange::Start, std::nullopt},  // Label2 left as it is in mini mode
      {"song.mp3", false, false, true, AnimChange::Untouched, std::nullopt},
      {"clip.mpeg", true, false, false, AnimChange::Stop, false},
      {"sound.aiff", false, true, false, AnimChange::Stop, false},
      {"tune.midi", true, false, false, AnimChange::Stop, false},
      {"clip.avi", true, false, false, AnimChange::Untouched, std::nullopt},
      {"clip.rm", true, false, false, AnimChange::Untouched, std::nullopt},
  };
  for (const Case& c : cases) {
    VideoLayoutInput in = Anchored(Normal, c.name);
    in.cdAutoAnim = c.cdAutoAnim;
    in.miniMode = c.miniMode;
    const VideoLayoutPlan plan = VideoLayout(in);
    EXPECT_EQ(plan.audioCaption, c.caption) << c.name;
    EXPECT_EQ(plan.anim, c.anim) << c.name;
    EXPECT_EQ(plan.label2Visible, c.label2) << c.name;
  }
}

TEST(VideoLayout, OnlyMinimalRealMediaEntriesTakeTheFocus) {
  for (const DetailsMode mode : {Normal, Minimal})
    for (const bool own : {false, true})
      for (const bool flagged : {false, true}) {
        VideoLayoutInput in = Anchored(mode, "clip.rm", flagged);
        // Own geometry must make no difference to the focus, although it does remove the hide,
        // pause and show steps of the same minimal RealMedia entry.
        in.own.dispChange = own;
        EXPECT_EQ(VideoLayout(in).focusWindow, mode == Minimal && flagged);
      }
}

// Stored geometry from a collection file is placed as it is; a negative size reaches the window
// as 0, and absurd values never overflow.
TEST(VideoLayout, StoredGeometryIsPlacedAsStoredWithoutNegativeSizes) {
  struct Case {
    const char* what;
    const char* name;
    bool flagged;
    OwnGeometry own;
    Placement realAudio1, medPreview;
    std::optional<int> nameLeft;
  };
  constexpr int Max = std::numeric_limits<int>::max();
  constexpr int Min = std::numeric_limits<int>::min();
  // The name is centred on the width after it is raised to 0: for -500 the sum is -30 + 0 - 2350 =
  // -2380, not -2630. In the "off the window" row it is 50000 + 200 - 2350 = 47850. With the
  // largest values the sum exceeds an int and stays at Max; with the smallest it falls below and
  // stays at Min. Plain int arithmetic would overflow there, which C++ leaves undefined.
  const Case cases[] = {
      {"zero size", "clip.avi", false, Own(0, 0, 0, 0), Untouched, Box(0, 0, 0, 0), -2350},
      {"negative size", "clip.avi", false, Own(-500, -9, -30, -40), Untouched, Box(-30, -40, 0, 0), -2380},
      {"negative RealMedia height", "clip.rm", true, Own(600, -1, 10, 20), Box(10, 20, 600, 0), Untouched, -2040},
      {"off the window", "clip.avi", false, Own(400, 0, 50000, 60000), Untouched, Box(50000, 60000, 400, 400),
       47850},
      {"largest values", "clip.avi", false, Own(Max, Max, Max, Max), Untouched, Box(Max, Max, Max, Max), Max},
      {"smallest values", "clip.rm", true, Own(Min, Min, Min, Min), Box(Min, Min, 0, 0), Untouched, Min},
  };
  for (const Case& c : cases) {
    VideoLayoutInput in = Anchored(Minimal, c.name, c.flagged);
    in.own = c.own;
    const VideoLayoutPlan plan = VideoLayout(in);
    EXPECT_EQ(plan.realAudio1, c.realAudio1) << c.what;
    EXPECT_EQ(plan.medPreview, c.medPreview) << c.what;
    EXPECT_EQ(plan.nameLeft, c.nameLeft) << c.what;
  }
}

TEST(WholeTwips, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double twips;
    int whole;
  };
  // Only exact halves go to the even side: 1436.5 gives 1436, but 1436.67 gives 1437. The last
  // rows matter because converting NaN or an out-of-range double to int is undefined in C++; here
  // NaN becomes 0 and the rest stop at the limits of int.
  const Case cases[] = {
      {3663.5, 3664},  {1436.5, 1436}, {1436.67, 1437}, {2.5, 2},   {-2.5, -2},
      {-0.4, 0},       {1e12, std::numeric_limits<int>::max()},       {-1e12, std::numeric_limits<int>::min()},
      {std::nan(""), 0}, {INFINITY, std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeTwips(c.twips), c.whole) << c.twips;
}

// The clamps at both screen scales, and at one twip a pixel for the exact edges.
TEST(NaturalSize, ClampsKeepOnlyNaturalSizesThatFitAndAreNotFlat) {
  // The result expected whenever a natural size is rejected. A rejected size is replaced as a
  // whole; neither side is trimmed on its own.
  const TwipsSize box{3700, 2155};
  struct Case {
    int widthPx, heightPx;
    double perPixel;
    TwipsSize rm, wm;
  };
  // Both clamps accept heights from 300 to 2155 inclusive. They differ at the width: RealMedia
  // must stay below 3700, while the media player may reach it. The row 3700 x 2155 cannot show
  // this difference, because there the kept size and the fallback are equal; the row 3700 x 2000
  // does. At 12 twips a pixel, 309 pixels make 3708 and 180 make 2160, each just too large.
  const Case cases[] = {
      {160, 120, 15, {2400, 1800}, {2400, 1800}},
      {320, 240, 15, box, box},  // too large
      {0, 0, 15, box, box},      // no picture
      {246, 143, 15, {3690, 2145}, {3690, 2145}},
      {247, 143, 15, box, box},  // 3705 wide
      {246, 144, 15, box, box},  // 2160 high
      {246, 20, 15, {3690, 300}, {3690, 300}},
      {246, 19, 15, box, box},  // 285 high: too flat
      {400, 20, 15, box, box},  // wide and flat: never scaled down
      {100, 300, 15, box, box},
      {308, 179, 12, {3696, 2148}, {3696, 2148}},
      {309, 179, 12, box, box},
      {308, 180, 12, box, box},
      {308, 25, 12, {3696, 300}, {3696, 300}},
      {308, 24, 12, box, box},
      {3700, 2000, 1, box, {3700, 2000}},  // exactly 3700 wide: only the media player keeps it
      {3700, 2155, 1, box, box},
      {3699, 2155, 1, {3699, 2155}, {3699, 2155}},
      {3699, 2156, 1, box, box},
      {3699, 300, 1, {3699, 300}, {3699, 300}},
      {3699, 299, 1, box, box},
      {-10, 100, 15, box, box},  // a negative report is no picture
      {100, -10, 15, box, box},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SizeRM(c.widthPx, c.heightPx, c.perPixel, c.perPixel), c.rm)
        << c.widthPx << "x" << c.heightPx << " at " << c.perPixel;
    EXPECT_EQ(SizeWMStream(c.widthPx, c.heightPx, c.perPixel, c.perPixel), c.wm)
        << c.widthPx << "x" << c.heightPx << " at " << c.perPixel;
  }
}

TEST(NaturalSize, EachAxisUsesItsOwnScale) {
  // Unequal scales reveal swapped axes: 200 * 15 = 3000 and 100 * 12 = 1200, whereas a swap would
  // give 2400 x 1500, the result of the line below.
  EXPECT_EQ(SizeWMStream(200, 100, 15, 12), (TwipsSize{3000, 1200}));
  EXPECT_EQ(SizeRM(200, 100, 12, 15), (TwipsSize{2400, 1500}));
}

MiniFitInput MiniWindow(double height, bool slider) {
  MiniFitInput in;
  in.windowWidth = 7590;
  in.windowHeight = height;
  in.toolbarTop = 0;
  in.toolbarHeight = 450;
  in.blobTop = 550;
  in.blobHeight = 200;
  in.readoutHeight = 300;
  // The slider's visibility and its tick are always switched together here, so these tests do not
  // tell which of the two the fits go by.
  in.blobVisible = slider;
  in.sliderTicked = slider;
  return in;
}

TEST(MiniFit, PlayersFillFromTheirTopToTheLowerEdge) {
  struct Case {
    double height;
    bool slider;
    MiniFit rm, first, refit;
  };
  // Each height is the window's height less the top: 6130 - 950 = 5180 and 6130 - 1050 = 5080. The
  // media player's first fit leaves left and width empty, and the refit supplies all four. At 1000
  // high with the slider, RealMedia still gets 50, while the media player's top lies beyond the
  // edge and its height stops at 0.
  const Case cases[] = {
      {6130, true, {0, 950, 7590, 5180}, {{}, 1050, {}, 5080}, {0, 1050, 7590, 5080}},
      {6130, false, {0, 450, 7590, 5680}, {{}, 450, {}, 5680}, {0, 450, 7590, 5680}},
      // A window shorter than the slider or the toolbar: nothing negative.
      {1000, true, {0, 950, 7590, 50}, {{}, 1050, {}, 0}, {0, 1050, 7590, 0}},
      {300, false, {0, 450, 7590, 0}, {{}, 450, {}, 0}, {0, 450, 7590, 0}},
  };
  for (const Case& c : cases) {
    const MiniFitInput in = MiniWindow(c.height, c.slider);
    EXPECT_EQ(RealMediaMiniFit(in), c.rm) << c.height << " slider " << c.slider;
    EXPECT_EQ(MediaPlayerMiniFit(in), c.first) << c.height << " slider " << c.slider;
    EXPECT_EQ(MediaPlayerRefit(in), c.refit) << c.height << " slider " << c.slider;
  }
}

TEST(MiniFit, NeverBelowTheWindowNeverNegative) {
  // The step of 37.5 is exact in binary, so the loop really reaches 9000, and every other height
  // ends in a half, which brings the rounding into play.
  for (double h = 0; h <= 9000; h += 37.5)
    for (const bool slider : {false, true})
      for (const double toolbarTop : {0.0, 120.0}) {
        MiniFitInput in = MiniWindow(h, slider);
        in.toolbarTop = toolbarTop;
        for (const MiniFit& f : {RealMediaMiniFit(in), MediaPlayerMiniFit(in), MediaPlayerRefit(in)}) {
          // Ends the test before an empty optional is dereferenced, which would be undefined.
          ASSERT_TRUE(f.top && f.height);
          EXPECT_GE(*f.height, 0) << h;
          // When the top lies below the window's lower edge the height is 0 and the sum cannot
          // meet the edge, so only the check above applies. Otherwise top and height must add up
          // to the rounded window height exactly, without a twip of gap or overlap.
          if (*f.top <= WholeTwips(h)) {
            EXPECT_EQ(*f.top + *f.height, WholeTwips(h)) << h;
          }
        }
      }
}

TEST(NoVideoPrompt, BesideThePlaylistOnlyWhenItShowsEntries) {
  struct Case {
    bool playlistVisible;
    int entries;
    double promptWidth;
    PromptPlace place;
  };
  // Beside the playlist the prompt starts at its right edge, 150 + 3300 = 3450. Otherwise it is
  // centred: (8430 - 2500) / 2 = 2965. The top is the same in all rows, so the playlist affects
  // only the horizontal position.
  const Case cases[] = {
      {true, 3, 2500, {3450, 2625}},
      {true, 0, 2500, {2965, 2625}},  // an empty collection centres the prompt
      {false, 3, 2500, {2965, 2625}},
      {false, 0, 2501, {2964, 2625}},  // 2964.5 halves to even
  };
  for (const Case& c : cases) {
    NoVideoPromptInput in;
    in.windowWidth = 8430;
    in.windowHeight = 6150;
    in.playlistVisible = c.playlistVisible;
    in.entries = c.entries;
    in.playlistLeft = 150;
    in.playlistWidth = 3300;
    in.promptWidth = c.promptWidth;
    in.promptHeight = 300;
    const PromptPlace p = NoVideoPromptPlace(in);
    EXPECT_EQ(p.left, c.place.left) << c.playlistVisible << " " << c.entries;
    EXPECT_EQ(p.top, c.place.top) << c.playlistVisible << " " << c.entries;
  }
}

TEST(CollectionTotals, LabelsOfTheWholeCollection) {
  struct Case {
    const char* what;
    std::vector<EntryTimes> entries;
    CollectionTotals totals;
  };
  // "03m 25s" counts 3 * 60 + 25 = 205 seconds, but "2:30" is not read and counts 0. Frames are
  // padded to three digits, so 50 + 25 gives "075". An empty collection has blank count and time
  // labels but still "000" frames. Text and the overflowing "1e999" count as 0. Both 0.125 and
  // 12.5 are exact ties in binary, and they round up to 0.13 and 013; rounding to even, as
  // WholeTwips does, would give 0.12 and 012.
  const Case cases[] = {
      {"one clip", {{"clip.avi", "12.5", "300"}}, {"1", "12.50 (s)", "300"}},
      {"a CD track", {{"Track03.cda", "03m 25s", ""}}, {"1", "205.00 (s)", "000"}},
      {"frames below 100", {{"a.avi", "1", "50"}, {"b.avi", "2", "25"}}, {"2", "3.00 (s)", "075"}},
      {"nothing timed", {{"a.avi", "", ""}}, {"1", "0.00 (s)", "000"}},
      {"empty collection", {}, {"", "", "000"}},
      // A CD track without a readable time counts 0 s; the labels are still written.
      {"N/A CD track",
       {{"Track01.cda", "N/A", "0"}, {"clip.avi", "12.5", "300"}, {"Track02.cda", "2:30", ""}},
       {"3", "12.50 (s)", "300"}},
      {"texts where numbers belong",
       {{"a.avi", "long", "many"}, {"b.avi", "1e999", "1e999"}},
       {"2", "0.00 (s)", "000"}},
      {"halves round away from zero", {{"a.avi", "0.125", "12.5"}}, {"1", "0.13 (s)", "013"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TotalsOf(c.entries), c.totals) << c.what;
}

}  // namespace
}  // namespace vyro::skin
