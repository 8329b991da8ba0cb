// The media player widget on the simulated engine: the control semantics, on a virtual clock.
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/simulation.h"

#include "media_test_util.h"
#include "support/test_support.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>

using vyro::media::MediaPlayer;
using vyro::test::deliverPosted;
namespace sim = vyro::media::sim;

namespace {

// The tests below rely on the default clip being 2 s long at 25 frames a second, 50 frames in all,
// with a picture of 320 by 240.
const QString kClip = QStringLiteral("/media/clip.mpg");
const QString kStream = QStringLiteral("http://example.invalid/live.mpg");

class SimMediaPlayer : public ::testing::Test {
 protected:
  SimMediaPlayer() {
    world.addClip(kClip, sim::Clip{});
    sim::Clip stream;
    stream.duration = 10;
    stream.seekable = false;
    // The duration and buffering times count from the moment the stream connects, not from the
    // moment it is asked for. It connects at 300 ms, tells its duration at 300 + 200 = 500 ms, and
    // buffers 10 % at 300 ms, 60 % at 700 ms and 100 % at 1100 ms.
    stream.openDelayMs = 300;
    stream.durationDelayMs = 200;
    stream.buffering = {{0, 10}, {400, 60}, {800, 100}};
    stream.receptionRate = 96000;
    world.addClip(kStream, stream);
  }
  // Members are built in this order and destroyed in reverse, so the world is there before the
  // player and outlives it. Keep the world first.
  sim::World world;
  MediaPlayer player;
};

TEST_F(SimMediaPlayer, LocalClipLoadsAtOnceAndCountsInSecondsOrFrames) {
  player.setStartOnLoad(false);
  player.setClipSource(kClip);
  EXPECT_EQ(player.ClipSource(), kClip);
  EXPECT_TRUE(player.DurationKnown());
  EXPECT_DOUBLE_EQ(player.ClipDuration(), 2.0);
  player.setDisplayMode(1);  // the other windows' name for the unit
  EXPECT_EQ(player.PositionUnit(), 1);
  // The same 2 s read in frames: 2.0 x 25 = 50.
  EXPECT_DOUBLE_EQ(player.Duration(), 50);
  EXPECT_EQ(player.ImageWidth(), 320);
  EXPECT_FALSE(world.called("play"));
}

TEST_F(SimMediaPlayer, StartOnLoadStartsTheClipAndItPlaysOnTheVirtualClock) {
  // Nothing here calls StartPlayback: starting on load is the default, which is why tests that
  // need a clip at rest turn it off before they set the source.
  player.setClipSource(kClip);
  EXPECT_TRUE(world.called("play"));
  world.advance(500);
  EXPECT_NEAR(player.PlayPosition(), 0.5, 1e-9);
  player.PausePlayback();
  world.advance(500);
  EXPECT_NEAR(player.PlayPosition(), 0.5, 1e-9);
}

TEST_F(SimMediaPlayer, PositionSetWhilePausedReadsBackAsSet) {
  player.setStartOnLoad(false);
  player.setClipSource(kClip);
  player.setPositionUnit(1);
  // A place between two frames: 10.25 frames is 0.41 s, while the engine can only show frame 11,
  // at 0.44 s. The player must report the place that was asked for, or a caller that writes a
  // position and reads it back would see it drift.
  player.setPlayPosition(10.25);
  EXPECT_EQ(player.PlayPosition(), 10.25);
  EXPECT_TRUE(world.called("seek"));
  // The engine shows the first frame at or after the place.
  EXPECT_NEAR(player.engine()->position(), 11 / 25.0, 1e-9);
  player.setPositionUnit(0);
  EXPECT_NEAR(player.PlayPosition(), 10.25 / 25.0, 1e-12);
  // Playing moves on from the frame on show.
  player.StartPlayback();
  // Once the clip plays, the engine's place counts and the one that was set is dropped: 0.44 + 0.1
  // = 0.54 s, not 0.41 + 0.1 = 0.51 s.
  world.advance(100);
  EXPECT_NEAR(player.PlayPosition(), 11 / 25.0 + 0.1, 1e-9);
}

// Readers that store seconds (loop ends, spans, the transport's marks) must not get frames
// because the transport left the unit on frames, nor change the unit for the other readers.
TEST_F(SimMediaPlayer, SecondsMembersIgnoreAndKeepTheUnitInForce) {
  player.setStartOnLoad(false);
  player.setClipSource(kClip);
  player.setPositionUnit(1);
  EXPECT_DOUBLE_EQ(player.ClipDuration(), 50);
  EXPECT_DOUBLE_EQ(player.ClipDurationSeconds(), 2.0);
  // 0.4 s is frame 0.4 x 25 = 10. The setter takes seconds although frames are in force, and must
  // leave the unit at 1.
  player.setPlayPositionSeconds(0.4);
  EXPECT_EQ(player.PositionUnit(), 1);
  EXPECT_DOUBLE_EQ(player.PlayPositionSeconds(), 0.4);
  EXPECT_DOUBLE_EQ(player.PlayPosition(), 10);
  player.setPlayPosition(25);
  EXPECT_DOUBLE_EQ(player.PlayPositionSeconds(), 1.0);
  player.setPlayPositionSeconds(99);  // past the end: held at the end
  EXPECT_DOUBLE_EQ(player.PlayPositionSeconds(), 2.0);
  player.setPositionUnit(0);
  // NaN compares false with everything, so a plain range check may let it through. The place must
  // stay at the 2.0 s left by the call before.
  player.setPlayPositionSeconds(std::nan(""));  // refused, nothing moves
  EXPECT_DOUBLE_EQ(player.PlayPosition(), 2.0);
}

TEST_F(SimMediaPlayer, EndEventOnceAfterAllRepeatsThroughTheEventLoop) {
  player.setStartOnLoad(false);
  player.setClipSource(kClip);
  int ends = 0;
  QObject::connect(&player, &MediaPlayer::ClipEnded, [&] { ++ends; });
  std::vector<int> numbers;
  QObject::connect(&player, &MediaPlayer::Event, [&](int n, const QVariantList&) { numbers.push_back(n); });
  player.setPlayCount(3);
  player.StartPlayback();
  // Three plays of 2 s end at 6000 ms, so the checks at 5900 and 6100 ms stand on either side of
  // the end. The two inner ends must raise nothing.
  world.advance(5900);
  EXPECT_EQ(ends, 0);
  world.advance(200);
  EXPECT_EQ(ends, 1);
  // The end also arrives once through the general Event signal, as number 10 and with no other
  // event beside it.
  EXPECT_EQ(numbers, std::vector<int>{10});
  EXPECT_EQ(world.count("seek"), 3);  // two restarts and the rewind
  EXPECT_DOUBLE_EQ(player.PlayPosition(), 0);
  // Longer than a whole play, so a clip that started again after its rewind would show up as a
  // second end.
  world.advance(3000);
  EXPECT_EQ(ends, 1);
}

TEST_F(SimMediaPlayer, RepeatCountOf30000PlaysWithoutEnd) {
  player.setStartOnLoad(false);
  player.setClipSource(kClip);
  int ends = 0;
  QObject::connect(&player, &MediaPlayer::ClipEnded, [&] { ++ends; });
  player.setRepeatCount(MediaPlayer::kEndlessRepeat);
  player.StartPlayback();
  world.advance(60000);
  EXPECT_EQ(ends, 0);
  // 60 s holds 30 plays of 2 s, with 29 restarts between them. The 30th restart falls right on the
  // last millisecond, so the count is only bounded from below.
  EXPECT_GE(world.count("seek"), 29);
}

TEST_F(SimMediaPlayer, SpanPlaysFromStartToEndAndAutoRewindChoosesWhereItStops) {
  player.setStartOnLoad(false);
  player.setClipSource(kClip);
  EXPECT_DOUBLE_EQ(player.SpanEnd(), 2.0);  // the whole clip until set
  player.setSelectionStart(0.4);
  player.setSelectionEnd(1.0);
  EXPECT_DOUBLE_EQ(player.SpanStart(), 0.4);
  EXPECT_DOUBLE_EQ(player.SpanEnd(), 1.0);
  int ends = 0;
  QObject::connect(&player, &MediaPlayer::ClipEnded, [&] { ++ends; });
  // The start of the span does not move the play position, so the test puts it there itself. From
  // 0.4 to 1.0 s is 600 ms of play: no end at 590 ms, one at 610 ms.
  player.setPlayPosition(0.4);
  player.StartPlayback();
  world.advance(590);
  EXPECT_EQ(ends, 0);
  world.advance(20);
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(player.PlayPosition(), 0.4, 1e-9);  // rewound to the span's start
  player.setAutoRewind(false);
  // The rewind left the clip at 0.4 s, so this second run again takes 600 ms, and 700 ms carries
  // it past the span's end.
  player.StartPlayback();
  world.advance(700);
  EXPECT_EQ(ends, 2);
  EXPECT_NEAR(player.PlayPosition(), 1.0, 0.011);  // stays at the span's end
}

TEST_F(SimMediaPlayer, NoEndEventOnStopPauseOrSourceChange) {
  player.setClipSource(kClip);
  int ends = 0;
  QObject::connect(&player, &MediaPlayer::ClipEnded, [&] { ++ends; });
  // Each step halts the clip short of its end and then waits longer than the rest of it would
  // take. Stopped at 1.0 s and started again, it is paused at 1.0 + 0.99 = 1.99 s, only 10 ms
  // before an end event would be due.
  world.advance(1000);
  player.StopPlayback();
  world.advance(3000);
  player.StartPlayback();  // on from where it stopped
  world.advance(990);
  player.PausePlayback();
  world.advance(3000);
  EXPECT_NEAR(player.PlayPosition(), 1.99, 1e-9);
  player.setClipSource(kClip);
  world.advance(1000);
  player.setClipSource(QString());
  world.advance(3000);
  EXPECT_EQ(ends, 0);
}

TEST_F(SimMediaPlayer, EventsNeverArriveInsideASetter) {
  int errors = 0;
  QObject::connect(&player, &MediaPlayer::PlayerError, [&] { ++errors; });
  player.setClipSource(QStringLiteral("/media/nothing-here.mpg"));
  // The source is cleared and the error code set before the setter returns, but the signal waits
  // for the event loop. A handler may therefore change the player without running in the middle of
  // the setter that caused it.
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(player.ClipSource(), QString());
  EXPECT_EQ(player.PlayerErrorCode(), MediaPlayer::E_FAIL);
  deliverPosted();
  EXPECT_EQ(errors, 1);
}

TEST_F(SimMediaPlayer, RateMuteVolumeAndBalanceReachTheEngine) {
  player.setClipSource(kClip);
  player.setRate(0.5);
  EXPECT_TRUE(world.called("speed", "0.500"));
  player.setMute(true);
  EXPECT_TRUE(world.called("mute", "on"));
  player.setVolume(-2000);  // -20 dB: a tenth of the amplitude
  EXPECT_TRUE(world.called("gain", "0.100"));
  player.setPlayerVolume(0);
  EXPECT_TRUE(world.called("gain", "1.000"));
  // Balance runs from -10000 to 10000 and reaches the engine as a fraction: -2500 / 10000 =
  // -0.250.
  player.setBalance(-2500);
  EXPECT_TRUE(world.called("balance", "-0.250"));
  // Settings made before a clip carry over to the next one.
  world.clearCalls();
  // The record of calls was emptied just before, so the matches below can only come from this
  // second load.
  player.setClipSource(kClip);
  EXPECT_TRUE(world.called("speed", "0.500"));
  EXPECT_TRUE(world.called("mute", "on"));
  EXPECT_TRUE(world.called("balance", "-0.250"));
}

TEST_F(SimMediaPlayer, StreamConnectsWhileTheCallerWaitsAndBuffers) {
  player.setStartOnLoad(false);
  player.setCodecDownloadAllowed(true);
  player.setClipSource(kStream);
  EXPECT_EQ(player.ClipSource(), kStream);  // at once
  EXPECT_FALSE(player.DurationKnown());
  EXPECT_EQ(player.BufferingPercent(), 0);
  world.advance(300);  // connected
  EXPECT_FALSE(player.DurationKnown());
  EXPECT_EQ(player.BufferingPercent(), 10);
  world.advance(200);
  EXPECT_TRUE(player.DurationKnown());
  EXPECT_DOUBLE_EQ(player.ClipDuration(), 10);
  EXPECT_FALSE(player.Seekable());
  // Now 800 ms in, which is 500 ms after connecting: past the 60 % step at 400 ms and short of the
  // 100 % step at 800 ms.
  world.advance(300);
  EXPECT_EQ(player.BufferingPercent(), 60);
  EXPECT_EQ(player.ReceptionRate().value_or(-1), 96000);
  EXPECT_FALSE(player.ConnectedBandwidth().has_value());
  world.advance(500);
  EXPECT_EQ(player.BufferingPercent(), 100);
  EXPECT_TRUE(player.CodecDownloadAllowed());
}

TEST_F(SimMediaPlayer, StartPlaybackWhileAStreamConnectsStartsItOnceConnected) {
  player.setStartOnLoad(false);
  player.setClipSource(kStream);
  // The stream has not connected yet, so the request is kept until it has. With start on load off,
  // nothing else could cause the later play.
  player.StartPlayback();
  EXPECT_FALSE(world.called("play"));
  world.advance(1200);
  EXPECT_TRUE(world.called("play"));
}

TEST_F(SimMediaPlayer, UnknownAddressFailsLaterWithTheErrorEvent) {
  int errors = 0;
  QObject::connect(&player, &MediaPlayer::PlayerError, [&] { ++errors; });
  player.setClipSource(QStringLiteral("mms://example.invalid/gone.asf"));
  // A missing local file is refused within the setter, but an address can only fail once the
  // connection has been tried. Until then the source reads as set; the failure clears it.
  EXPECT_FALSE(player.ClipSource().isEmpty());
  world.advance(50);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(player.ClipSource(), QString());
  EXPECT_EQ(player.PlayerErrorCode(), MediaPlayer::E_FAIL);
}

TEST_F(SimMediaPlayer, OnlyLocalFilesAndStreamingAddressesAreOpened) {
  // The file address names a clip the world does have, so it is refused for its form and not for
  // being absent. "HTTPX" shows that the whole scheme must match, not just its first letters.
  for (const char* refused : {"file:///media/clip.mpg", "ftp://host/a.mpg", "av://lavfi:sine",
                              "memory://abc", "edl://a.mpg", "HTTPX://host/a"}) {
    player.setClipSource(QString::fromLatin1(refused));
    EXPECT_EQ(player.ClipSource(), QString()) << refused;
    EXPECT_EQ(player.PlayerErrorCode(), MediaPlayer::E_FAIL) << refused;
  }
  // Refusal comes before the engine is asked to open anything.
  EXPECT_FALSE(world.called("open"));
  for (const char* allowed : {"http://h/a", "HTTPS://h/a", "mms://h/a", "rtsp://h/a", "rtmp://h/a"})
    EXPECT_TRUE(vyro::media::isAcceptableSource(QString::fromLatin1(allowed))) << allowed;
}

TEST_F(SimMediaPlayer, DisplaySwitchesAreStoredAndReadBackByNumber) {
  for (int n : {23, 24, 26, 27, 29, 1013, 1014, 1015, 1018, 1020, 1021, 1025, 1045, 1064, 1069,
                1086, 1088, 1107, 1108}) {
    // Both values are written and read back, so a switch that ignored the set would fail on one of
    // them whatever its default. The loop leaves every switch on, which the two named getters
    // after it rely on.
    EXPECT_TRUE(player.dispatchSet(n, false)) << n;
    EXPECT_FALSE(player.dispatchGet(n).toBool()) << n;
    EXPECT_TRUE(player.dispatchSet(n, true)) << n;
    EXPECT_TRUE(player.dispatchGet(n).toBool()) << n;
  }
  EXPECT_TRUE(player.ShowControls());
  EXPECT_TRUE(player.AutoRewind());
  EXPECT_FALSE(player.dispatchSet(4242, true));
  EXPECT_FALSE(player.dispatchGet(4242).isValid());
}

TEST_F(SimMediaPlayer, MembersSetByNumberAreRecordedInOrderEvenWhenRefused) {
  world.clearCalls();
  player.dispatchSet(1017, true);
  player.dispatchSet(1028, 0.0);  // refused: the rate stays
  player.dispatchSet(23, false);
  player.dispatchSet(4242, true);
  player.setRepeatCount(3);  // by name: not a set by number
  // Each set is recorded as number=value before it is known whether it will be accepted, so the
  // refused rate and the unknown number appear too.
  EXPECT_EQ(world.dispatchSets(), (QStringList{"1017=true", "1028=0", "23=false", "4242=true"}));
  EXPECT_DOUBLE_EQ(player.PlayRate(), 1.0);
}

TEST_F(SimMediaPlayer, TransportByDispatchNumber) {
  player.dispatchSet(1017, false);
  player.dispatchSet(1026, kClip);
  EXPECT_EQ(player.dispatchGet(1026).toString(), kClip);
  player.dispatchCall(2001);
  world.advance(400);
  player.dispatchCall(2003);
  EXPECT_NEAR(player.dispatchGet(1027).toDouble(), 0.4, 1e-9);
  // Number 32 is the unit: with frames in force, 1027 reads 0.4 x 25 = 10 and 1003 reads 2 x 25 =
  // 50.
  player.dispatchSet(32, 1);
  EXPECT_NEAR(player.dispatchGet(1027).toDouble(), 10, 1e-9);
  EXPECT_DOUBLE_EQ(player.dispatchGet(1003).toDouble(), 50);
  EXPECT_TRUE(player.dispatchGet(1059).toBool());
}

TEST_F(SimMediaPlayer, SizeModesPlaceThePicture) {
  player.resize(640, 480);
  player.setStartOnLoad(false);
  // With auto size on, the widget would shrink to the picture and the 640 by 480 box measured
  // below would be gone.
  player.setAutoSize(false);
  player.setClipSource(kClip);
  player.setDisplaySize(4);
  QWidget* view = player.findChild<QWidget*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->geometry(), QRect(0, 0, 640, 480));
  player.setDisplaySize(0);
  // At its own size the picture is centred: (640 - 320) / 2 = 160 and (480 - 240) / 2 = 120.
  EXPECT_EQ(view->geometry(), QRect(160, 120, 320, 240));
  player.setAutoSize(true);
  EXPECT_EQ(player.size(), QSize(320, 240));  // the widget takes the picture's own size
}

