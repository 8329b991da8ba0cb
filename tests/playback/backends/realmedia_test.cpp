// The RealMedia preview of the main window, on the simulated players.
#include "playback/realmedia.h"

#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/playback_state.h"
#include "show/show_state.h"

#include <QListWidget>
#include <QTimer>

#include <future>
#include <gtest/gtest.h>

#include "support/main_window_fixture.h"

namespace vyro::playback {
namespace {

class RealMediaPreview : public test::StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    media::sim::Clip c;
    c.duration = 10;
    world_.addClip("/media/clip.rm", c);
    world_.addClip("/media/other.rm", c);
    world_.addClip("rtsp://example.com/live.rm", c);
    media::sim::Clip sound;
    sound.duration = 10;
    sound.frameRate = 0;
    sound.width = sound.height = 0;
    world_.addClip("/media/song.ra", sound);
    gRealPlayerAvailable = true;
    previousPass_ = SetRealMediaWaitPass([this] {
      ++passes_;
      if (advancePerPass_) world_.advance(advancePerPass_);
    });
  }
  void TearDown() override {
    SetRealMediaWaitPass(previousPass_);
    StartedWindowTest::TearDown();
  }

  // The collection becomes these entries (RealMedia ones where the name says "rm"), row 1 current.
  void Entries(std::initializer_list<std::pair<std::string, std::string>> entries) {
    gMovies.Clear();
    FrmFileOpen& w = MainForm();
    w.filList->clear();
    for (auto [path, name] : entries) {
      Movie m;
      m.Path(path);
      m.MovieName(name);
      m.IsTrueRM(name.find(".rm") != std::string::npos);
      gMovies.Add(std::move(m));
      w.filList->addItem(QString::fromStdString(name));
    }
    w.filList->setCurrentRow(0);
  }

  // The seeks the preview's player asked of its engine, in seconds.
  std::vector<QString> Seeks() {
    const int engine = static_cast<media::sim::SimEngine*>(MainForm().RealAudio1->engine())->number();
    std::vector<QString> out;
    for (const auto& c : world_.calls())
      if (c.engine == engine && c.op == "seek") out.push_back(c.arg);
    return out;
  }

  std::function<void()> previousPass_;
  int passes_ = 0;
  int advancePerPass_ = 40;
};

TEST_F(RealMediaPreview, ALocalClipStartsCleanlyFromZeroInTheControl) {
  Entries({{"/media/", "clip.rm"}});
  FrmFileOpen& w = MainForm();
  w.RMEndCount = 5;
  w.ShowRMFormat(1);
  realplayer::RealPlayer& p = *w.RealAudio1;
  EXPECT_EQ(p.RmSource(), "/media/clip.rm");
  EXPECT_EQ(passes_, 1);  // 40 ms of play moved the position
  EXPECT_EQ(Seeks(), std::vector<QString>{"0.000"});
  EXPECT_EQ(p.RmPosition(), 0);
  EXPECT_TRUE(p.RmPausable());  // playing
  EXPECT_FALSE(p.soundOff());
  EXPECT_EQ(p.playCount(), 32000);
  EXPECT_TRUE(p.RmViewFlag());
  EXPECT_EQ(w.RMEndCount, 0);
  EXPECT_TRUE(p.isVisibleTo(&w));
  std::vector<int> calls;
  for (const auto& c : p.displayCalls()) calls.push_back(c.first);
  calls.resize(3);  // the layout's own follow
  EXPECT_EQ(calls, (std::vector<int>{275, 299, 289}));
  EXPECT_EQ(shell::Left(w.Med_Preview), 20000);
  EXPECT_FALSE(w.Med_Preview->isVisibleTo(&w));
  EXPECT_EQ(w.Med_Preview->ClipSource(), "");
  EXPECT_FALSE(gAudioDisplayOn);
  EXPECT_TRUE(gAnimsStopped);
  EXPECT_FALSE(w.Lbl_StreamInfo->isVisibleTo(&w));
  EXPECT_EQ(Count("MsgBox"), 0);
}

