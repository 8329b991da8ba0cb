// The media player widget on libmpv, with the generated media.
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/mediaplayer/video_view.h"

#include "media_test_util.h"
#include "support/loopback_http_server.h"
#include "support/test_support.h"

#include <QFile>
#include <QTcpServer>
#include <QTimer>
#include <dlfcn.h>
#include <sys/resource.h>
#include <mpv/client.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <filesystem>
#include <future>
#include <limits>
#include <thread>

using vyro::media::MediaPlayer;
using vyro::media::MpvEngine;
using vyro::test::deliverPosted;
using vyro::test::mediaFile;
using vyro::test::waitFor;

namespace {

QString media(const char* name) { return QString::fromStdString(mediaFile(name).string()); }

// The address sanitizer brings an allocator of its own, which the C library's settings do not reach.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

QString address(const vyro::test::LoopbackHttpServer& server, const std::string& path) {
  return QString::fromStdString(server.url(path));
}

double mpvDouble(MediaPlayer& p, const char* name) {
  double v = -1;
  mpv_get_property(static_cast<MpvEngine*>(p.engine())->handle(), name, MPV_FORMAT_DOUBLE, &v);
  return v;
}

bool mpvFlag(MediaPlayer& p, const char* name) {
  int v = 0;
  mpv_get_property(static_cast<MpvEngine*>(p.engine())->handle(), name, MPV_FORMAT_FLAG, &v);
  return v != 0;
}

class RealMediaPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    vyro::media::mpvSettings().audioOutput = QStringLiteral("null");
    vyro::media::mpvSettings().pcmFile.clear();
  }
};

TEST_F(RealMediaPlayer, LoadsALocalClipBeforeTheSetterReturns) {
  MediaPlayer p;
  p.setStartOnLoad(false);
  p.setClipSource(media("clip.mpg"));
  EXPECT_EQ(p.ClipSource(), media("clip.mpg"));
  EXPECT_TRUE(p.DurationKnown());
  EXPECT_NEAR(p.ClipDuration(), 2.0, 0.05);
  p.setPositionUnit(1);
  EXPECT_EQ(p.ClipDuration(), 50);
  EXPECT_EQ(p.ImageWidth(), 320);
  EXPECT_EQ(p.ImageHeight(), 240);
  EXPECT_TRUE(p.Seekable());
  EXPECT_EQ(p.BufferingPercent(), 100);
  EXPECT_EQ(p.StreamTotal(), 2);
  EXPECT_TRUE(p.CodecText(1).contains(QLatin1String("mpeg1video")));
  EXPECT_EQ(p.PlayerErrorCode(), 0);
  EXPECT_EQ(p.PlayPosition(), 0);
  // Members by number reach the same state.
  EXPECT_EQ(p.dispatchGet(1026).toString(), media("clip.mpg"));
  EXPECT_EQ(p.dispatchGet(1002).toInt(), 240);
  // Statistics libmpv has no counterpart for are unavailable, not zero.
  EXPECT_FALSE(p.dispatchGet(1113).isValid());
  EXPECT_FALSE(p.dispatchGet(1041).isValid());
  EXPECT_FALSE(p.ReceptionRate().has_value());  // a local file has no reception rate

  p.setClipSource(QString());
  EXPECT_EQ(p.ClipSource(), QString());
  EXPECT_FALSE(p.DurationKnown());
  EXPECT_EQ(p.ImageHeight(), 0);
}

// While a clip opens that libmpv takes long over (a sound clip, then 1 GB of nothing), the
// program's events run; a handler among them that sets another clip replaces the slow one, which
// is let go without a failure of its own.
TEST_F(RealMediaPlayer, AClipSetByAHandlerWhileAnotherOpensTakesItsPlace) {
  vyro::test::TempDir dir;
  const std::filesystem::path slow = dir / "tone.wav";
  vyro::test::writeFile(slow, vyro::test::readFile(mediaFile("tone.wav")));
  std::filesystem::resize_file(slow, uintmax_t(1) << 30);
  MediaPlayer p;
  p.setStartOnLoad(false);
  int errors = 0;
  QObject::connect(&p, &MediaPlayer::PlayerError, [&] { ++errors; });
  bool ran = false;
  QTimer::singleShot(100, &p, [&] {
    ran = true;
    p.setClipSource(media("clip.mpg"));
  });
  p.setClipSource(QString::fromStdString(slow.string()));
  EXPECT_TRUE(ran) << "no event ran while the clip opened";
  EXPECT_EQ(p.ClipSource(), media("clip.mpg"));
  EXPECT_TRUE(p.DurationKnown());
  EXPECT_EQ(p.PlayerErrorCode(), 0);
  EXPECT_FALSE(p.OpenTimedOut());
  deliverPosted();
  EXPECT_EQ(errors, 0);
}

