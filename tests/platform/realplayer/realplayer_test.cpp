// The RealPlayer widget: on libmpv with the generated RealMedia clip, and on the simulation.
#include "platform/realplayer/realplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/mediaplayer/simulation.h"

#include "media_test_util.h"
#include "support/test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using vyro::realplayer::RealPlayer;
using vyro::test::deliverPosted;
using vyro::test::waitFor;
namespace sim = vyro::media::sim;

namespace {

QString media(const char* name) {
  return QString::fromStdString(vyro::test::mediaFile(name).string());
}

class RealRealPlayer : public ::testing::Test {
 protected:
  // SetUp runs before each test body, so the null output is chosen before a test creates its
  // player, and the clips play without a sound device.
  void SetUp() override { vyro::media::mpvSettings().audioOutput = QStringLiteral("null"); }
};

TEST_F(RealRealPlayer, ProbeFindsRealMediaSupport) {
  ASSERT_TRUE(RealPlayer::available());
  RealPlayer p;
  // When the probe succeeds, 235 answers a value that converts to true. Without a reader it
  // answers an invalid QVariant, as ProbeFailsWithoutARealMediaReader checks.
  EXPECT_TRUE(p.dispatchCall(235, {true}).toBool());
  EXPECT_FALSE(p.dispatchCall(329).toString().isEmpty());
}

TEST_F(RealRealPlayer, LoadsTheClipAndRestartsItCleanlyFromZero) {
  RealPlayer p;
  p.setRmSource(media("clip.rm"));
  EXPECT_EQ(p.RmSource(), media("clip.rm"));
  // The control counts in milliseconds: a clip of about two seconds reads as 2000, give or take
  // 50.
  EXPECT_NEAR(p.RmLength(), 2000, 50);
  EXPECT_EQ(p.RmNaturalWidth(), 320);
  EXPECT_EQ(p.RmNaturalHeight(), 240);
  EXPECT_EQ(p.RmPosition(), 0);
  EXPECT_TRUE(p.RmPlayable());
  EXPECT_FALSE(p.RmPausable());
  EXPECT_FALSE(p.RmStoppable());
  // The preview's clean start: play until the position moves, pause, seek to 0.
  p.RmPlay();
  // Checked with no wait in between: the state queries must follow RmPlay at once, before the
  // position has moved.
  EXPECT_TRUE(p.RmPausable());
  EXPECT_TRUE(p.RmStoppable());
  // The position has to leave 0 first, or the zero expected after the seek would prove nothing.
  ASSERT_TRUE(waitFor([&] { return p.RmPosition() > 0; }));
  p.RmPause();
  EXPECT_TRUE(p.RmPlayable());
  p.RmSeek(0);
  EXPECT_EQ(p.RmPosition(), 0);  // at once, with no event run
  ASSERT_TRUE(p.waitUntilSettled(10000));
  EXPECT_EQ(p.RmPosition(), 0);
  // RmPosition already answered 0 before the seek had settled, so the engine's own position is
  // what shows that the seek was carried out.
  EXPECT_NEAR(p.engine()->position(), 0.0, 1e-6);
  p.RmSeek(1000);
  ASSERT_TRUE(p.waitUntilSettled(10000));
  // The engine counts in seconds, so RmSeek(1000) must land within 0.041 of 1.0.
  EXPECT_NEAR(p.engine()->position(), 1.0, 0.041);
}

TEST_F(RealRealPlayer, EndOfClipReportsPastTheLengthThenZero) {
  RealPlayer p;
  p.setRmSource(media("clip.rm"));
  std::vector<std::pair<int, int32_t>> seen;  // event, position when it arrived
  // The position is read inside each handler because it changes between the two signals: past the
  // length at ClipFinished, back to 0 at ClipRewound. 26 and 11 merely label which signal came.
  QObject::connect(&p, &RealPlayer::ClipFinished, [&] { seen.emplace_back(26, p.RmPosition()); });
  QObject::connect(&p, &RealPlayer::ClipRewound, [&] { seen.emplace_back(11, p.RmPosition()); });
  p.RmPlay();
  ASSERT_TRUE(waitFor([&] { return seen.size() >= 2; }, 30000));
  // The wait ends as soon as two events are in. Delivering what is still posted lets a surplus
  // third one show up in the size check.
  deliverPosted();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, 26);
  EXPECT_GT(seen[0].second, p.RmLength());
  EXPECT_EQ(seen[1].first, 11);
  EXPECT_EQ(seen[1].second, 0);
  EXPECT_TRUE(p.RmPlayable());
}