// Sound-only RealMedia: the animation switch is set up from the automatic-animation setting, and
// its click handler runs once.
TEST_F(RealMediaPreview, ASoundOnlyEntrySetsUpTheAnimationSwitch) {
  struct Case {
    bool autoAnim, mini;
    const char* caption;
    bool shown, timer, display, positionShown;
  };
  const Case cases[] = {
      {true, false, "Anim OFF", true, true, true, false},
      // "Anim ON" and the click: the switch turns the animations off, and says so.
      {false, false, "Anim OFF", true, false, false, true},
      {true, true, "Anim OFF", false, true, true, false},
  };
  FrmFileOpen& w = MainForm();
  int clicks = 0;
  QObject::connect(w.Label2, &Label::Click, [&] { ++clicks; });
  for (const Case& c : cases) {
    Entries({{"/media/", "song.ra"}});
    gMovies.Item(1).IsTrueRM(true);
    gSettings.CDAutoAnim(c.autoAnim);
    gMiniMode = c.mini;
    w.Timer4.stop();
    w.Lbl_Pos->hide();
    clicks = 0;
    w.ShowRMFormat(1);
    EXPECT_EQ(w.Label2->text(), c.caption) << c.autoAnim << c.mini;
    EXPECT_EQ(w.Label2->isVisibleTo(&w), c.shown) << c.autoAnim << c.mini;
    EXPECT_EQ(w.Timer4.isActive(), c.timer) << c.autoAnim << c.mini;
    EXPECT_EQ(gAudioDisplayOn, c.display) << c.autoAnim << c.mini;
    EXPECT_EQ(gAnimsStopped, !c.autoAnim) << c.autoAnim << c.mini;
    if (c.positionShown) {
      EXPECT_TRUE(w.Lbl_Pos->isVisibleTo(&w));  // (the layout may show it in the other cases too)
    }
    EXPECT_EQ(clicks, 1);
  }
  gMiniMode = false;
}

// A clip that never starts: the first wait ends after 1000 passes, the second at once, and the
// clip is still paused, moved to 0, played and unmuted.
TEST_F(RealMediaPreview, AClipThatNeverStartsEndsTheWaitAfter1000Passes) {
  Entries({{"/media/", "clip.rm"}});
  advancePerPass_ = 0;
  MainForm().ShowRMFormat(1);
  realplayer::RealPlayer& p = *MainForm().RealAudio1;
  EXPECT_EQ(passes_, 1000);
  EXPECT_EQ(Seeks(), std::vector<QString>{"0.000"});
  EXPECT_TRUE(p.RmPausable());
  EXPECT_FALSE(p.soundOff());
  EXPECT_EQ(p.playCount(), 32000);
}

// A clip that is not there: one message that says so, and no wait for it to play.
TEST_F(RealMediaPreview, AMissingClipIsOneMessageAndNoWait) {
  Entries({{"/media/", "gone.rm"}});
  MainForm().ShowRMFormat(1);
  ASSERT_EQ(Count("MsgBox"), 1);
  EXPECT_NE(dlg_->calls[0].prompt.find("gone.rm"), std::string::npos) << dlg_->calls[0].prompt;
  EXPECT_EQ(passes_, 0);
  EXPECT_TRUE(MainForm().RealAudio1->RmSource().isEmpty());
  EXPECT_EQ(gMovies.Count(), 1);
}

TEST_F(RealMediaPreview, AStreamIsLoadedAndPlayedWithoutTheRestart) {
  Entries({{"", "rtsp://example.com/live.rm"}});
  MainForm().ShowRMFormat(1);
  realplayer::RealPlayer& p = *MainForm().RealAudio1;
  EXPECT_EQ(p.RmSource(), "rtsp://example.com/live.rm");
  EXPECT_EQ(passes_, 0);
  EXPECT_TRUE(Seeks().empty());
  EXPECT_FALSE(p.playCount().has_value());
  EXPECT_TRUE(MainForm().Lbl_StreamInfo->isVisibleTo(&MainForm()));
}