TEST_F(RealMediaPlayer, LibmpvLoadsWithTheFirstClipNotWithThePlayer) {
  const std::string soname = "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16);
  auto loaded = [&] {
    void* h = dlopen(soname.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
  };
  MediaPlayer p;
  p.setStartOnLoad(false);
  p.setPlayerVolume(-2000);
  p.setAudioMuted(true);
  EXPECT_FALSE(loaded());
  p.setClipSource(media("clip.mpg"));
  EXPECT_TRUE(loaded());
  EXPECT_TRUE(p.DurationKnown());
  // What was set before libmpv started reached it.
  EXPECT_TRUE(mpvFlag(p, "mute"));
  EXPECT_NEAR(mpvDouble(p, "volume"), 100.0 * std::cbrt(0.1), 0.5);
}

TEST_F(RealMediaPlayer, OpeningAClipAgainFindsLibmpvsBuffersInPlace) {
  // libmpv takes a 10 MiB buffer for every file it opens and frees it once the file is open.
  // Mapped afresh each time, its 2,560 pages are faulted in again by every open, while the
  // window's thread waits for the clip; kept in the heap, a later open touches pages it has.
  if (kOwnAllocator) GTEST_SKIP() << "the address sanitizer's allocator maps large blocks itself";
  auto minorFaults = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
  };
  // libmpv opens each file on a thread of its own, and the C library gives a thread the heap of
  // one that has ended, or a new heap when that thread has not ended yet (as on a loaded machine).
  // A new heap has no pages in place; once each heap has served an open, they all have. So the
  // fewest faults of several opens tell: mapped afresh, every open faults in the whole buffer.
  MediaPlayer p;
  p.setStartOnLoad(false);
  for (int i = 0; i < 3; ++i) {
    p.setClipSource(media("clip.mpg"));
    ASSERT_EQ(p.PlayerErrorCode(), 0);
  }
  long fewest = std::numeric_limits<long>::max();
  for (int i = 0; i < 8 && fewest >= 1500; ++i) {
    const long before = minorFaults();
    p.setClipSource(media("clip.mpg"));
    ASSERT_EQ(p.PlayerErrorCode(), 0);
    fewest = std::min(fewest, minorFaults() - before);
  }
  EXPECT_LT(fewest, 1500) << "every open faulted in about as many pages as a fresh 10 MiB buffer";
}

TEST_F(RealMediaPlayer, AnEngineStartedAheadKeepsWhatWasSetMeanwhile) {
  // libmpv starts beside the event loop; what is set before or while it starts reaches it, and a
  // player that goes before it has finished (or before any clip) lets its core go.
  for (const bool clip : {true, false}) {
    SCOPED_TRACE(clip ? "a clip follows" : "the player goes first");
    MediaPlayer p;
    p.setStartOnLoad(false);
    p.setAudioMuted(true);
    p.engine()->prepare();
    p.setPlayerVolume(-2000);
    if (!clip) continue;
    ASSERT_TRUE(waitFor([&] { return !p.engine()->preparing(); }));
    p.setClipSource(media("clip.mpg"));
    EXPECT_TRUE(p.DurationKnown());
    EXPECT_EQ(p.ImageWidth(), 320);
    EXPECT_TRUE(mpvFlag(p, "mute"));
    EXPECT_NEAR(mpvDouble(p, "volume"), 100.0 * std::cbrt(0.1), 0.5);
  }
}

