// The animation timer's tick and the animation switch, on a recording main window.
#include "show/animation_controls.h"

#include "base/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vyro::show {
namespace {

// Runs AnimationTick and AnimationToggle against a fake host that keeps the window's state in
// plain fields, so no window or player is needed. A test sets the host's fields and the Rig's
// flags, makes its calls, then reads the same fields back. The calls log takes entries from
// EndAnim, PumpEvents and ShowNextClip alone; comparing it checks the order of those three, while
// the other effects show in the fields.
class FakeControls : public AnimationControlsHost {
 public:
  // Leaves the Rig's flags alone, so a flag that changes in a test was changed by the code under
  // test.
  void EndAnim() override {
    calls.push_back("EndAnim");
    caption = "Anim OFF";
    italic = false;
    timer = false;
  }
  std::string ToggleCaption() override { return caption; }
  void SetToggle(const std::string& c, bool i) override {
    caption = c;
    italic = i;
  }
  void SetToggleCaption(const std::string& c) override { caption = c; }
  void ShowToggle(bool shown) override { toggleShown = shown; }
  bool PlayerMuted() override { return muted; }
  void MutePlayer() override { muted = true; }
  double PlayerPosition() override {
    if (positionFails) throw Error(err::InvalidCall, "no position");
    return position;
  }
  Variant ClipPlayTime(int index) override {
    // Clip numbers start at 1. With two clips, a current index of 9 throws here, which is how one
    // timer case gets a clip without a play time.
    if (index < 1 || index > clips) throw Error(err::SubscriptOutOfRange, "no clip");
    return Variant::Long(2);
  }
  void PlayerFrameMode() override { frameMode = true; }
  void ParkAndEmptyPlayer() override { parked = true; }
  void PumpEvents() override { calls.push_back("Pump"); }
  void ShowNextClip() override { calls.push_back("ShowMovie"); }
  void Timer4(bool on) override { timer = on; }
  int EntryCount() override { return entries; }
  int ClipCount() override { return clips; }
  std::string CurrentKind() override { return kind; }
  void SetCDAutoAnim(bool on) override { cdAutoAnim = on; }
  bool MiniMode() override { return mini; }
  bool MinimalDetails() override { return minimal; }
  void HideEntryDetails() override { detailsHidden = true; }
  void NoAnimationsBox() override { ++boxes; }

