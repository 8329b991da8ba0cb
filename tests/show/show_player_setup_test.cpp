// The show player's set-up, the set-up of its window's load and its key commands, on a recording
// player and a screen with a clock the test drives.
#include "show/show_player_setup.h"

#include "base/error.h"
#include "base/numeric.h"
#include "store/movie.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vyro::show {
namespace {

// Each setter stores just the last value it was given, so a check sees the state the player ends
// in, not the order of the calls. The exceptions are counted: fileSets, plays and pauses tell how
// often a call came.
class FakePlayer : public ShowPlayerMembers {
 public:
  void SetSwitch(int m, bool on) override { switches[m] = on; }
  void SetPositionUnit(int u) override { unit = u; }
  void SetFileName(const std::string& n) override {
    // A name listed in `missing` leaves FileName() empty, which is how the set-up learns that the
    // player did not take the file. The attempt still counts in fileSets, so a count of 0 proves
    // that nobody even tried.
    file = missing.count(n) ? "" : n;
    ++fileSets;
  }
  std::string FileName() override { return file; }
  void SetRate(double r) override {
    // Only the rate can be refused this way; the other setters ignore `refuse`. The throw comes
    // before the store, so the old rate stays.
    if (refuse) throw Error(err::InvalidCall, "refused");
    rate = r;
  }
  void SetBalance(int32_t b) override { balance = b; }
  void SetVolume(int32_t v) override { volume = v; }
  void SetSelectionStart(double s) override { selStart = s; }
  double SelectionStart() override { return selStart; }
  void SetSelectionEnd(double s) override { selEnd = s; }
  void SetCurrentPosition(double s) override {
    // A negative position throws before anything is stored, so a refused seek leaves the earlier
    // position to be checked.
    if (s < 0) throw Error(err::InvalidCall, "position refused");
    position = s;
  }
  double Duration() override { return duration; }
  bool DurationValid() override { return durationValid; }
  void SetPlayCount(int32_t c) override { playCount = c; }
  void SetDisplaySize(int s) override { displaySize = s; }
  double Width() override { return width; }
  double Height() override { return height; }
  void SetLeft(double t) override { left = t; }
  void SetTop(double t) override { top = t; }
  void SetWidth(double t) override { width = t; }
  void SetHeight(double t) override { height = t; }
  void SetVisible(bool v) override { visible = v; }
  void SetMute(bool m) override { mute = m; }
  void Play() override {
    ++plays;
    paused = false;
  }
  void Pause() override {
    ++pauses;
    paused = true;
  }

