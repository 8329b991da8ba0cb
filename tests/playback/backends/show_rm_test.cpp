// The show's RealMedia window on the simulated players.
#include "playback/show_rm.h"

#include "base/twips.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/playback_state.h"
#include "remote/remote_state.h"
#include "show/show_state.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include "support/main_window_fixture.h"

namespace vyro {
namespace {

class ShowRM : public test::StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    media::sim::Clip c;
    c.duration = 10;
    c.width = 320;
    c.height = 240;
    world_.addClip("/media/show.rm", c);
    gMovies.Clear();
    Movie m;
    m.Path("/media/");
    m.MovieName("show.rm");
    m.IsTrueRM(true);
    gMovies.Add(std::move(m));
    screen_ = QGuiApplication::primaryScreen()->geometry();
  }
  void TearDown() override {
    UnloadShowRMWindow();
    StartedWindowTest::TearDown();
  }
  Movie& entry() { return gMovies.Item(1); }
  realplayer::RealPlayer& player() { return *ShowRMWindow().RealAudio1; }
  std::vector<int> displayCalls() {
    std::vector<int> out;
    for (const auto& c : player().displayCalls()) out.push_back(c.first);
    return out;
  }

  QRect screen_;
};

TEST_F(ShowRM, TheWindowIsFramelessBlackAndCoversTheScreen) {
  ShowRMWindow().ShowRMFile(1);
  FrmShowRM& w = ShowRMWindow();
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w.isWindow());
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(w.geometry(), screen_);
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_TRUE(gRealShowActive);
  EXPECT_FALSE(gAudioDisplayOn);
  EXPECT_EQ(player().RmSource(), "/media/show.rm");
  EXPECT_TRUE(player().RmPausable());  // playing
  EXPECT_EQ(MainForm().Med_Preview->ClipSource(), "");
}

// The three sizings: the whole screen, the clip's natural size centred, a square of Playsize
// twips centred.
TEST_F(ShowRM, ThreeSizings) {
  // Full screen, whatever Playsize holds.
  entry().PlayFullScreen(true);
  entry().Playsize(3000);
  ShowRMWindow().ShowRMFile(1);
  EXPECT_EQ(player().geometry(), QRect(QPoint(0, 0), screen_.size()));
  EXPECT_TRUE(player().RmViewFlag());
  EXPECT_EQ(displayCalls(), (std::vector<int>{275, 307}));
  UnloadShowRMWindow();

  // Natural size: 320 x 240 pixels, centred; Playsize 0 is stored again and marks the entry.
  entry().PlayFullScreen(false);
  entry().Playsize(0);
  entry().IsDirty(false);
  ShowRMWindow().ShowRMFile(1);
  EXPECT_EQ(player().size(), QSize(320, 240));
  EXPECT_EQ(player().geometry().center(), QRect(QPoint(0, 0), screen_.size()).center());
  EXPECT_EQ(displayCalls(), (std::vector<int>{275, 297, 289, 277, 307}));
  EXPECT_TRUE(entry().IsDirty());
  EXPECT_EQ(entry().Playsize(), 0);
  UnloadShowRMWindow();

  // Playsize 3000: a 3000 x 3000 twips square (200 x 200 pixels), centred.
  entry().Playsize(3000);
  ShowRMWindow().ShowRMFile(1);
  EXPECT_EQ(player().size(), QSize(TwipsToPixelsX(3000), TwipsToPixelsY(3000)));
  EXPECT_EQ(shell::Left(&player()), PixelsToTwipsX(screen_.width()) / 2 - 1500);
  EXPECT_EQ(shell::Top(&player()), PixelsToTwipsY(screen_.height()) / 2 - 1500);
  EXPECT_EQ(displayCalls(), (std::vector<int>{275, 277, 307}));
}

// The end is reported once the player has run past its length, never while the remote
// control's repeat is on.
TEST_F(ShowRM, TheEndIsReportedOnceAndNotWhileTheRemoteRepeats) {
  ShowRMWindow().ShowRMFile(1);
  ShowRMWindow().RMOnClosed();  // within the clip: nothing
  EXPECT_FALSE(gShowClipDone);
  EXPECT_TRUE(gRealShowActive);

  gRemoteRepeat = true;
  world_.advance(10500);  // the player's end event arrives
  EXPECT_FALSE(gShowClipDone);
  EXPECT_TRUE(gRealShowActive);
  EXPECT_EQ(player().RmSource(), "/media/show.rm");

  gRemoteRepeat = false;
  player().RmPlay();
  player().RmRepeatMode(true);
  world_.advance(10500);
  EXPECT_TRUE(gShowClipDone);
  EXPECT_FALSE(gRealShowActive);
  EXPECT_EQ(player().RmSource(), "");
  EXPECT_FALSE(player().repeatMode());
}

// Steps leave the clip paused at the new place; 5 s forward in the last 5 s stops 1 s before
// the end, 1 s forward there lands on the end.
TEST_F(ShowRM, StepsAndTheFiveSecondRuleAtTheEnd) {
  struct Case {
    const char* step;
    int from;        // ms
    const char* to;  // the seek asked of the engine, in seconds
  };
  const Case cases[] = {
      {"Adv5", 1000, "6.000"}, {"Adv5", 6000, "9.000"}, {"Adv5", 9500, "9.000"}, {"Adv1", 9500, "10.000"},
      {"Adv1", 2000, "3.000"}, {"Rew5", 3000, "0.000"}, {"Rew5", 8000, "3.000"}, {"Rew1", 500, "0.000"},
  };
  const int engine = static_cast<media::sim::SimEngine*>(player().engine())->number();
  auto seeks = [&] {
    std::vector<QString> out;
    for (const auto& c : world_.calls())
      if (c.engine == engine && c.op == "seek") out.push_back(c.arg);
    return out;
  };
  ShowRMWindow().ShowRMFile(1);
  FrmShowRM& w = ShowRMWindow();
  for (const Case& c : cases) {
    player().RmSeek(c.from);
    player().RmPlay();
    world_.clearCalls();
    const std::string s = c.step;
    if (s == "Adv5") w.AdvRMsh5();
    if (s == "Adv1") w.AdvRMSh1();
    if (s == "Rew5") w.RewRMsh5();
    if (s == "Rew1") w.RewRMsh1();
    EXPECT_EQ(seeks(), std::vector<QString>{c.to}) << c.step << " from " << c.from;
    EXPECT_FALSE(player().RmPausable()) << c.step << " from " << c.from;  // paused
  }
}

TEST_F(ShowRM, AClickOnThePicturePausesAndShowsTheRemote) {
  ShowRMWindow().ShowRMFile(1);
  ShowRMWindow().RealAudio1_ClickedPicture();
  EXPECT_FALSE(player().RmPausable());
  EXPECT_TRUE(RemoteControl().Visible());
}

TEST_F(ShowRM, UnloadingStopsAndEmptiesThePlayer) {
  ShowRMWindow().ShowRMFile(1);
  EXPECT_TRUE(ShowRMWindowLoaded());
  UnloadShowRMWindow();
  EXPECT_FALSE(ShowRMWindowLoaded());
  EXPECT_TRUE(world_.called("close"));
}

}  // namespace
}  // namespace vyro
