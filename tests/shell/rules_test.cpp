/*
 * Checks the shell's decision rules without a real window: command-line parsing, display texts,
 * window geometry, key routing, the command timer, and a truth value whose answer can arrive
 * later. Most rules are called directly with tables of inputs and expected results. The command
 * timer works on a pending command passed by reference and on a host; here the host is a fake that
 * logs the actions asked of it, so the tests compare whole sequences. State carries over from tick
 * to tick through that pending string and the fake's mailbox and entry count.
 */
#include "shell/command_poll.h"
#include "shell/keys.h"
#include "shell/layout_rules.h"
#include "shell/shell_state.h"
#include "shell/startup_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <set>
#include <stdexcept>
#include <thread>

namespace vyro::shell {
namespace {

// ---- Command line ----------------------------------------------------------------------------

struct CmdCase {
  std::vector<std::string> args;
  std::string collectionFile, startFile;
  // True just for the rows with ".vyro" in the name. A plain ".ini" name fills collectionFile too
  // but leaves this false, so the two have to be checked separately.
  bool setsCollFile;
};

TEST(CommandLine, LinuxRules) {
  const std::set<std::string> files{"/home/u/clips/Intro.MPG", "/home/u/My.ini", "/data/show.INI",
                                    "/home/u/a/b.avi"};
  // Stands in for the disk with an exact string lookup, so a relative name is found only once it
  // is absolute and tidied: "../u/a/./b.avi" from "/home/u" must be asked for as
  // "/home/u/a/b.avi". The rows with a blank or ".vyro" in the name are accepted although the set
  // does not hold them.
  auto exists = [&](const std::string& f) { return files.count(f) > 0; };
  const CmdCase cases[] = {
      {{}, "", "", false},                                                  // nothing named
      {{"-geometry", "--verbose"}, "", "", false},                         // options name nothing
      {{"clips/Intro.MPG"}, "", "/home/u/clips/Intro.MPG", false},         // relative, case kept
      {{"/home/u/clips/intro.mpg"}, "", "", false},                        // names are case-sensitive
      {{"/home/u/a/b.avi"}, "", "/home/u/a/b.avi", false},                 // "/" is no bar
      {{"My.ini"}, "/home/u/My.ini", "", false},                           // ".INI" in any case
      {{"/data/show.INI", "/home/u/a/b.avi"}, "/data/show.INI", "", false},  // first name only
      {{"../u/a/./b.avi"}, "", "/home/u/a/b.avi", false},                  // made absolute
      {{"/missing.avi"}, "", "", false},                                   // must exist
      {{"/my films/missing.avi"}, "", "/my films/missing.avi", false},     // a blank: no check
      {{"/x/party.vyro"}, "/x/party.vyro", "", true},                      // ".VYRO" whole
      {{"Party.Vyro.ini"}, "/home/u/Party.Vyro.ini", "", true},            // ".VYRO" first
      {{"-x", "http://host/live.asf"}, "", "", false},                     // an address is no file
  };
  for (const CmdCase& c : cases) {
    const CommandLine cl = ParseCommandLine(c.args, "/home/u", exists);
    // Labels a failure with the last argument. The test for an empty list comes first because
    // back() on an empty vector is undefined.
    const std::string what = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(cl.collectionFile, c.collectionFile) << what;
    EXPECT_EQ(cl.startFile, c.startFile) << what;
    EXPECT_EQ(cl.setsCollFile, c.setsCollFile) << what;
  }
}

// HandOverTexts gets no existence check, so names pass on whether or not there is such a file, and
// a web address goes over unchanged where ParseCommandLine drops it. Repeated names are kept.
TEST(CommandLine, HandOverTextsAreTheAbsoluteNamesInOrder) {
  struct Case {
    std::vector<std::string> args, texts;
  };
  const Case cases[] = {
      {{"--x", "clip one.mpg"}, {"/home/u/clip one.mpg"}},
      {{"/abs/clip.mpg"}, {"/abs/clip.mpg"}},
      {{}, {""}},                // nothing named: one empty text
      {{"-a", "--b"}, {""}},     // options name nothing
      // Every name, in the order given, each as it would go alone; options between them are left out.
      {{"c.mpg", "-x", "../u/a/./b.avi", "/abs/a.mp3", "http://host/live.asf"},
       {"/home/u/c.mpg", "/home/u/a/b.avi", "/abs/a.mp3", "http://host/live.asf"}},
      {{"b.mpg", "a.mpg", "b.mpg"}, {"/home/u/b.mpg", "/home/u/a.mpg", "/home/u/b.mpg"}},  // as given
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HandOverTexts(c.args, "/home/u"), c.texts) << testing::PrintToString(c.args);
    // Each name goes over as a start naming it alone would hand it.
    std::vector<std::string> names;
    for (const std::string& a : c.args)
      if (a[0] != '-') names.push_back(a);
    // Bounded by both sizes, so a wrong number of texts is reported by the comparison above and
    // does not lead to an index past the end.
    for (size_t i = 0; i < names.size() && i < c.texts.size(); ++i)
      EXPECT_EQ(HandOverTexts({names[i]}, "/home/u"), std::vector<std::string>{c.texts[i]}) << names[i];
  }
}

// ---- Display facts -----------------------------------------------------------------------------

TEST(Display, InfoTextAndColours) {
  struct Row {
    int bpp, planes;
    std::string colours, text;
  };
  // At 1 bit the planes decide: 1 plane gives 2 colours, 4 planes give 16, and 2 planes give
  // neither a text nor a count. The 8-bit row has 3 planes and still expects 256.
  const Row rows[] = {{1, 1, "2", "640 x 480 - 1-bit/2 colors"},
                      {1, 4, "16", "640 x 480 - 4-bit/16 colors"},
                      {1, 2, "", ""},
                      {8, 3, "256", "640 x 480 - 8 bit/256 colors"},
                      {16, 1, "65000", "640 x 480 - 16 bit/65,000 colors"},
                      {24, 1, "16000000", "640 x 480 - True Color"},
                      {32, 1, "16000000", "640 x 480 - True Color"}};
  for (const Row& r : rows) {
    // Made anew for each row: the row that expects no colours follows the one that yields "16",
    // and a shared string could carry that over.
    std::string colours;
    EXPECT_EQ(DisplayInfoText(r.bpp, r.planes, 640, 480, colours), r.text) << r.bpp << "/" << r.planes;
    EXPECT_EQ(colours, r.colours);
  }
}

// ---- Geometry ----------------------------------------------------------------------------------

TEST(Geometry, StripRuleGivesTheMiniRowAtTheReferenceWidthAndScales) {
  // Left edges at the reference width of 7590, one per strip spot. The loop runs to
  // StripSpotCount, so a new spot needs a value here or the index runs past the array. Twice the
  // width, 15180, has to double both the left edge and the width: 750 becomes 1500, 400 becomes
  // 800.
  const double lefts[] = {0, 750, 1400, 2000, 2570, 3200, 3800, 4450, 5100, 5580, 6340, 7100};
  for (int i = 0; i < StripSpotCount; ++i) {
    const Span s = StripSpan(StripSpot(i), 7590);
    EXPECT_NEAR(s.left, lefts[i], 1e-9) << i;
    EXPECT_NEAR(s.width, 400, 1e-9);
    const Span d = StripSpan(StripSpot(i), 15180);
    EXPECT_NEAR(d.left, 2 * lefts[i], 1e-9);
    EXPECT_NEAR(d.width, 800, 1e-9);
  }
}

TEST(Geometry, MiniWindowSize) {
  MiniSizeInput in{12000, 9000, 15, 15, 420, false, true, 320, 240, false};
  // 320 pixels x 15 = 4800 wide; 240 x 15 = 3600, plus 1020, = 4620 high. The next three sizes
  // each break one limit, and all of them fall back to the same 7590 by 6130.
  EXPECT_EQ(MiniWindowSize(in), (Size{4800, 4620}));
  in.sourceWidthPx = 640;
  in.sourceHeightPx = 480;  // H = 8220 > 6000
  EXPECT_EQ(MiniWindowSize(in), (Size{7590, 6130}));
  in.sourceWidthPx = 60;
  in.sourceHeightPx = 40;  // W = 900 < 1000
  EXPECT_EQ(MiniWindowSize(in), (Size{7590, 6130}));
  in.sourceWidthPx = 900;
  in.sourceHeightPx = 200;  // W = 13500 > screen
  EXPECT_EQ(MiniWindowSize(in), (Size{7590, 6130}));
  // No file in the player: the screen-sized window stays, unless audio display is on.
  in.playerHasFile = false;
  // The screen's 12000 by 9000 with 100 and 50 added. The source size set above is still 900 by
  // 200, so it plays no part here.
  EXPECT_EQ(MiniWindowSize(in), (Size{12100, 9050}));
  in.audioDisplayOn = true;
  EXPECT_EQ(MiniWindowSize(in), (Size{7590, 6130}));
  // RealMedia is not limited.
  MiniSizeInput rm{12000, 9000, 15, 15, 420, true, false, 2000, 1500, false};
  // 2000 x 15 = 30000 and 1500 x 15 + 1020 = 23520, both beyond the 12000 by 9000 screen. The size
  // comes from the source even though the has-file flag is false.
  EXPECT_EQ(MiniWindowSize(rm), (Size{30000, 23520}));
}

TEST(Geometry, RoundedRegionCentringAndFullScreen) {
  const RegionBox r = RoundedRegion(8430, 6150, 15, 15);
  EXPECT_EQ(r.right, 562);
  EXPECT_EQ(r.bottom, 410);
  // Shows that the order of rounding matters: 8430 / 12 = 702.5 goes to the even 702, while 8430.5
  // / 12 = 702.54 would round to 703.
  EXPECT_EQ(RoundedRegion(8430.5, 6150, 12, 12).right, 702);  // 8430.5 rounds to 8430 first
  // Half of what is left over: (19200 - 8430) / 2 = 5385 and (12000 - 6150) / 2 = 2925. The
  // full-screen height below is 12000 + 2 x 420 = 12840.
  EXPECT_EQ(CentredOn(19200, 12000, 8430, 6150), (Size{5385, 2925}));
  EXPECT_EQ(FullScreenSize(19200, 12000, 420), (Size{19200, 12840}));
}

// ---- Keys ----------------------------------------------------------------------------------------

TEST(Keys, MainWindowKeyUpRoutes) {
  struct Row {
    int code, shift;
    bool empty;
    KeyRoute route;
    int out;
  };
  // The rows fix the precedence: O on an empty playlist wins over Alt, then Alt alone with a
  // letter, then the general table. The codes 97, 115 and 120 are also the ASCII codes of
  // lower-case a, s and x, so a letter test that accepted lower case would send these keys to the
  // wrong table.
  const Row rows[] = {
      {'O', 0, true, KeyRoute::OpenCollection, 'O'},       // O on an empty playlist
      {'O', AltKey, true, KeyRoute::OpenCollection, 'O'},  // whatever the shift state
      {'S', AltKey, false, KeyRoute::AltTable, 'S'},
      {'S', AltKey + ShiftKey, false, KeyRoute::KeyTable, 'S'},  // Alt must be alone
      {'S', CtrlKey, false, KeyRoute::KeyTable, 'S'},
      {115, AltKey, false, KeyRoute::KeyTable, 115},  // Alt+F4 is no letter
      {120, AltKey, false, KeyRoute::KeyTable, 120},  // Alt+F9
      {97, AltKey, false, KeyRoute::KeyTable, 97},    // Alt+keypad 1
      {32, 0, false, KeyRoute::KeyTable, 32},
  };
  for (const Row& r : rows) {
    const Routed got = RouteMainKeyUp(r.code, r.shift, r.empty);
    EXPECT_EQ(got.route, r.route) << r.code << "/" << r.shift;
    EXPECT_EQ(got.code, r.out) << r.code << "/" << r.shift;
  }
  // The two strings together cover all 26 letters, so a letter that gains or loses a row has to
  // move from one to the other. They are std::string because looping over a literal would also
  // visit its closing zero.
  for (char c : std::string("ABDFHILMNOPRSTUVWX")) EXPECT_TRUE(AltLetterHasRow(c)) << c;
  for (char c : std::string("CEGJKQYZ")) EXPECT_FALSE(AltLetterHasRow(c)) << c;
}

// ---- The command timer ----------------------------------------------------------------------------

class FakeHost : public CommandHost {
 public:
  // Actions in the order they were asked for. The getters and the mailbox calls leave no entry, so
  // a rule may read state more often without upsetting the expected sequences.
  std::vector<std::string> calls;
  std::vector<std::string> mailbox;
  int current = 2, rows = 3, entries = 3;
  bool slider = false, loopCollections = false, loopPreviews = false;
  // What a preview or a button posts meanwhile, as a clip that ends while a box of the preview
  // is up posts its own command.
  std::function<void()> during;