TEST_F(SimMediaPlayer, FullScreenSizeModeCoversTheScreenAndPassesInputOn) {
  player.resize(320, 240);
  player.setStartOnLoad(false);
  player.setClipSource(kClip);
  QWidget* view = player.findChild<QWidget*>();
  ASSERT_NE(view, nullptr);
  player.setSizeMode(5);
  EXPECT_EQ(player.dispatchGet(1032).toInt(), 5);
  // The view moves into a top-level window of its own. A QPointer turns null when that window is
  // destroyed, so it can be tested after full screen ends.
  QPointer<QWidget> screen = view->window();
  ASSERT_NE(screen.data(), &player);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(screen->geometry(), player.screen()->geometry());
  EXPECT_EQ(view->geometry(), screen->rect());
  EXPECT_FALSE(view->isHidden());

  // Input over the full-screen picture is the player's, placed in the full-screen window.
  std::vector<std::pair<int, QVariantList>> events;
  QObject::connect(&player, &MediaPlayer::Event,
                   [&](int n, const QVariantList& a) { events.emplace_back(n, a); });
  const QPointF far(screen->width() - 10, screen->height() - 10);  // outside the player's own box
  QMouseEvent press(QEvent::MouseButtonPress, far, far, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, far, far, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
  // The events go to the view, not the player, to show that the player hears of input over the
  // picture.
  QCoreApplication::sendEvent(view, &press);
  QCoreApplication::sendEvent(view, &release);
  QCoreApplication::sendEvent(view, &key);
  deliverPosted();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].first, 16);
  EXPECT_EQ(events[1].second, (QVariantList{1, 0, int(far.x()), int(far.y())}));
  EXPECT_EQ(events[2].first, -600);  // a click: released where it was pressed
  EXPECT_EQ(events[3], (std::pair<int, QVariantList>{13, {27}}));

  // Back in the box: the full-screen window is gone and the picture fills the player again.
  player.setSizeMode(4);
  // A Qt parent deletes its children, so the view has to be moved back to the player before this
  // window goes.
  EXPECT_TRUE(screen.isNull());
  EXPECT_EQ(view->parentWidget(), &player);
  EXPECT_EQ(view->geometry(), QRect(0, 0, 320, 240));
  EXPECT_FALSE(view->isHidden());
  // A clip chosen while in full screen shows there.
  player.setSizeMode(5);
  player.setClipSource(QString());
  player.setClipSource(kClip);
  EXPECT_NE(view->window(), &player);
  EXPECT_FALSE(view->isHidden());
  player.setSizeMode(4);
}