TEST_F(RealMediaPlayer, AClipOpenedAheadIsTakenByTheFirstOpenAndFailsAsAnyOpenWould) {
  // The first clip opens beside the event loop; the open that follows takes it, and what it
  // reports (a damaged file too) comes on this thread, from the setter, as any open's would.
  struct Case {
    const char* ahead;
    const char* opened;
    const char* why;  // nullptr: the clip loads
  };
  for (const Case& c : {Case{"clip.mpg", "clip.mpg", nullptr},
                        Case{"truncated.mpg", "truncated.mpg", "damaged or incomplete"},
                        Case{"tone.mp3", "clip.mpg", nullptr},
                        Case{"clip.mpg", "truncated.mpg", "damaged or incomplete"}}) {
    SCOPED_TRACE(std::string(c.ahead) + " ahead, " + c.opened + " opened");
    MediaPlayer p;
    p.setStartOnLoad(false);
    int errors = 0;
    QObject::connect(&p, &MediaPlayer::PlayerError, [&] { ++errors; });
    p.engine()->prepare(media(c.ahead));
    ASSERT_TRUE(waitFor([&] { return !p.engine()->preparing(); }, 15000));
    EXPECT_EQ(errors, 0);
    // Nothing of the clip reaches the player before it is asked for.
    deliverPosted();
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(p.PlayerErrorCode(), 0);
    p.setClipSource(media(c.opened));
    EXPECT_EQ(errors, 0);  // never inside the setter
    deliverPosted();
    if (c.why) {
      EXPECT_EQ(p.ClipSource(), QString());
      EXPECT_EQ(p.PlayerErrorCode(), MediaPlayer::E_FAIL);
      EXPECT_TRUE(p.PlayerErrorText().contains(QLatin1String(c.why))) << p.PlayerErrorText().toStdString();
      EXPECT_EQ(errors, 1);
      continue;
    }
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(p.ClipSource(), media(c.opened));
    EXPECT_TRUE(p.DurationKnown());
    EXPECT_NEAR(p.ClipDuration(), 2.0, 0.05);
    EXPECT_EQ(p.ImageWidth(), 320);
    EXPECT_EQ(p.PlayPosition(), 0);
    // The clip taken plays from its start.
    p.StartPlayback();
    EXPECT_TRUE(waitFor([&] { return p.PlayPosition() > 0.2; }));
  }
}

TEST_F(RealMediaPlayer, ADamagedFileIsRefusedWhilePlayersStartedBeforeItPlay) {
  // The media library's decoders write their complaints to one place per process, which the
  // first player of the process takes: the players started after it still tell a damaged file,
  // whether they open it themselves or ahead of their first open.
  MediaPlayer first;
  first.setAudioMuted(true);
  first.setPlayCount(MediaPlayer::kEndlessRepeat);
  first.setClipSource(media("clip.mpg"));
  first.StartPlayback();
  ASSERT_TRUE(waitFor([&] { return first.PlayPosition() > 0.2; }));
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "opened ahead" : "opened");
    MediaPlayer p;
    p.setStartOnLoad(false);
    if (ahead) {
      p.engine()->prepare(media("truncated.mpg"));
      ASSERT_TRUE(waitFor([&] { return !p.engine()->preparing(); }, 15000));
    }
    p.setClipSource(media("truncated.mpg"));
    deliverPosted();
    EXPECT_EQ(p.ClipSource().toStdString(), "");
    EXPECT_EQ(p.PlayerErrorCode(), MediaPlayer::E_FAIL);
    EXPECT_TRUE(p.PlayerErrorText().contains(QLatin1String("damaged or incomplete"))) << p.PlayerErrorText().toStdString();
    // A sound clip opens on the same player after it.
    p.setClipSource(media("clip.mpg"));
    EXPECT_EQ(p.ClipSource(), media("clip.mpg"));
    EXPECT_TRUE(p.DurationKnown());
  }
  // The first player played on meanwhile, round and round.
  const double before = first.PlayPosition();
  EXPECT_TRUE(waitFor([&] { return first.PlayPosition() != before; }));
  EXPECT_EQ(first.ClipSource(), media("clip.mpg"));
}