// The four steps and their caps, on a clip of 10 s.
TEST_F(RealMediaPreview, TheFourStepsAndTheirCaps) {
  struct Case {
    const char* step;
    int from;        // ms
    const char* to;  // the seek asked, in seconds
  };
  const Case cases[] = {
      {"Adv5", 1000, "6.000"}, {"Adv5", 8000, "10.000"},  // 2 s before the end: the end itself
      {"Adv1", 1000, "2.000"}, {"Adv1", 9500, "10.000"},  {"Rew5", 8000, "3.000"},
      {"Rew5", 3000, "0.000"}, {"Rew1", 4000, "3.000"},   {"Rew1", 500, "0.000"},
  };
  Entries({{"/media/", "clip.rm"}});
  FrmFileOpen& w = MainForm();
  w.ShowRMFormat(1);
  for (const Case& c : cases) {
    w.RealAudio1->RmSeek(c.from);
    w.RealAudio1->RmPlay();
    world_.clearCalls();
    const std::string s = c.step;
    if (s == "Adv5") w.RMAdv5secs();
    if (s == "Adv1") w.RMAdv1sec();
    if (s == "Rew5") w.RMRew5Secs();
    if (s == "Rew1") w.RmRew1Sec();
    EXPECT_EQ(Seeks(), std::vector<QString>{c.to}) << c.step << " from " << c.from;
  }
}

// The transport's step commands on a RealMedia entry run these steps, caps included.
TEST_F(RealMediaPreview, TheTransportsStepsRunTheRealMediaSteps) {
  struct Case {
    void (FrmFileOpen::*member)();
    const char* name;
    int from;        // ms
    const char* to;  // the seek asked, in seconds
  };
  const Case cases[] = {
      {&FrmFileOpen::Adv5, "Adv5", 8000, "10.000"}, {&FrmFileOpen::Adv1, "Adv1", 9500, "10.000"},
      {&FrmFileOpen::Adv1, "Adv1", 1000, "2.000"},  {&FrmFileOpen::Rew5, "Rew5", 8000, "3.000"},
      {&FrmFileOpen::Rew1, "Rew1", 500, "0.000"},
  };
  Entries({{"/media/", "clip.rm"}});
  FrmFileOpen& w = MainForm();
  w.ShowRMFormat(1);
  for (const Case& c : cases) {
    w.RealAudio1->RmSeek(c.from);
    w.RealAudio1->RmPlay();
    world_.clearCalls();
    (w.*c.member)();
    EXPECT_EQ(Seeks(), std::vector<QString>{c.to}) << c.name << " from " << c.from;
  }
}

// Without a clip the length reads 0: the forward steps do nothing, the rewinds still move.
TEST_F(RealMediaPreview, ForwardStepsNeedALength) {
  FrmFileOpen& w = MainForm();
  w.RMAdv5secs();
  w.RMAdv1sec();
  EXPECT_TRUE(world_.calls().empty() || Seeks().empty());
  EXPECT_NO_THROW(w.RMRew5Secs());
  EXPECT_NO_THROW(w.RmRew1Sec());
}

// The probe said RealMedia cannot play: the box, and the entry leaves the collection; with the
// last entry the clip details are hidden.
TEST_F(RealMediaPreview, WithoutRealMediaTheBoxAndTheEntryRemoved) {
  Entries({{"/media/", "clip.rm"}, {test::mediaDir().string() + "/", "clip.mpg"}});
  gRealPlayerAvailable = false;
  FrmFileOpen& w = MainForm();
  w.ShowRMFormat(1);
  ASSERT_EQ(dlg_->calls.size(), 1u);
  EXPECT_EQ(dlg_->calls[0].prompt,
            "RealMedia Is not installed on this system.\r\nPlease install RealPlayer V8 or better to play this "
            "type of movie.");
  EXPECT_EQ(dlg_->calls[0].title, "RealPlayer not installed");
  EXPECT_EQ(dlg_->calls[0].style, dialogs::Information);
  ASSERT_EQ(gMovies.Count(), 1);
  EXPECT_EQ(gMovies.Item(1).MovieName(), "clip.mpg");
  EXPECT_EQ(w.filList->count(), 1);
  EXPECT_TRUE(w.Lbl_Zoom->isVisibleTo(&w));

  Entries({{"/media/", "clip.rm"}});
  w.ShowRMFormat(1);
  EXPECT_EQ(Count("MsgBox"), 2);
  EXPECT_EQ(gMovies.Count(), 0);
  EXPECT_FALSE(w.Lbl_Zoom->isVisibleTo(&w));
  EXPECT_TRUE(w.RealAudio1->RmSource().isEmpty());
}