TEST_F(SimMediaPlayer, MouseAndKeyEventsArriveWithButtonShiftAndPlace) {
  player.resize(200, 100);
  std::vector<std::pair<int, QVariantList>> events;
  QObject::connect(&player, &MediaPlayer::Event,
                   [&](int n, const QVariantList& a) { events.emplace_back(n, a); });
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 20), QPointF(10, 20), Qt::RightButton,
                    Qt::RightButton, Qt::ShiftModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 20), QPointF(10, 20),
                      Qt::RightButton, Qt::NoButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(&player, &press);
  QCoreApplication::sendEvent(&player, &release);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(&player, &key);
  // All the input has been handled by now, yet nothing has been raised: events are queued and
  // arrive in order when posted events are delivered.
  EXPECT_TRUE(events.empty());
  deliverPosted();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].first, 16);
  EXPECT_EQ(events[1].first, 17);
  // The arguments are button (2 for right), shift state (1 for Shift), x and y.
  EXPECT_EQ(events[1].second, (QVariantList{2, 1, 10, 20}));
  EXPECT_EQ(events[2].first, -600);
  EXPECT_EQ(events[3].first, 13);
  // The key event carries the code of the typed character, 97 for "a", not Qt's key number, which
  // is 65 for Key_A.
  EXPECT_EQ(events[3].second, QVariantList{int('a')});
}

}  // namespace