TEST_F(RealMediaPlayer, AClipOpenedAheadThatNothingTookIsLetGo) {
  // A player released before its first open, or one that goes, leaves no clip behind.
  for (const bool release : {true, false}) {
    SCOPED_TRACE(release ? "released" : "destroyed");
    MediaPlayer p;
    p.setStartOnLoad(false);
    p.engine()->prepare(media("clip.mpg"));
    if (!release) continue;
    ASSERT_TRUE(waitFor([&] { return !p.engine()->preparing(); }, 15000));
    p.setClipSource(QString());
    EXPECT_TRUE(waitFor([&] { return mpvFlag(p, "idle-active"); }));
    EXPECT_EQ(p.ClipSource(), QString());
  }
}

TEST_F(RealMediaPlayer, SoundOnlyClipHasNoPicture) {
  MediaPlayer p;
  p.setStartOnLoad(false);
  p.setClipSource(media("tone.mp3"));
  EXPECT_TRUE(p.DurationKnown());
  EXPECT_NEAR(p.ClipDuration(), 2.0, 0.3);  // a stream's length is estimated from its bit rate
  EXPECT_LT(p.ImageHeight(), 1);
}

TEST_F(RealMediaPlayer, ExactSeeksAndFrameStepsLandOnTheFrame) {
  MediaPlayer p;
  p.setStartOnLoad(false);
  p.setClipSource(media("clip.mpg"));
  p.setPositionUnit(1);
  for (double frame : {0.0, 13.0, 25.0, 37.0, 12.0}) {
    p.setPlayPosition(frame);
    EXPECT_EQ(p.PlayPosition(), frame);  // reads back as set at once
    ASSERT_TRUE(p.waitUntilSettled(10000));
    EXPECT_NEAR(p.engine()->position() * 25.0, frame, 0.01) << "frame " << frame;
  }
  // Stepping one frame at a time from 12, as the transport does.
  for (int i = 0; i < 5; ++i) {
    p.setPlayPosition(p.PlayPosition() + 1);
    ASSERT_TRUE(p.waitUntilSettled(10000));
  }
  EXPECT_EQ(p.PlayPosition(), 17);
  EXPECT_NEAR(p.engine()->position() * 25.0, 17.0, 0.01);
  // A fractional step keeps its fraction while paused, so repeated small steps add up.
  p.setPlayPosition(p.PlayPosition() + 0.5);
  EXPECT_EQ(p.PlayPosition(), 17.5);
  p.setPlayPosition(p.PlayPosition() + 0.5);
  EXPECT_EQ(p.PlayPosition(), 18);
  // Seconds read the same place.
  p.setPositionUnit(0);
  EXPECT_NEAR(p.PlayPosition(), 18 / 25.0, 1e-9);
}

// A clip played to its end goes back to its span's start (AutoRewind, the default): when the end
// event comes the position reads that start already, as the picture shows it once libmpv's seek
// is done, not the end that libmpv's last position still gives.
TEST_F(RealMediaPlayer, AtItsEndEventARewoundClipReadsItsSpansStart) {
  for (const double start : {0.0, 1.0}) {
    SCOPED_TRACE(start);
    MediaPlayer p;
    p.setStartOnLoad(false);
    p.setClipSource(media("clip.mpg"));
    std::optional<double> atEnd;
    QObject::connect(&p, &MediaPlayer::ClipEnded, [&] { atEnd = p.CurrentPosition(); });
    p.setSpanStart(start);
    p.setPlayPosition(start + 0.5);
    p.StartPlayback();
    ASSERT_TRUE(waitFor([&] { return atEnd.has_value(); }, 30000));
    EXPECT_EQ(*atEnd, start);
    // And the player is there.
    EXPECT_TRUE(waitFor([&] { return std::fabs(p.engine()->position() - start) < 0.05; }, 10000))
        << p.engine()->position();
    EXPECT_EQ(p.CurrentPosition(), start);
  }
}