  void PumpEvents() override { calls.push_back("pump"); }
  int CurrentEntry() override { return current; }
  int PlaylistRows() override { return rows; }
  int EntryCount() override { return entries; }
  bool ShowSliderChecked() override { return slider; }
  bool LoopCollectionsChecked() override { return loopCollections; }
  bool LoopPreviewsChecked() override { return loopPreviews; }
  // Logs without moving `current`, so the "preview 1" that follows "select 0" cannot come from
  // reading the current entry again, which would still say 2. Rows count from 0, entries from 1.
  void SelectRow(int r) override { calls.push_back("select " + std::to_string(r)); }
  void PreviewMovie(int i) override {
    calls.push_back("preview " + std::to_string(i));
    if (during) during();
  }
  void ShowSliderStuff() override { calls.push_back("slider"); }
  void BuildButton(const std::string& k) override { calls.push_back(k); }
  void PauseHotspot() override {
    calls.push_back("pause");
    if (during) during();
  }
  void PlayHotspot() override {
    calls.push_back("play");
    if (during) during();
  }
  bool MailboxEmpty() override { return mailbox.empty(); }
  std::string TakeMailbox() override {
    // front() on an empty vector is undefined, so the tick has to ask MailboxEmpty() before it
    // takes a text.
    std::string t = mailbox.front();
    mailbox.erase(mailbox.begin());
    return t;
  }
  void AddMoviesm(const std::string& f) override {
    calls.push_back("add " + f);
    // The new entry must count at once, because the tick then previews the last one: 3 entries
    // become 4 and "preview 4" follows.
    ++entries;
  }
  void CollectionTotTime() override { calls.push_back("totals"); }
  void ClearRM() override { calls.push_back("clearRM"); }
  void Med_previewClear() override { calls.push_back("clearPreview"); }
};

using Calls = std::vector<std::string>;

TEST(CommandTimer, RedoPreviewsTheSelectedEntryAndLeavesTheMailboxForTheNextTick) {
  FakeHost h;
  h.slider = true;
  h.mailbox = {"/new.mpg"};
  std::string pending = "REDO";
  CommandTick(pending, h);
  EXPECT_EQ(h.calls, (Calls{"pump", "preview 2", "slider", "PAUSEON", "PLAYON"}));
  EXPECT_EQ(pending, "");
  h.calls.clear();
  CommandTick(pending, h);
  // No "pump" this time: events are pumped only when a command is pending, and the first tick used
  // it up.
  EXPECT_EQ(h.calls, (Calls{"add /new.mpg", "totals", "clearRM", "clearPreview", "slider", "preview 4"}));
}

TEST(CommandTimer, KillWithLoopCollectionsRestartsAtOneThenReadsTheMailbox) {
  FakeHost h;
  h.loopCollections = true;
  h.mailbox = {"/a.mpg"};
  std::string pending = "KILL";
  CommandTick(pending, h);
  // Unlike REDO, KILL goes on to the mailbox in the same tick. "slider" appears although the
  // option is off: the mailbox path calls it regardless, while the restart before it leaves it
  // out.
  EXPECT_EQ(h.calls, (Calls{"pump", "select 0", "preview 1", "PAUSEON", "PLAYON", "add /a.mpg", "totals",
                            "clearRM", "clearPreview", "slider", "preview 4"}));
  EXPECT_EQ(pending, "");
}

TEST(CommandTimer, KillWithLoopPreviewsPausesOnTheLastRowElsePlays) {
  // The playlist has 3 rows, so entry 3 is the last and pauses, while entry 1 has a successor and
  // plays.
  for (int current : {3, 1}) {
    FakeHost h;
    h.loopPreviews = true;
    h.current = current;
    std::string pending = "KILL";
    CommandTick(pending, h);
    EXPECT_EQ(h.calls, (Calls{"pump", current == 3 ? "pause" : "play"}));
    EXPECT_EQ(pending, "");
  }
}

TEST(CommandTimer, APendingKillNoLongerBlocksTheMailbox) {
  FakeHost h;
  h.mailbox = {"/b.mpg"};
  std::string pending = "KILL";
  CommandTick(pending, h);
  // With neither loop option on, KILL has nothing to carry out and stays pending, yet the mailbox
  // is still served.
  EXPECT_EQ(pending, "KILL");
  EXPECT_EQ(h.calls, (Calls{"pump", "add /b.mpg", "totals", "clearRM", "clearPreview", "slider", "preview 4"}));
}

// A command posted while the tick carries out the one it took (the clip after the previewed one
// ends while a box of its preview is up) stays pending for the next tick, whichever command ran.
TEST(CommandTimer, ACommandPostedWhileTheTickRunsItsOwnStaysForTheNextTick) {
  struct Case {
    const char* taken;
    bool loopCollections, loopPreviews;
    const char* posted;
  };
  // The four cases reach `during` by different ways: REDO and the collection loop through
  // PreviewMovie, the preview loop through PlayHotspot, as entry 2 of 3 is not the last.
  for (const Case& c : {Case{"REDO", false, false, "REDO"}, Case{"REDO", false, false, "KILL"},
                        Case{"KILL", true, false, "REDO"}, Case{"KILL", false, true, "KILL"}}) {
    SCOPED_TRACE(std::string(c.taken) + " then " + c.posted);
    FakeHost h;
    h.loopCollections = c.loopCollections;
    h.loopPreviews = c.loopPreviews;
    std::string pending = c.taken;
    // Overwrites the pending command in the middle of the tick. The tick must therefore clear it
    // before it acts; clearing it afterwards would wipe out the newly posted one.
    h.during = [&] { pending = c.posted; };
    CommandTick(pending, h);
    EXPECT_EQ(pending, c.posted);
    // Without this the second tick would post again and the command would never be seen to clear.
    h.during = nullptr;
    h.calls.clear();
    // Moved from 2 so that "preview 3" shows REDO reading the current entry when it runs, not when
    // it was posted.
    h.current = 3;
    CommandTick(pending, h);
    if (std::string(c.posted) == "REDO") {
      EXPECT_EQ(h.calls, (Calls{"pump", "preview 3", "PAUSEON", "PLAYON"}));
      EXPECT_EQ(pending, "");
    }
  }
}

TEST(CommandTimer, MailboxTextsAreTakenOnePerTickAndAnEmptyTextAddsNothing) {
  FakeHost h;
  h.mailbox = {"", "/one.mpg", "/two.mpg"};
  std::string pending;
  CommandTick(pending, h);
  EXPECT_TRUE(h.calls.empty());
  CommandTick(pending, h);
  CommandTick(pending, h);
  EXPECT_EQ(h.calls[0], "add /one.mpg");
  // One added file makes six calls, from "add" to "preview", so the second starts at index 6. Two
  // additions to 3 entries end in "preview 5".
  EXPECT_EQ(h.calls[6], "add /two.mpg");
  EXPECT_EQ(h.calls.back(), "preview 5");
  h.calls.clear();
  CommandTick(pending, h);
  EXPECT_TRUE(h.calls.empty());
  // Any other posted value is passed over.
  pending = "WHATEVER";
  CommandTick(pending, h);
  EXPECT_EQ(h.calls, (Calls{"pump"}));
}

}  // namespace
}  // namespace vyro::shell