TEST_F(RealRealPlayer, MissingFileLeavesTheControlEmpty) {
  vyro::test::TempDir dir;
  RealPlayer p;
  p.setRmSource(QString::fromStdString((dir / "gone.rm").string()));
  // A source that fails to open is not kept: the property reads back empty, and the reason is
  // found in errorText.
  EXPECT_EQ(p.RmSource(), QString());
  EXPECT_EQ(p.RmLength(), 0);
  EXPECT_FALSE(p.RmPlayable());
  EXPECT_TRUE(p.errorText().contains(QLatin1String("does not exist")));
}

// Runs the control against a simulated world whose clock the tests move with advance(). Members
// are built in declaration order and destroyed in reverse, so the world exists before the player
// and outlives it; kClip is ready when the constructor body registers the clip.
class SimRealPlayer : public ::testing::Test {
 protected:
  SimRealPlayer() {
    sim::Clip c;
    // In seconds, while the control reports milliseconds: this clip's length reads as 3000.
    c.duration = 3;
    world.addClip(kClip, c);
  }
  const QString kClip = QStringLiteral("/media/show.rm");
  sim::World world;
  RealPlayer player;
};

TEST_F(SimRealPlayer, ShowWindowHandlerEmptyingTheSourceStopsTheSecondEvent) {
  player.setRmSource(kClip);
  std::vector<int> events;
  QObject::connect(&player, &RealPlayer::ClipFinished, [&] {
    events.push_back(26);
    if (player.RmPosition() > player.RmLength()) {  // what the show window checks
      player.RmStop();
      player.setRmSource(QString());
    }
  });
  QObject::connect(&player, &RealPlayer::ClipRewound, [&] { events.push_back(11); });
  player.RmPlay();
  // The clip ends at 3000, so 4000 leaves ample time for a ClipRewound to follow if emptying the
  // source did not prevent it.
  world.advance(4000);
  EXPECT_EQ(events, std::vector<int>{26});
  EXPECT_EQ(player.RmSource(), QString());
}

TEST_F(SimRealPlayer, RepeatLoopsUntilThePlayCountAndStopOrPauseNeverEnd) {
  player.setRmSource(kClip);
  int ends = 0;
  QObject::connect(&player, &RealPlayer::ClipRewound, [&] { ++ends; });
  player.RmRepeat(true);
  player.RmRepeatMode(true);
  player.RmPlay();
  world.advance(20000);
  // 20000 ms is more than six runs of the 3000 ms clip, yet looping back raises no ClipRewound.
  EXPECT_EQ(ends, 0);  // no count: without end
  player.RmStop();
  EXPECT_EQ(player.RmPosition(), 0);
  player.RmPlayCount(2);
  player.RmPlay();
  // Two plays of 3000 ms end at 6000: 5990 stops just short of that, and the next 20 pass it,
  // giving one ClipRewound for the whole series rather than one per play.
  world.advance(5990);
  EXPECT_EQ(ends, 0) << player.RmPosition();
  world.advance(20);
  EXPECT_EQ(ends, 1) << player.RmPosition() << " " << world.count("seek");
  player.RmRepeat(false);
  player.RmPlay();
  world.advance(1000);
  player.RmPause();
  // Only 2000 ms of the clip are left at the pause, so either 5000 ms wait would reach the end if
  // pausing or stopping left it running.
  world.advance(5000);
  player.RmStop();
  world.advance(5000);
  EXPECT_EQ(ends, 1);
}

TEST_F(SimRealPlayer, PlayPauseToggleAndStateQueries) {
  EXPECT_FALSE(player.RmTogglable());
  player.dispatchSet(102, kClip);
  EXPECT_EQ(player.dispatchGet(261).toInt(), 3000);
  EXPECT_TRUE(player.dispatchGet(205).toBool());
  player.dispatchCall(201);
  EXPECT_TRUE(player.dispatchGet(268).toBool());
  world.advance(1500);
  EXPECT_EQ(player.dispatchGet(259).toInt(), 1500);
  // The same call number toggles: the first 201 started playback, this one pauses it.
  player.dispatchCall(201);
  EXPECT_TRUE(player.dispatchGet(267).toBool());
  player.dispatchCall(229, {true});
  EXPECT_TRUE(world.called("mute", "on"));
}

