// Volume, balance and mute measured on the sound libmpv renders (written to a WAV file).
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"

#include "media_test_util.h"
#include "support/test_support.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using vyro::media::MediaPlayer;

namespace {

struct Rendered {
  vyro::test::Levels levels;
  bool ended = false;
};

// Plays the 440 Hz tone to its end with the given settings and measures what came out.
Rendered render(const vyro::test::TempDir& dir, const char* name, int volume, int balance,
                bool muted, const QString& clip) {
  const auto file = dir / name;
  vyro::media::mpvSettings().audioOutput = QStringLiteral("pcm");
  vyro::media::mpvSettings().pcmFile = QString::fromStdString(file.string());
  Rendered out;
  {
    auto p = std::make_unique<MediaPlayer>();
    vyro::media::mpvSettings() = vyro::media::MpvSettings{};  // only this player writes the file
    p->setPlayerVolume(volume);
    p->setPlayerBalance(balance);
    p->setAudioMuted(muted);
    int ends = 0;
    QObject::connect(p.get(), &MediaPlayer::ClipEnded, [&] { ++ends; });
    p->setClipSource(clip);
    out.ended = vyro::test::waitFor([&] { return ends > 0; }, 30000);
  }  // the engine closes the file when it goes
  out.levels = vyro::test::wavLevels(file);
  return out;
}

TEST(RenderedSound, VolumeBalanceAndMuteChangeTheLevelsAsDocumented) {
  vyro::test::TempDir dir;
  // A stereo tone, so that the balance acts on two channels of their own.
  const QString clip = QString::fromStdString((dir / "stereo.wav").string());
  QProcess ff;
  ff.start(QStringLiteral("ffmpeg"),
           {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-i"),
            QString::fromStdString(vyro::test::mediaFile("tone.wav").string()),
            QStringLiteral("-ac"), QStringLiteral("2"), clip});
  ASSERT_TRUE(ff.waitForFinished(60000) && ff.exitCode() == 0);
  const Rendered full = render(dir, "full.wav", 0, 0, false, clip);
  ASSERT_TRUE(full.ended);
  ASSERT_GT(full.levels.frames, 44100);
  ASSERT_GT(full.levels.left, 0.05);
  EXPECT_NEAR(full.levels.left, full.levels.right, full.levels.left * 0.02);

  // -6 dB (-600 hundredths) halves the amplitude.
  const Rendered quieter = render(dir, "quieter.wav", -600, 0, false, clip);
  EXPECT_NEAR(quieter.levels.left / full.levels.left, std::pow(10.0, -600 / 2000.0), 0.02);
  // -20 dB is a tenth.
  const Rendered tenth = render(dir, "tenth.wav", -2000, 0, false, clip);
  EXPECT_NEAR(tenth.levels.left / full.levels.left, 0.1, 0.01);

  // Balance half to the right: the left side at half, the right side untouched.
  const Rendered right = render(dir, "right.wav", 0, 5000, false, clip);
  EXPECT_NEAR(right.levels.left / full.levels.left, 0.5, 0.03);
  EXPECT_NEAR(right.levels.right / full.levels.right, 1.0, 0.03);
  // All the way left: nothing on the right.
  const Rendered left = render(dir, "left.wav", 0, -10000, false, clip);
  EXPECT_NEAR(left.levels.left / full.levels.left, 1.0, 0.03);
  EXPECT_LT(left.levels.right, 0.001);

  const Rendered muted = render(dir, "muted.wav", 0, 0, true, clip);
  EXPECT_TRUE(muted.ended);
  EXPECT_LT(muted.levels.left, 0.001);
}

TEST(RenderedSound, BalanceKeepsTheLevelOfAMonoClipOnItsNearSide) {
  vyro::test::TempDir dir;
  const QString clip = QString::fromStdString(vyro::test::mediaFile("tone.wav").string());
  const Rendered plain = render(dir, "plain.wav", 0, 0, false, clip);
  ASSERT_TRUE(plain.ended);
  ASSERT_GT(plain.levels.frames, 44100);
  ASSERT_GT(plain.levels.left, 0.05);
  struct Case {
    int balance;
    double left, right;  // levels against the clip played without balance
  };
  for (const Case& c : {Case{1, 1.0, 1.0}, Case{-1, 1.0, 1.0}, Case{5000, 0.5, 1.0},
                        Case{-5000, 1.0, 0.5}, Case{10000, 0.0, 1.0}}) {
    const Rendered r = render(dir, "balance.wav", 0, c.balance, false, clip);
    ASSERT_TRUE(r.ended) << c.balance;
    EXPECT_NEAR(r.levels.left / plain.levels.left, c.left, 0.03) << c.balance;
    EXPECT_NEAR(r.levels.right / plain.levels.left, c.right, 0.03) << c.balance;
  }
}

}  // namespace