  // Reading a switch that was never set through operator[] gives false, so a check for false means
  // something only after the switch was seen on.
  std::map<int, bool> switches;
  std::set<std::string> missing;
  std::string file;
  int unit = -1, displaySize = -1, fileSets = 0, plays = 0, pauses = 0;
  // The -1 values mark "never written": a test can tell a setting the code left alone from one it
  // set to 0 or 1. Duration is 60 and is returned even while durationValid is false, so local
  // entries can use the length without it.
  double rate = -1, selStart = 0, selEnd = -1, position = -1, duration = 60;
  int32_t balance = -1, volume = -1, playCount = -1;
  bool durationValid = false, visible = false, mute = false, paused = false, refuse = false;
  // The clip's own size and a starting place that no placement rule yields on this screen.
  // SetDisplaySize does not change them, so natural-size checks can count on a width of 2628.
  double width = 2628, height = 2232, left = 900, top = 360;
};

class FakeSurface : public ShowSurface {
 public:
  // The checks below derive their places from this screen: its centre is 9600 across and 6000
  // down, and a left of 20000 lies beyond its right edge.
  double ScreenWidth() override { return 19200; }
  double ScreenHeight() override { return 12000; }
  bool WindowVisible() override { return windowVisible; }
  void ShowWindow() override { windowVisible = true; }
  bool StayOnTop() override { return stayOnTop; }
  void OnTop(bool on) override { onTop = on; }
  void WaitPointer() override { hourglass = true; }
  void AudioLabel(bool shown) override { audioLabel = shown; }
  double NowSeconds() override { return now; }
  void PumpEvents() override {
    // Time moves only here, a quarter second for each pass of events. A wait that pumps events
    // therefore ends without real delay, and a wait that did not pump would never see its deadline
    // come.
    now += 0.25;
    ++pumps;
  }
  void KeepCentred(bool on) override { keepCentred = on; }
  bool windowVisible = false, stayOnTop = true, onTop = true, hourglass = false;
  // These start empty, and an empty optional equals neither true nor false. A check against either
  // value thus also proves that the set-up made the call at all.
  std::optional<bool> audioLabel, keepCentred;
  double now = 1000;
  int pumps = 0;
};

Movie Local(const std::string& name) {
  Movie m;
  m.Path("/media/");
  m.MovieName(name);
  m.LoopStart(Variant::Double(0));
  m.LoopEnd(Variant::Double(20));
  // Cleared last, so that whatever the setters above did to the flag, a dirty entry afterwards was
  // changed by the code under test.
  m.IsDirty(false);
  return m;
}

TEST(ShowPlayerSetUp, LocalEntryValues) {
  // `prepare` alters the entry before the set-up and `check` sees the player and the same entry
  // after it, because the set-up may write back into the entry.
  struct Case {
    const char* what;
    void (*prepare)(Movie&);
    void (*check)(const FakePlayer&, const Movie&);
  };
  // The entry's scales differ from the player's. Speed counts in tenths, so 5 gives a rate of 0.5,
  // while 0 stands for normal speed. Balance is shifted by 1000, so 1000 becomes 0 and 0 becomes
  // -1000. Volume changes its sign, so 500 becomes -500.
  const std::vector<Case> cases{
      {"speed 5 plays at half speed", [](Movie& m) { m.Playspeed(5); },
       [](const FakePlayer& p, const Movie&) { EXPECT_EQ(p.rate, 0.5); }},
      {"speed 0 plays at normal speed", [](Movie& m) { m.Playspeed(0); },
       [](const FakePlayer& p, const Movie&) { EXPECT_EQ(p.rate, 1); }},
      {"balance 1000 is centred", [](Movie& m) { m.Balance(Variant::Long(1000)); },
       [](const FakePlayer& p, const Movie&) { EXPECT_EQ(p.balance, 0); }},
      {"balance 0 is full left", [](Movie& m) { m.Balance(Variant::Long(0)); },
       [](const FakePlayer& p, const Movie&) { EXPECT_EQ(p.balance, -1000); }},
      {"volume 500", [](Movie& m) { m.volume(500); },
       [](const FakePlayer& p, const Movie&) { EXPECT_EQ(p.volume, -500); }},
      {"no section: the length becomes its end, and the entry changed",
       [](Movie& m) {
         // An end of 0 means the entry has no section yet. The set-up then writes the player's
         // length, 60, into the entry and marks it dirty; clearing the flag on the next line makes
         // sure that mark is the set-up's own.
         m.LoopEnd(Variant::Double(0));
         m.IsDirty(false);
       },
       [](const FakePlayer& p, const Movie& m) {
         EXPECT_EQ(m.LoopEnd().toDouble(), 60);
         EXPECT_TRUE(m.IsDirty());
         EXPECT_EQ(p.selEnd, 60);
       }},
      {"a section from 2.5 to 12.5",
       [](Movie& m) {
         // Here the entry already has an end, so the set-up only reads it and the entry must stay
         // unchanged. The start goes both to the selection and to the current position, otherwise
         // the first pass would not begin at 2.5.
         m.LoopStart(Variant::Double(2.5));
         m.LoopEnd(Variant::Double(12.5));
         m.IsDirty(false);
       },
       [](const FakePlayer& p, const Movie& m) {
         EXPECT_EQ(p.selStart, 2.5);
         EXPECT_EQ(p.position, 2.5);
         EXPECT_EQ(p.selEnd, 12.5);
         EXPECT_FALSE(m.IsDirty());
       }},
      {"loops forever", [](Movie& m) { m.LoopForever(true); },
       [](const FakePlayer& p, const Movie&) { EXPECT_EQ(p.playCount, 30000); }},
      {"full screen ignores size and pan",
       [](Movie& m) {
         m.PlayFullScreen(true);
         // Size and pan are given values that would show in the result if full screen did not
         // override them.
         m.Playsize(2000);
         m.PanUp(300);
       },
       [](const FakePlayer& p, const Movie&) {
         EXPECT_EQ(p.width, 19200);
         EXPECT_EQ(p.height, 12000);
         EXPECT_EQ(p.left, 0);
         EXPECT_EQ(p.top, 0);
         EXPECT_EQ(p.displaySize, 4);
       }},
      {"a 2000 square panned up 300",
       [](Movie& m) {
         // Each axis is placed by itself. With no pan to the left the player is centred, 9600 -
         // 1000 = 8600, and the stored 777 is ignored. With a pan of 300 the top is the stored
         // 1000 plus 300, so 1300.
         m.Playsize(2000);
         m.PanLeft(0);
         m.PanUp(300);
         m.MedLeft(777);
         m.MedUp(1000);
       },
       [](const FakePlayer& p, const Movie&) {
         EXPECT_EQ(p.width, 2000);
         EXPECT_EQ(p.height, 2000);
         EXPECT_EQ(p.left, 9600 - 1000);
         EXPECT_EQ(p.top, 1300);
         EXPECT_EQ(p.displaySize, 4);
       }},
      {"natural size keeps the clip's own", [](Movie& m) { m.Playsize(0); },
       [](const FakePlayer& p, const Movie&) {
         EXPECT_EQ(p.displaySize, 0);
         // Centred by the clip's own width: 9600 - 1314 = 8286.
         EXPECT_EQ(p.left, 9600 - 2628 / 2.0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Movie m = Local("clip.mpg");
    c.prepare(m);
    // A fresh player and surface for each case, so that no value of the case before can satisfy a
    // check.
    FakePlayer p;
    FakeSurface s;
    ASSERT_TRUE(SetUpShowPlayer(m, p, s));
    EXPECT_EQ(p.file, "/media/clip.mpg");
    EXPECT_EQ(p.plays, 1);
    EXPECT_TRUE(s.windowVisible);
    EXPECT_FALSE(s.onTop);  // stay-on-top off while the show window is up
    c.check(p, m);
  }
}

TEST(ShowPlayerSetUp, AudioOnlyEntriesShowTheLabelAndParkThePlayer) {
  for (const auto& [name, audio] : std::vector<std::pair<std::string, bool>>{
           {"tone.mp3", true}, {"tone.WAV", true}, {"x.snd", true}, {"x.mpeg", false}, {"clip.avi", false}}) {
    SCOPED_TRACE(name);
    Movie m = Local(name);
    FakePlayer p;
    FakeSurface s;
    ASSERT_TRUE(SetUpShowPlayer(m, p, s));
    EXPECT_EQ(s.audioLabel, audio);
    // 20000 is past the screen's width of 19200, so the player is out of sight but still plays the
    // sound. The upper-case "tone.WAV" shows that the ending is compared without regard to case.
    if (audio) EXPECT_EQ(p.left, 20000);
    else EXPECT_NE(p.left, 20000);
  }
}

// A player centred at its clip's own size is centred again when that size comes (a stream's once it
// has connected); one the entry places otherwise stays where it is put, and no entry's word outlasts
// the next set-up.
TEST(ShowPlayerSetUp, OnlyAPlayerCentredAtItsClipsSizeStaysCentred) {
  struct Case {
    const char* what;
    const char* name;
    void (*prepare)(Movie&);
    bool keep;
  };
  const std::vector<Case> cases{
      {"a stream at its own size", "http://example.org/live.asf", [](Movie&) {}, true},
      {"a stream in a square", "http://example.org/live.asf", [](Movie& m) { m.Playsize(3000); }, false},
      {"an audio stream, parked", "http://example.org/live.mp3", [](Movie&) {}, false},
      {"a local clip at its own size", "clip.mpg", [](Movie&) {}, true},
      {"a local clip in a square", "clip.mpg", [](Movie& m) { m.Playsize(3000); }, false},
      {"a local clip full screen", "clip.mpg", [](Movie& m) { m.PlayFullScreen(true); }, false},
      {"a local clip panned", "clip.mpg", [](Movie& m) { m.PanLeft(300); }, false},
      {"a local audio clip, parked", "tone.mp3", [](Movie&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Movie m = Local(c.name);
    if (std::string(c.name).find("://") != std::string::npos) m.Path("");
    c.prepare(m);
    FakePlayer p;
    // The streams report their length at once, which spares these cases the wait.
    p.durationValid = true;
    FakeSurface s;
    s.keepCentred = true;  // the entry before asked for it
    ASSERT_TRUE(SetUpShowPlayer(m, p, s));
    EXPECT_EQ(s.keepCentred, c.keep);
  }
}

TEST(ShowPlayerSetUp, AFileThePlayerDoesNotTakeStartsNothing) {
  Movie m = Local("gone.mpg");
  FakePlayer p;
  // The player is asked for folder and name joined, so the full path has to be listed here.
  p.missing.insert("/media/gone.mpg");
  FakeSurface s;
  EXPECT_FALSE(SetUpShowPlayer(m, p, s));
  EXPECT_EQ(p.plays, 0);
}

// A local file whose folder holds the letters "ASX" is set up as a file, not as a stream that
// would keep the rate, section and play count of the entry before it.
TEST(ShowPlayerSetUp, OnlyAddressesAndAsxFilesAreStreams) {
  struct Case {
    const char* path;
    const char* name;
    bool stream;
  };
  // The letters "ASX" in a folder or within a name do not count, only the .asx ending or an
  // address does. A local .asf file is also an ordinary file.
  for (const Case& c : {Case{"/media/ASXfiles/", "clip.mpg", false}, Case{"/media/", "list.asx", true},
                        Case{"", "http://example.org/live.asf", true}, Case{"/media/", "clip.asf", false},
                        Case{"/media/", "mmsASX.mpg", false}}) {
    Movie m;
    m.Path(c.path);
    m.MovieName(c.name);
    EXPECT_EQ(IsShowStream(m), c.stream) << c.path << c.name;
  }
  Movie local;
  local.Path("/media/ASXfiles/");
  local.MovieName("clip.mpg");
  local.Playspeed(5);
  FakePlayer p;
  FakeSurface s;
  ASSERT_TRUE(SetUpShowPlayer(local, p, s));
  // A stream would be played at rate 1 whatever its speed, so 0.5 proves that the local path was
  // taken; no pumps and no wait pointer confirm it.
  EXPECT_EQ(p.rate, 0.5);
  EXPECT_EQ(s.pumps, 0);
  EXPECT_FALSE(s.hourglass);
}

TEST(ShowPlayerSetUp, AStreamWaitsAtMostFiveSecondsAndPlaysPlainly) {
  FakePlayer p;
  p.rate = 0.5;  // left by the entry before
  p.playCount = 30000;
  FakeSurface s;
  s.now = 86399.6;  // the wait spans midnight: the clock does not wrap
  Movie m;
  m.MovieName("http://example.org/live.asf");
  m.volume(300);
  m.Playspeed(20);
  ASSERT_TRUE(SetUpShowPlayer(m, p, s));
  EXPECT_EQ(p.file, "http://example.org/live.asf");
  EXPECT_TRUE(s.hourglass);
  EXPECT_TRUE(p.switches[member::Stream1020]);
  // The bounds count from 86400. From 86399.6 in quarter-second steps the clock reads 86404.85
  // after 21 passes and 86405.1 after 22, the one value that fits between them.
  EXPECT_GT(s.now, 86400 + 5.0);
  EXPECT_LE(s.now, 86400 + 5.25);
  EXPECT_EQ(p.rate, 1);
  EXPECT_EQ(p.balance, 0);
  EXPECT_EQ(p.volume, -300);
  EXPECT_EQ(p.playCount, 1);
  EXPECT_EQ(p.plays, 1);
  // A stream that reports its length at once does not wait.
  FakePlayer quick;
  quick.durationValid = true;
  FakeSurface s2;
  ASSERT_TRUE(SetUpShowPlayer(m, quick, s2));
  EXPECT_EQ(s2.pumps, 0);
}

TEST(ShowWindowLoad, SetsNothingOutsideAShowOrForEntriesItDoesNotPlay) {
  ShowState st;
  st.gCurMovieIdx = 1;
  Movie m = Local("clip.mpg");
  FakePlayer p;
  FakeSurface s;
  LoadTimeSetUp(st, false, 1, &m, p, s);
  EXPECT_EQ(p.fileSets, 0);
  st.gCurMovieIdx = 0;
  LoadTimeSetUp(st, true, 1, &m, p, s);
  EXPECT_EQ(p.fileSets, 0);
  st.gCurMovieIdx = 1;
  // Raised beforehand so that the check can see it cleared. A load without an entry marks the clip
  // as done, but not as ended by the user.
  st.gShowUserInput = true;
  LoadTimeSetUp(st, true, 0, nullptr, p, s);
  EXPECT_FALSE(st.gShowUserInput);
  EXPECT_TRUE(st.gShowClipDone);
  // The CD track is known by its name, the others by their flags. The player is shared with the
  // steps above, so fileSets staying at 0 covers the whole test.
  for (const char* kind : {"cd", "viewer", "rm", "web"}) {
    Movie e = Local(std::string(kind) == "cd" ? "Track01.cda" : "x.mov");
    if (std::string(kind) == "viewer") e.IsTrueQT4(true);
    if (std::string(kind) == "rm") e.IsTrueRM(true);
    if (std::string(kind) == "web") e.IsHTML(true);
    LoadTimeSetUp(st, true, 1, &e, p, s);
    EXPECT_EQ(p.fileSets, 0) << kind;
  }
}

// The load stores no player height into a natural-size entry and leaves it unchanged, so the entry
// is never saved as a square.
TEST(ShowWindowLoad, ANaturalSizeEntryStaysUntouched) {
  ShowState st;
  st.gCurMovieIdx = 1;
  Movie m = Local("clip.mpg");
  FakePlayer p;
  FakeSurface s;
  LoadTimeSetUp(st, true, 1, &m, p, s);
  EXPECT_EQ(m.Playsize(), 0);
  EXPECT_FALSE(m.IsDirty());
  EXPECT_EQ(p.displaySize, 0);
  EXPECT_EQ(p.plays, 1);
  EXPECT_TRUE(p.switches[member::Switch1017]);
}

TEST(ShowWindowLoad, PlayerValues) {
  ShowState st;
  st.gCurMovieIdx = 1;
  Movie stream;
  stream.MovieName("http://example.org/a.asf");
  stream.Path("");
  FakePlayer p;
  FakeSurface s;
  LoadTimeSetUp(st, true, 1, &stream, p, s);
  EXPECT_EQ(p.file, "http://example.org/a.asf");
  EXPECT_TRUE(p.switches[member::Stream1020]);
  Movie local = Local("clip.mpg");
  local.LoopEnd(Variant::Double(0));
  local.RemoteRepeat(true);
  FakePlayer q;
  LoadTimeSetUp(st, true, 1, &local, q, s);
  EXPECT_EQ(q.file, "/media/clip.mpg");
  // Unlike SetUpShowPlayer, which fills in the length for an end of 0, the load writes no end at
  // all here.
  EXPECT_EQ(q.selEnd, -1);  // the player's own end stays
  // The entry's own RemoteRepeat is enough for this count; gRemoteRepeat is not set in this state.
  EXPECT_EQ(q.playCount, 30000);
  local.LoopEnd(Variant::Double(12.5));
  LoadTimeSetUp(st, true, 1, &local, q, s);
  EXPECT_EQ(q.selEnd, 12.5);
}

TEST(ShowWindowLoad, MissingMovieMessage) {
  // The blanks around the name are there to be trimmed in the text. The error number and its
  // description go only into lastErrorText, not into what the user reads.
  Movie m = Local("  gone.mpg ");
  const MissingMovieMessage msg = MissingMovie(m, 53, "File not found");
  EXPECT_EQ(msg.lastErrorText, "<<ERR001002>> - Screensaver Movie not found 53 File not found");
  EXPECT_EQ(msg.heading, "<<ERR001002>> - Cannot find Movie ");
  EXPECT_EQ(msg.caption, "Vyroplex Viewer");
  EXPECT_EQ(msg.text, "Vyro cannot find the movie <<gone.mpg>>. The movie has either been moved, re-named or deleted.\r\n");
}

class FakeKeyHost : public ShowKeyHost {
 public:
  void Rew1() override { steps.push_back("Rew1"); }
  void Adv1() override { steps.push_back("Adv1"); }
  void Rew5() override { steps.push_back("Rew5"); }
  void Adv5() override { steps.push_back("Adv5"); }
  void PumpEvents() override { ++pumps; }
  int EntryCount() override { return entries; }
  Movie& CurrentEntry() override { return entry; }
  std::vector<std::string> steps;
  // Three entries set the limit for the digit and T keys in the jump test.
  int pumps = 0, entries = 3;
  Movie entry;
};

struct KeyRig {
  // Keys act only in a show, which is mode 2. State and flags live as long as the rig, so a toggle
  // test must press all its keys on one rig.
  KeyRig() { st.gViewMode = 2; }
  void Press(int code) { ShowKeyPress(code, st, flags, p, s, host); }
  ShowState st;
  CoverFlags flags;
  FakePlayer p;
  FakeSurface s;
  FakeKeyHost host;
};

TEST(ShowKeys, DigitsJumpOnlyToEntriesThatExist) {
  struct Case {
    int code;
    int16_t posBefore;
    int16_t posAfter;
    bool handedOver;
  };
  // gShowPos stands one before the entry to play, so '3' stores 2. With three entries '5' and '0'
  // name none. T keeps the position and lets the show advance, but at 3 nothing follows. V goes
  // back two, 4 to 2, and at 1 it would fall below 0, so it does nothing.
  for (const Case& c : {Case{'1', 2, 0, true}, Case{'3', 0, 2, true}, Case{'5', 1, 1, false}, Case{'0', 1, 1, false},
                        Case{' ', 1, 1, false}, Case{'T', 2, 2, true}, Case{'t', 3, 3, false}, Case{'V', 4, 2, true},
                        Case{'v', 1, 1, false}}) {
    KeyRig r;
    r.st.gShowPos = c.posBefore;
    r.Press(c.code);
    EXPECT_EQ(r.st.gShowPos, c.posAfter) << char(c.code);
    EXPECT_EQ(r.st.gShowClipDone, c.handedOver) << char(c.code);
    EXPECT_EQ(r.st.gShowUserInput, c.handedOver) << char(c.code);
    // An accepted key pauses the player and lets events run once; a rejected one must not touch
    // playback.
    EXPECT_EQ(r.p.pauses, c.handedOver ? 1 : 0) << char(c.code);
    EXPECT_EQ(r.host.pumps, c.handedOver ? 1 : 0) << char(c.code);
  }
}

TEST(ShowKeys, EscStopsTheShow) {
  KeyRig r;
  r.Press(27);
  // Esc raises the same two flags as a jump; gShowStop is what sets it apart from one.
  EXPECT_TRUE(r.st.gShowStop && r.st.gShowClipDone && r.st.gShowUserInput);
}

TEST(ShowKeys, RTwiceSwitchesTheRepeatOnAndOff) {
  KeyRig r;
  r.Press('R');
  EXPECT_EQ(r.p.playCount, 10000);
  EXPECT_TRUE(r.st.gRemoteRepeat);
  // The repeat is kept twice: the state's flag makes OnCoverClipEnded stay on the entry, and the
  // entry's flag is what the window's load reads. Both have to change together.
  EXPECT_TRUE(r.host.entry.RemoteRepeat());
  EXPECT_TRUE(r.p.switches[member::Repeat1018]);
  r.Press('r');
  EXPECT_EQ(r.p.playCount, 1);
  EXPECT_FALSE(r.st.gRemoteRepeat);
  EXPECT_FALSE(r.host.entry.RemoteRepeat());
  EXPECT_FALSE(r.p.switches[member::Repeat1018]);
}

TEST(ShowKeys, PTogglesAndAStepKeyLeavesItPaused) {
  KeyRig r;
  r.Press('P');
  EXPECT_TRUE(r.p.paused);
  r.Press('p');
  EXPECT_FALSE(r.p.paused);
  // Stepping sets CoverPaused without a call to Pause, so the next P takes the clip for paused and
  // plays it: one play from the 'p' above and one more make 2.
  r.Press('.');
  EXPECT_EQ(r.host.steps, (std::vector<std::string>{"Adv1"}));
  r.Press('P');
  EXPECT_EQ(r.p.plays, 2);  // after a step key P plays
  for (int code : {',', '<', '>'}) r.Press(code);
  EXPECT_EQ(r.host.steps, (std::vector<std::string>{"Adv1", "Rew1", "Rew5", "Adv5"}));
  EXPECT_TRUE(r.flags.CoverPaused);
}

TEST(ShowKeys, SpeedSeekAndMuteKeys) {
  struct Case {
    int code;
    double rate;
  };
  for (const Case& c : {Case{'D', 2}, Case{'h', 0.5}, Case{'N', 1}, Case{'q', 0.25}}) {
    KeyRig r;
    r.Press(c.code);
    EXPECT_EQ(r.p.rate, c.rate) << char(c.code);
    EXPECT_FALSE(r.flags.CoverPaused);  // speed keys leave the P state alone
  }
  KeyRig r;
  r.Press('I');
  EXPECT_EQ(r.p.position, 30);
  r.Press('S');
  EXPECT_EQ(r.p.position, 0);
  r.Press('E');
  EXPECT_EQ(r.p.position, 59);
  EXPECT_TRUE(r.p.paused);
  r.Press('M');
  EXPECT_TRUE(r.p.mute);
  r.Press('m');
  EXPECT_FALSE(r.p.mute);
}

// Keys the player refuses do nothing more: the show stays in the state it was in.
TEST(ShowKeys, RefusedCommandsChangeNothingFurther) {
  KeyRig r;
  // One second before the end of this clip would be 0.4 - 1 = -0.6, which the player refuses. The
  // position stays, yet the clip is still paused.
  r.p.duration = 0.4;
  r.p.position = 0.2;
  r.Press('E');  // a clip under a second
  EXPECT_EQ(r.p.position, 0.2);
  EXPECT_TRUE(r.p.paused);
  r.p.refuse = true;
  EXPECT_NO_THROW(r.Press('D'));
  // Twenty presses are more than enough to reach the limit, where the height stops at the screen's
  // 12000. The top follows from centring, 6000 - 12000 / 2 = 0, the same rule that is checked
  // after shrinking.
  for (int i = 0; i < 20; ++i) r.Press('Z');
  EXPECT_EQ(r.p.height, 12000);
  EXPECT_EQ(r.p.top, 0);
  for (int i = 0; i < 40; ++i) r.Press('X');
  EXPECT_GE(r.p.height, 15);
  EXPECT_EQ(r.p.top, 6000 - r.p.height / 2);
}

TEST(ShowKeys, NothingOutsideAShow) {
  KeyRig r;
  // Undoes the rig's show mode; both keys below would raise gShowClipDone in a show.
  r.st.gViewMode = 0;
  r.Press(27);
  r.Press('1');
  EXPECT_FALSE(r.st.gShowStop || r.st.gShowClipDone);
  EXPECT_EQ(r.p.pauses, 0);
}

}  // namespace
}  // namespace vyro::show