TEST_F(RealMediaPreview, WithoutRealMediaAndStayOnTopTheBoxIsNotUnderTheWindow) {
  Entries({{"/media/", "clip.rm"}, {"/media/", "clip.mpg"}});
  MainForm().SetChecked(menus::mnu_StayOnTop, true);
  MainForm().OnTop(-1);
  bool topDuringBox = true;
  gRealPlayerAvailable = false;
  struct Boxes : dialogs::SimulatedBackend {
    std::function<void()> during;
    dialogs::Answer messageBox(const std::string& p, int32_t s, const std::string& t) override {
      during();
      return SimulatedBackend::messageBox(p, s, t);
    }
  };
  auto boxes = std::make_unique<Boxes>();
  boxes->during = [&] { topDuringBox = RemoteControl().OnTop(); };
  auto previous = dialogs::exchange(std::move(boxes));
  MainForm().ShowRMFormat(1);
  dialogs::exchange(std::move(previous));
  EXPECT_FALSE(topDuringBox);
  EXPECT_TRUE(RemoteControl().OnTop());
  EXPECT_EQ(gMovies.Count(), 1);
}

// A probe that has not answered, or failed: the box, and the entry stays.
TEST_F(RealMediaPreview, AProbeWithoutAnAnswerGivesTheBoxAndKeepsTheEntry) {
  Entries({{"/media/", "clip.rm"}});
  std::promise<bool> never;
  gRealPlayerAvailable.await(never.get_future().share());
  const int previous = SetRealMediaProbeWaitMs(0);
  MainForm().ShowRMFormat(1);
  SetRealMediaProbeWaitMs(previous);
  EXPECT_EQ(Count("MsgBox"), 1);
  EXPECT_EQ(gMovies.Count(), 1);

  std::promise<bool> failing;
  failing.set_exception(std::make_exception_ptr(std::runtime_error("no engine")));
  gRealPlayerAvailable.await(failing.get_future().share());
  MainForm().ShowRMFormat(1);
  EXPECT_EQ(Count("MsgBox"), 2);
  EXPECT_EQ(gMovies.Count(), 1);
  gRealPlayerAvailable = false;
}

// The preview waits for the probe's answer with events running; the emptying never waits.
TEST_F(RealMediaPreview, ThePreviewWaitsForTheProbeAndTheEmptyingNever) {
  Entries({{"/media/", "clip.rm"}});
  std::promise<bool> answer;
  gRealPlayerAvailable.await(answer.get_future().share());
  MainForm().ClearRM();
  EXPECT_TRUE(gRealPlayerAvailable.running());  // not read, not waited for
  QTimer::singleShot(0, [&] { answer.set_value(true); });
  MainForm().ShowRMFormat(1);
  EXPECT_EQ(MainForm().RealAudio1->RmSource(), "/media/clip.rm");
  EXPECT_EQ(Count("MsgBox"), 0);
}

TEST_F(RealMediaPreview, ClearingEmptiesStopsAndParksTheControl) {
  Entries({{"/media/", "clip.rm"}});
  FrmFileOpen& w = MainForm();
  w.ShowRMFormat(1);
  w.RealAudio1->RmRepeat(true);
  w.ClearRM();
  EXPECT_TRUE(w.RealAudio1->RmSource().isEmpty());
  EXPECT_FALSE(w.RealAudio1->repeat());
  EXPECT_EQ(shell::Left(w.RealAudio1), 20000);
  EXPECT_FALSE(w.RealAudio1->isVisibleTo(&w));
  // Safe at any time, again.
  EXPECT_NO_THROW(w.ClearRM());
}

}  // namespace
}  // namespace vyro::playback
