// The CD device on libmpv, playing a BIN/CUE image registered as a drive.
#include "base/shared_library.h"
#include "platform/cd/cd.h"
#include "platform/mci/mci.h"
#include "platform/mediaplayer/mpv_engine.h"

#include <gtest/gtest.h>

#include "support/cd_image.h"
#include "support/test_support.h"
#include "support/wait_for.h"

namespace vyro::mci {
namespace {

class ImageDrive : public ::testing::Test {
 protected:
  ImageDrive() {
    // Three tracks of 2, 4 and 1.5 seconds.
    image = test::WriteCdImage(dir.path(), {150, 300, 113});
    folder = (dir / "cdrom").string() + "/";
    cd::RegisterImage(folder, image.cue.string());
    UseDrive(folder + "Track02.cda");
  }
  ~ImageDrive() override {
    Reset();  // the engine and its reader end before the image goes
    cd::UnregisterImage(folder);
    media::mpvSettings() = media::MpvSettings{};
  }

  void soundTo(const std::filesystem::path& wav) {
    media::mpvSettings().audioOutput = QStringLiteral("pcm");
    media::mpvSettings().pcmFile = QString::fromStdString(wav.string());
  }

  std::string query(const std::string& command) {
    std::string reply;
    const int32_t rc = SendString(command, &reply, 30);
    EXPECT_EQ(rc, Ok) << command << ": " << ErrorText(rc);
    return reply;
  }

  // Waits (bounded) until the device has played out its span.
  bool playedOut() {
    return test::waitFor([&] { return query("status cd mode") == "stopped"; }, 60000);
  }

  test::TempDir dir;
  test::CdImage image;
  std::string folder;
};

TEST_F(ImageDrive, Track2PlayedToAFileIsTheTracksSound) {
  const auto wav = dir / "track2.wav";
  soundTo(wav);
  ASSERT_EQ(SendString("open cdaudio alias cd wait shareable"), Ok) << ErrorText(NoDrive);
  ASSERT_EQ(SendString("set cd time format tmsf wait"), Ok);
  EXPECT_EQ(query("status cd number of tracks wait"), "3");
  EXPECT_EQ(query("status cd length track 2"), "00:04:00");
  ASSERT_EQ(SendString("play cd from 2 to 3"), Ok) << ErrorText(PlayFailed);
  ASSERT_TRUE(playedOut());
  EXPECT_EQ(query("status cd position"), "03:00:00:00");
  ASSERT_EQ(SendString("close all"), Ok);  // the engine closes the file

  const std::vector<uint8_t> heard = test::WavData(wav);
  const std::vector<uint8_t> track2 = test::CdImagePcm(image, image.startFrames[1] - 150, image.trackFrames[1]);
  EXPECT_TRUE(test::IsPlayedSound(heard, track2)) << heard.size() << " bytes for " << track2.size();
}

TEST_F(ImageDrive, PlayWithoutAnEndPlaysToTheEndOfTheDisc) {
  const auto wav = dir / "rest.wav";
  soundTo(wav);
  ASSERT_EQ(SendString("open cdaudio alias cd wait shareable"), Ok);
  ASSERT_EQ(SendString("set cd time format tmsf wait"), Ok);
  ASSERT_EQ(SendString("seek cd to  2"), Ok);
  ASSERT_EQ(SendString("play cd"), Ok);
  ASSERT_TRUE(playedOut());
  EXPECT_EQ(query("status cd position"), "03:00:01:38");  // the lead-out: track 3 is 113 frames
  ASSERT_EQ(SendString("close all"), Ok);
  const std::vector<uint8_t> rest =
      test::CdImagePcm(image, image.startFrames[1] - 150, image.trackFrames[1] + image.trackFrames[2]);
  EXPECT_TRUE(test::IsPlayedSound(test::WavData(wav), rest));
}

// In real time (no sound device: the null output keeps the clock), the position moves on, holds
// while paused and goes on after.
TEST_F(ImageDrive, ThePositionAdvancesInRealTimeAndHoldsWhilePaused) {
  media::mpvSettings().audioOutput = QStringLiteral("null");
  ASSERT_EQ(SendString("open cdaudio alias cd wait shareable"), Ok);
  ASSERT_EQ(SendString("set cd time format milliseconds"), Ok);
  ASSERT_EQ(SendString("seek cd to 4000"), Ok);  // track 2
  ASSERT_EQ(SendString("play cd"), Ok);
  auto position = [&] { return std::stol(query("status cd position")); };
  ASSERT_TRUE(test::waitFor([&] { return position() >= 4300; }, 20000)) << position();
  ASSERT_EQ(SendString("pause cd"), Ok);
  EXPECT_EQ(query("status cd mode"), "paused");
  const long held = position();
  EXPECT_GE(held, 4300);
  EXPECT_LT(held, 8000);
  // Still held a little later (waiting for events, not a clock: the engine has nothing to do).
  test::waitFor([] { return false; }, 300);
  EXPECT_EQ(position(), held);
  ASSERT_EQ(SendString("play cd"), Ok);
  ASSERT_TRUE(test::waitFor([&] { return position() >= held + 200; }, 20000));
  ASSERT_EQ(SendString("stop cd"), Ok);
  EXPECT_EQ(query("status cd mode"), "stopped");
}

// Opening the device and asking about the disc does not bring the media engine in.
TEST_F(ImageDrive, OnlyPlayingLoadsTheMediaEngine) {
  media::mpvSettings().audioOutput = QStringLiteral("null");
  ASSERT_EQ(SendString("open cdaudio alias cd wait shareable"), Ok);
  ASSERT_EQ(SendString("set cd time format tmsf wait"), Ok);
  EXPECT_EQ(query("status cd media present"), "true");
  EXPECT_EQ(query("status cd length track 1"), "00:02:00");
  ASSERT_EQ(SendString("seek cd to  3"), Ok);
  EXPECT_FALSE(media::mpvLibrary().Loaded());
  ASSERT_EQ(SendString("play cd"), Ok);
  EXPECT_TRUE(media::mpvLibrary().Loaded());
}

// An image whose sound file has gone: the play ends at once, where it started.
TEST_F(ImageDrive, AnUnreadableDiscEndsThePlayWhereItWas) {
  media::mpvSettings().audioOutput = QStringLiteral("null");
  ASSERT_EQ(SendString("open cdaudio alias cd wait shareable"), Ok);
  ASSERT_EQ(SendString("set cd time format tmsf"), Ok);
  std::filesystem::remove(image.bin);
  EXPECT_EQ(SendString("play cd from 2"), Ok);  // the engine starts; the reading fails
  ASSERT_TRUE(playedOut());
  EXPECT_EQ(query("status cd position"), "02:00:00:00");
}

}  // namespace
}  // namespace vyro::mci