  std::vector<std::string> calls;
  std::string caption = "Anim OFF", kind = "MP3";
  bool italic = false, toggleShown = false, muted = false, positionFails = false, frameMode = false;
  bool parked = false, timer = false, cdAutoAnim = false, mini = false, minimal = false, detailsHidden = false;
  double position = 0;
  int entries = 1, clips = 2, boxes = 0;
};

// The tests read the outcome from the plain members, which flags refers to. Those members must
// stay declared before flags, and a copied Rig would still have its flags on the original's
// members.
struct Rig {
  bool stopped = false, playing = false, display = false, warn = false;
  int16_t cur = 1;
  AnimationFlags flags{stopped, playing, display, warn, cur};
  FakeControls h;
};

TEST(AnimationTimer, AClipEndsAtTheFirstPositionPastItsPlayTimeAndTheNextStartsInTheSameTick) {
  struct Case {
    double position;
    bool positionFails;
    int16_t clip;
    bool stillPlaying;
    bool presenterCalled;
  };
  // The play time is 2 for each valid clip: position 2 is not past it and plays on, 3 ends the
  // clip. A position of -1 ends it too, but the next clip does not start in that tick. A position
  // or play time that cannot be read counts as an ended clip.
  for (const Case& c : {Case{2, false, 1, true, false}, Case{3, false, 1, false, true}, Case{-1, false, 1, false, false},
                        Case{0, true, 1, false, true}, Case{1, false, 9, false, true}}) {
    Rig r;
    r.playing = true;
    r.display = true;
    r.cur = c.clip;
    r.h.position = c.position;
    r.h.positionFails = c.positionFails;
    AnimationTick(r.flags, r.h);
    EXPECT_EQ(r.playing, c.stillPlaying) << c.position;
    // Compares the whole log with the pair, so a false expectation says only that the log differs
    // from it, not that it is empty.
    EXPECT_EQ(r.h.calls == std::vector<std::string>({"Pump", "ShowMovie"}), c.presenterCalled) << c.position;
    EXPECT_TRUE(r.h.muted);  // a clip playing unmuted is muted
  }
}

TEST(AnimationTimer, StoppedAnimationsEndButTheTickGoesOn) {
  Rig r;
  r.stopped = true;
  r.display = true;
  r.h.caption = "Anim OFF";
  AnimationTick(r.flags, r.h);
  EXPECT_EQ(r.h.calls, (std::vector<std::string>{"EndAnim", "Pump", "ShowMovie"}));
  // EndAnim wrote "Anim OFF" earlier in this tick, so the tick must set its caption after the
  // stop.
  EXPECT_EQ(r.h.caption, "Anim ON");
  Rig idle;
  AnimationTick(idle.flags, idle.h);
  EXPECT_TRUE(idle.h.calls.empty());  // not in audio display: no clip is started
}

TEST(AnimationSwitch, EmptyCollectionParksThePlayerAndChangesNothingElse) {
  Rig r;
  r.h.entries = 0;
  r.h.timer = true;
  r.h.caption = "Anim ON";
  AnimationToggle(r.flags, r.h);
  EXPECT_FALSE(r.h.timer);
  EXPECT_TRUE(r.h.parked);
  // Still "Anim ON" although EndAnim would have written "Anim OFF": the empty collection is
  // handled before the normal switch-off.
  EXPECT_EQ(r.h.caption, "Anim ON");
  EXPECT_FALSE(r.h.cdAutoAnim);
}

TEST(AnimationSwitch, OnAndOff) {
  Rig r;
  r.h.caption = "Anim OFF";
  AnimationToggle(r.flags, r.h);
  EXPECT_EQ(r.h.caption, "Anim OFF");
  EXPECT_TRUE(r.h.italic);
  EXPECT_TRUE(r.h.cdAutoAnim);
  EXPECT_TRUE(r.h.timer);
  EXPECT_TRUE(r.display);
  EXPECT_TRUE(r.h.frameMode);
  EXPECT_TRUE(r.h.toggleShown);
  // The caption decides which way the switch goes, and switching on leaves it at "Anim OFF". A
  // tick would turn it; here the test does so by hand to reach the switch-off.
  r.h.caption = "Anim ON";
  AnimationToggle(r.flags, r.h);
  EXPECT_FALSE(r.h.cdAutoAnim);
  EXPECT_EQ(r.h.calls, (std::vector<std::string>{"EndAnim"}));
}

TEST(AnimationSwitch, WarnsOnceAboutAnEmptyClipList) {
  Rig r;
  r.warn = true;
  r.h.clips = 0;
  AnimationToggle(r.flags, r.h);
  EXPECT_EQ(r.h.boxes, 1);
  EXPECT_FALSE(r.warn);
  EXPECT_TRUE(r.h.timer);  // switched on all the same
  r.h.caption = "Anim OFF";
  AnimationToggle(r.flags, r.h);
  EXPECT_EQ(r.h.boxes, 1);
  // The warning is used up by the first switch-on even when there are clips and no box appears.
  Rig withClips;
  withClips.warn = true;
  AnimationToggle(withClips.flags, withClips.h);
  EXPECT_EQ(withClips.h.boxes, 0);
  EXPECT_FALSE(withClips.warn);
}

TEST(AnimationSwitch, OnlyAudioEntriesSwitchOn) {
  for (const char* kind : {"MP3", "WAV", "MID", "CDA", "RA", "AVI", "MPG", ""}) {
    Rig r;
    r.h.kind = kind;
    // Starts as shown, so that a kind that is not audio has to hide the toggle actively.
    r.h.toggleShown = true;
    AnimationToggle(r.flags, r.h);
    const bool audio = IsAnimationKind(kind);
    EXPECT_EQ(r.h.timer, audio) << kind;
    EXPECT_EQ(r.h.toggleShown, audio) << kind;
  }
}

// Mini mode wins over minimal details: with both set the details are not hidden, with minimal
// details alone they are.
TEST(AnimationSwitch, MiniModeLeavesTheToggleHiddenAndTheDetailsAlone) {
  Rig r;
  r.h.mini = true;
  r.h.minimal = true;
  AnimationToggle(r.flags, r.h);
  EXPECT_FALSE(r.h.toggleShown);
  EXPECT_FALSE(r.h.detailsHidden);
  EXPECT_TRUE(r.h.timer);
  Rig m;
  m.h.minimal = true;
  AnimationToggle(m.flags, m.h);
  EXPECT_TRUE(m.h.detailsHidden);
}

}  // namespace
}  // namespace vyro::show