TEST_F(SimRealPlayer, DisplayCallsAreRecordedInOrder) {
  player.dispatchCall(275, {true});
  player.dispatchCall(289);
  player.dispatchCall(277, {false});
  // Setting 106 goes to RmViewFlag and adds no record, so the list stays at three entries.
  player.dispatchSet(106, true);
  ASSERT_EQ(player.displayCalls().size(), 3u);
  EXPECT_EQ(player.displayCalls()[0], std::make_pair(275, QVariant(true)));
  EXPECT_EQ(player.displayCalls()[1].first, 289);
  // A call made without an argument is recorded with an invalid QVariant.
  EXPECT_FALSE(player.displayCalls()[1].second.isValid());
  EXPECT_EQ(player.displayCalls()[2], std::make_pair(277, QVariant(false)));
  EXPECT_TRUE(player.RmViewFlag());
}

TEST_F(SimRealPlayer, ProbeFailsWithoutARealMediaReader) {
  EXPECT_TRUE(RealPlayer::available());
  // The player already exists here, so both the static probe and call 235 must look at the readers
  // again instead of relying on an earlier answer.
  world.demuxers.clear();
  EXPECT_FALSE(RealPlayer::available());
  EXPECT_FALSE(player.dispatchCall(235, {true}).isValid());
}

}  // namespace

// After display call 297 with true, 289 gives the control its clip's natural size: at once for a
// clip that has opened, when it opens for one still opening.
TEST_F(SimRealPlayer, DisplayCall289TakesTheNaturalSizeAfter297) {
  player.resize(10, 10);
  player.setRmSource(kClip);
  player.dispatchCall(289);
  EXPECT_EQ(player.size(), QSize(10, 10));  // without 297: recorded only
  player.dispatchCall(297, {true});
  player.dispatchCall(289);
  EXPECT_EQ(player.size(), QSize(320, 240));
  sim::Clip small;
  small.width = 160;
  small.height = 120;
  // The open takes 100 ms, so the 289 below arrives while the clip is still opening. The old size
  // stays until advance(200) passes the delay, then the waiting request applies 160 by 120.
  small.openDelayMs = 100;
  world.addClip(QStringLiteral("rtsp://example.com/small.rm"), small);
  player.setRmSource(QStringLiteral("rtsp://example.com/small.rm"));
  player.dispatchCall(289);
  EXPECT_EQ(player.size(), QSize(320, 240));
  world.advance(200);
  EXPECT_EQ(player.size(), QSize(160, 120));
  player.dispatchCall(297, {false});
  player.setRmSource(kClip);
  player.dispatchCall(289);
  // With 297 off again, 289 leaves the size alone, although the clip now loaded is the 320 by 240
  // one.
  EXPECT_EQ(player.size(), QSize(160, 120));
}

// 293 shows the picture alone over the screen; Escape brings it back into the control. The aspect
// switch and autoplay reach the engine and the open.
TEST_F(SimRealPlayer, FullScreenUntilEscapeAspectAndAutoplay) {
  player.resize(100, 80);
  player.setRmSource(kClip);
  player.dispatchCall(293);
  ASSERT_TRUE(player.isFullScreen());
  QWidget* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "RealPlayerFullScreen") window = w;
  ASSERT_NE(window, nullptr);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the state can be checked on the next line.
  QApplication::sendEvent(window, &esc);
  EXPECT_FALSE(player.isFullScreen());
  EXPECT_EQ(player.displayCalls().back().first, 293);
  player.MainTainAspect(false);
  EXPECT_TRUE(world.called("aspect", "no"));
  EXPECT_FALSE(player.maintainAspect());
  player.SetAutoplay(true);
  // Forgets earlier calls, so a "play" found below can only come from setting the source again,
  // with no RmPlay involved.
  world.clearCalls();
  player.setRmSource(kClip);
  EXPECT_TRUE(world.called("play"));
}