TEST(PendingTruth, ReadingWaitsForTheCheckAndAnAssignmentOverridesIt) {
  std::promise<bool> answer;
  vyro::PendingTruth flag = false;
  flag.await(answer.get_future().share());
  EXPECT_FALSE(flag.settled());
  // The answer comes from another thread after a short delay, so that the read below most likely
  // has to wait for it. The unsettled check stands before the thread starts and so cannot race
  // with it.
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    answer.set_value(true);
  });
  EXPECT_TRUE(flag);  // waits for the answer
  // The thread uses `answer` by reference, and destroying a std::thread that was not joined ends
  // the program.
  later.join();
  EXPECT_TRUE(flag.settled());

  // Gets no answer while the flag is read, so if the assignment did not drop the check, the read
  // below would hang.
  std::promise<bool> never;
  flag.await(never.get_future().share());
  flag = false;  // set outright: the check no longer counts
  EXPECT_TRUE(flag.settled());
  EXPECT_FALSE(flag);

  int runs = 0;
  // Returns true on its first run only, so a second run would show both in the value and in the
  // count. Asking settled() must not start it.
  flag.await(std::async(std::launch::deferred, [&] { return ++runs == 1; }).share());
  EXPECT_FALSE(flag.settled());
  EXPECT_EQ(runs, 0);  // a put-off check runs when the value is first read, and once
  EXPECT_TRUE(flag);
  EXPECT_TRUE(flag);
  EXPECT_EQ(runs, 1);

  std::promise<bool> failing;
  failing.set_exception(std::make_exception_ptr(std::runtime_error("no library")));
  flag.await(failing.get_future().share());
  // A check that ends in an exception reads as false; the exception does not reach the reader.
  EXPECT_FALSE(flag);
}