TEST_F(RealMediaPlayer, EndEventFiresOnceAfterTheRepeatsOfASpan) {
  MediaPlayer p;
  p.setStartOnLoad(false);
  p.setClipSource(media("clip.mpg"));
  int ends = 0;
  QObject::connect(&p, &MediaPlayer::ClipEnded, [&] { ++ends; });
  // How far playback moved forward in all: three plays of a 0.4 s span.
  double played = 0, last = 1.0;
  QObject::connect(p.engine(), &vyro::media::Engine::positionChanged, [&] {
    double now = p.engine()->position();
    if (now > last && now - last < 0.39) played += now - last;
    last = now;
  });
  // Each play ends at the span's end: the file's own end lies well past it.
  int fileEnds = 0;
  QObject::connect(p.engine(), &vyro::media::Engine::reachedEnd, [&] { ++fileEnds; });
  p.setSpanStart(1.0);
  p.setSpanEnd(1.4);
  p.setRepeatCount(3);
  p.setPlayPosition(1.0);
  p.StartPlayback();
  ASSERT_TRUE(waitFor([&] { return ends > 0; }, 30000));
  deliverPosted();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(fileEnds, 0) << "a play ran on past the span's end to the end of the file";
  EXPECT_GT(played, 0.85);  // more than two plays of 0.4 s
  EXPECT_LT(played, 1.6);   // fewer than four
  // Back at the span's start, stopped.
  ASSERT_TRUE(p.waitUntilSettled(10000));
  EXPECT_NEAR(p.PlayPosition(), 1.0, 0.05);
  p.StopPlayback();
  deliverPosted();
  EXPECT_EQ(ends, 1);
}

TEST_F(RealMediaPlayer, ASpanPlayedWithoutEndStaysInsideItWhileTheCallerIsBusy) {
  MediaPlayer p;
  p.setStartOnLoad(false);
  p.setClipSource(media("clip.mpg"));
  p.setSpanStart(0.5);
  p.setSpanEnd(1.0);
  p.setRepeatCount(MediaPlayer::kEndlessRepeat);
  p.setPlayPosition(0.5);
  p.StartPlayback();
  ASSERT_TRUE(waitFor([&] { return p.PlayPositionSeconds() > 0.6 && p.PlayPositionSeconds() < 1.0; }, 10000));
  // From here the caller runs none of its events (a busy window): the test only draws the
  // pictures libmpv hands over and reads libmpv's own position. The span goes round all the same,
  // and nothing past its end plays.
  const double origin = mpvDouble(p, "time-pos") - p.PlayPositionSeconds();
  QImage frame(64, 64, QImage::Format_RGB32);
  int backs = 0;
  double last = -1, highest = 0;
  QDeadlineTimer bound(30000);
  while (backs < 3 && highest <= 1.1 && !bound.hasExpired()) {
    p.engine()->renderTo(frame);
    const double t = mpvDouble(p, "time-pos") - origin;
    if (last >= 0 && t < last - 0.3) ++backs;
    last = t;
    highest = std::max(highest, t);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(backs, 3);
  EXPECT_LE(highest, 1.0 + 0.05);
  p.StopPlayback();
}

TEST_F(RealMediaPlayer, PlaysToTheEndOfTheFileAtTheChosenRate) {
  MediaPlayer p;
  p.setStartOnLoad(false);
  p.setClipSource(media("clip.mpg"));
  ASSERT_TRUE(p.setPlayRate(2.0));
  EXPECT_EQ(p.PlayRate(), 2.0);
  EXPECT_DOUBLE_EQ(mpvDouble(p, "speed"), 2.0);
  EXPECT_FALSE(p.setPlayRate(0));
  EXPECT_FALSE(p.setPlayRate(-1));
  EXPECT_EQ(p.PlayRate(), 2.0);
  int ends = 0;
  QObject::connect(&p, &MediaPlayer::ClipEnded, [&] { ++ends; });
  p.StartPlayback();
  ASSERT_TRUE(waitFor([&] { return ends > 0; }, 30000));
  deliverPosted();
  EXPECT_EQ(ends, 1);
  // Play again after the end: it starts from the beginning and ends again, once.
  p.StartPlayback();
  ASSERT_TRUE(waitFor([&] { return ends > 1; }, 30000));
  deliverPosted();
  EXPECT_EQ(ends, 2);
}

TEST_F(RealMediaPlayer, NoEndEventOnStopPauseOrSourceChange) {
  MediaPlayer p;
  p.setStartOnLoad(false);
  p.setClipSource(media("clip.mpg"));
  int ends = 0;
  QObject::connect(&p, &MediaPlayer::ClipEnded, [&] { ++ends; });
  p.StartPlayback();
  ASSERT_TRUE(waitFor([&] { return p.engine()->position() > 0.2; }));
  p.PausePlayback();
  p.StopPlayback();
  p.setClipSource(media("tone.wav"));
  p.setClipSource(QString());
  deliverPosted();
  EXPECT_EQ(ends, 0);
}

TEST_F(RealMediaPlayer, MuteAndSoundSettingsReachTheEngine) {
  MediaPlayer p;
  p.setClipSource(media("tone.wav"));
  p.setAudioMuted(true);
  EXPECT_TRUE(p.AudioMuted());
  EXPECT_TRUE(mpvFlag(p, "mute"));
  EXPECT_TRUE(p.dispatchGet(1089).toBool());
  p.dispatchSet(1089, false);
  EXPECT_FALSE(mpvFlag(p, "mute"));
  // Volume in hundredths of a decibel on mpv's cubic scale: -600 is half the amplitude.
  p.setPlayerVolume(-600);
  EXPECT_NEAR(std::pow(mpvDouble(p, "volume") / 100.0, 3), std::pow(10.0, -0.3), 1e-3);
  p.setPlayerVolume(-20000);  // clamped to silence
  EXPECT_EQ(p.PlayerVolume(), -10000);
  EXPECT_NEAR(mpvDouble(p, "volume"), 0.0, 1e-9);
}

TEST_F(RealMediaPlayer, UnplayableFilesReadEmptyWithTheFailureCode) {
  struct Case {
    QString source;
    const char* why;
  };
  vyro::test::TempDir dir;
  const QString missing = QString::fromStdString((dir / "missing.mpg").string());
  for (const Case& c : {Case{missing, "does not exist"},
                        Case{media("truncated.mpg"), "damaged or incomplete"},
                        Case{QStringLiteral("file:///etc/hostname"), "only local files"},
                        Case{QStringLiteral("av://lavfi:sine"), "only local files"}}) {
    MediaPlayer p;
    int errors = 0;
    QObject::connect(&p, &MediaPlayer::PlayerError, [&] { ++errors; });
    p.setClipSource(c.source);
    EXPECT_EQ(p.ClipSource(), QString()) << c.source.toStdString();
    EXPECT_EQ(p.PlayerErrorCode(), MediaPlayer::E_FAIL);
    EXPECT_TRUE(p.PlayerErrorText().contains(QLatin1String(c.why)))
        << p.PlayerErrorText().toStdString();
    EXPECT_EQ(errors, 0);  // never inside the setter
    deliverPosted();
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(p.DurationKnown());
  }
}

TEST_F(RealMediaPlayer, PlaysTheClipAnAsxPlaylistNames) {
  MediaPlayer p;
  p.setStartOnLoad(false);
  p.setClipSource(media("playlist.asx"));
  EXPECT_EQ(p.ClipSource(), media("playlist.asx"));
  EXPECT_TRUE(p.DurationKnown());
  EXPECT_NEAR(p.ClipDuration(), 2.0, 0.05);
  EXPECT_EQ(p.ImageWidth(), 320);
}

TEST_F(RealMediaPlayer, PlaysTheFirstPlayableEntryOfAServedPlaylist) {
  vyro::test::LoopbackHttpServer server;
  server.route("/lists/list.asx",
               {.body = "<ASX version=\"3.0\">\r\n<Entry><Ref href=\"file:///etc/hostname\"/>\r\n"
                        "<ENTRY><REF HREF=\"/missing.mpg\">\r\n<entry><ref href='clip.mpg'></asx>\r\n",
                .contentType = "video/x-ms-asf"});
  server.route("/lists/clip.mpg",
               {.body = vyro::test::readFile(mediaFile("clip.mpg")), .contentType = "video/mpeg"});
  const QString list = address(server, "/lists/list.asx");
  MediaPlayer p;
  p.setStartOnLoad(false);
  int errors = 0;
  QObject::connect(&p, &MediaPlayer::PlayerError, [&] { ++errors; });
  p.setClipSource(list);
  EXPECT_EQ(p.ClipSource(), list);  // an address returns at once
  EXPECT_FALSE(p.DurationKnown());
  ASSERT_TRUE(waitFor([&] { return p.DurationKnown() || errors > 0; }, 30000))
      << p.PlayerErrorText().toStdString();
  EXPECT_EQ(errors, 0) << p.PlayerErrorText().toStdString();
  EXPECT_EQ(p.ClipSource(), list);
  EXPECT_EQ(p.ImageHeight(), 240);
  // A playlist from an address names no local file: the first entry was passed over; the
  // second failed on the server and the third plays.
  ASSERT_FALSE(server.targets().empty());
  EXPECT_EQ(server.targets()[0], "/lists/list.asx");
  EXPECT_TRUE(server.asked("/missing.mpg"));
  EXPECT_TRUE(server.asked("/lists/clip.mpg"));
}

TEST_F(RealMediaPlayer, ServedPlaylistsThatCannotBeReadEndInTheErrorEvent) {
  vyro::test::LoopbackHttpServer server;
  const std::string huge(MediaPlayer::kPlaylistMaxBytes + 4096, 'x');
  server.route("/big.asx", {.body = huge, .contentType = "video/x-ms-asf"});
  server.route("/big-unsized.asx",
               {.body = huge, .contentType = "video/x-ms-asf", .sendLength = false});
  server.route("/local.asx", {.body = "<asx><entry><ref href=\"file:///etc/hostname\"/>"
                                      "<ref href=\"FILE://localhost/etc/passwd\">",
                              .contentType = "application/octet-stream"});
  server.route("/page.asx", {.body = "<html><body>Moved</body></html>", .contentType = "text/html"});
  server.route("/slow.asx", {.body = "<asx><entry><ref href=\"clip.mpg\"/></entry></asx>",
                             .contentType = "video/x-ms-asf",
                             .intervalMs = 300,
                             .chunkBytes = 1,
                             .endless = true});
  struct Case {
    std::string path;
    const char* why;
  };
  for (const Case& c : {Case{"/none.asx", "could not be fetched"},
                        Case{"/big.asx", "larger than 1024 KB"},
                        Case{"/big-unsized.asx", "larger than 1024 KB"},
                        Case{"/local.asx", "names no clip that can be played"},
                        Case{"/page.asx", "names no clip that can be played"},
                        Case{"/slow.asx", "did not arrive within 9 seconds"}}) {
    MediaPlayer p;
    int errors = 0;
    QObject::connect(&p, &MediaPlayer::PlayerError, [&] { ++errors; });
    p.setClipSource(address(server, c.path));
    EXPECT_EQ(p.ClipSource(), address(server, c.path));
    ASSERT_TRUE(waitFor([&] { return errors > 0; }, MediaPlayer::kPlaylistFetchTimeoutMs + 20000))
        << c.path;
    deliverPosted();
    EXPECT_EQ(errors, 1) << c.path;
    EXPECT_EQ(p.ClipSource(), QString()) << c.path;
    EXPECT_EQ(p.PlayerErrorCode(), MediaPlayer::E_FAIL);
    EXPECT_TRUE(p.PlayerErrorText().contains(QLatin1String(c.why)))
        << c.path << ": " << p.PlayerErrorText().toStdString();
  }
}

TEST_F(RealMediaPlayer, StreamFromALoopbackServerConnectsBuffersAndEnds) {
  vyro::test::LoopbackHttpServer server;
  server.route("/clip.mpg", {.body = vyro::test::readFile(mediaFile("clip.mpg")),
                             .contentType = "video/mpeg",
                             .intervalMs = 30,
                             .chunkBytes = 8192});
  const QString url = address(server, "/clip.mpg");
  MediaPlayer p;
  p.setStartOnLoad(true);
  int ends = 0, errors = 0;
  QObject::connect(&p, &MediaPlayer::ClipEnded, [&] { ++ends; });
  QObject::connect(&p, &MediaPlayer::PlayerError, [&] { ++errors; });
  p.setClipSource(url);
  // An address returns at once; the connection follows.
  EXPECT_EQ(p.ClipSource(), url);
  EXPECT_FALSE(p.DurationKnown());
  EXPECT_LT(p.BufferingPercent(), 100);
  ASSERT_TRUE(waitFor([&] { return p.DurationKnown(); }, 30000)) << p.PlayerErrorText().toStdString();
  EXPECT_GT(p.ClipDuration(), 0);  // estimated while the stream arrives
  EXPECT_EQ(p.ImageHeight(), 240);
  ASSERT_TRUE(waitFor([&] { return p.BufferingPercent() == 100; }, 30000));
  ASSERT_TRUE(waitFor([&] { return ends > 0; }, 30000));
  deliverPosted();
  EXPECT_NEAR(p.ClipDuration(), 2.0, 0.3);  // a stream's length is estimated from its bit rate
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_GE(server.targets().size(), 1u);
}

TEST_F(RealMediaPlayer, AnAddressThatRefusesEndsInTheErrorEvent) {
  // A port nobody listens on: take one from a server and close it.
  quint16 port;
  {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port = probe.serverPort();
  }
  MediaPlayer p;
  int errors = 0;
  QObject::connect(&p, &MediaPlayer::PlayerError, [&] { ++errors; });
  p.setClipSource(QStringLiteral("http://127.0.0.1:%1/none.mpg").arg(port));
  EXPECT_NE(p.ClipSource(), QString());
  ASSERT_TRUE(waitFor([&] { return errors > 0; }, 30000));
  EXPECT_EQ(p.ClipSource(), QString());
  EXPECT_EQ(p.PlayerErrorCode(), MediaPlayer::E_FAIL);
  EXPECT_FALSE(p.PlayerErrorText().isEmpty());
}

TEST_F(RealMediaPlayer, SoftwareRendererDrawsTheClipIntoTheWidget) {
  vyro::test::TempDir dir;
  MediaPlayer p;
  p.resize(320, 240);
  p.setStartOnLoad(false);
  p.setSizeMode(4);
  p.setClipSource(media("clip.mpg"));
  EXPECT_FALSE(p.usesOpenGL());
  p.setPositionUnit(1);
  p.setPlayPosition(13);
  ASSERT_TRUE(p.waitUntilSettled(10000));
  deliverPosted();
  QImage shown = p.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QImage expected = vyro::test::referenceFrame(mediaFile("clip.mpg"), 13, QSize(320, 240), dir.path());
  ASSERT_FALSE(expected.isNull());
  EXPECT_LT(vyro::test::meanDifference(shown, expected), 12.0);
  // Another frame differs visibly (the test picture moves), so the check above means something.
  QImage other = vyro::test::referenceFrame(mediaFile("clip.mpg"), 40, QSize(320, 240), dir.path());
  EXPECT_GT(vyro::test::meanDifference(shown, other), vyro::test::meanDifference(shown, expected));
}

}  // namespace

TEST(VideoView, RenderersThatDrawOnTheProcessorAreTold) {
  // A display whose OpenGL is one of these gets libmpv's software renderer.
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (Mesa)", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vyro::media::isSoftwareRenderer(QString::fromLatin1(c.renderer)), c.software) << c.renderer;
}

TEST(LibraryLoads, OtherThreadsWaitWhileTheyAreHeldAndTheHoldersOwnThreadGoesOn) {
  std::future<void> other;
  {
    vyro::media::LibraryLoadsHeld held;
    other = std::async(std::launch::async, [] { vyro::media::waitWhileLibraryLoadsHeld(); });
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    // The thread that holds them loads at once: were it held too, it would come back only when the
    // other thread's bounded wait had run out as well.
    vyro::media::waitWhileLibraryLoadsHeld();
    EXPECT_EQ(other.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  }
  EXPECT_EQ(other.wait_for(std::chrono::seconds(4)), std::future_status::ready);
}
