// The wave recorder "capture": what a recording holds, its strings, its file, its conversions.
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <numbers>

#include "platform/cd/cd.h"
#include "platform/mci/mci.h"
#include "platform/mci/wave_file.h"
#include "support/cd_image.h"
#include "support/test_support.h"

namespace vyro::mci {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> wavData(const fs::path& file, std::string* head = nullptr) {
  const std::string bytes = test::readFile(file);
  if (head) *head = bytes.substr(0, std::min<size_t>(44, bytes.size()));
  if (bytes.size() < 44) return {};
  uint32_t size = 0;  // the data chunk's own size: a pad byte may follow
  std::memcpy(&size, bytes.data() + 40, 4);
  return std::vector<uint8_t>(bytes.begin() + 44, bytes.begin() + 44 + std::min<long>(size, long(bytes.size()) - 44));
}

std::vector<uint8_t> pattern(long sectors) {
  std::vector<uint8_t> pcm(size_t(sectors) * 2352);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = uint8_t((i * 31 + i / 2352) & 0xFF);
  return pcm;
}

// A disc of three tracks of 10 s, 10 s and 4 s.
cd::SimulatedDisc threeTracks() {
  cd::SimulatedDisc d;
  d.trackStartFrames = {150, 900, 1650};
  d.leadOutFrame = 1950;
  d.pcm = pattern(1800);
  return d;
}

// The three tracks on a simulated drive.
class Recorder : public ::testing::Test {
 protected:
  Recorder() {
    const cd::SimulatedDisc d = threeTracks();
    pcm = d.pcm;
    disc->addDrive("/sim/cd/", d);
    UseDrive("/sim/cd/");
    ok("open cdaudio alias cd wait shareable");
    ok("set cd time format tmsf wait");
  }
  ~Recorder() override { Reset(); }

  void ok(const std::string& command) {
    const int32_t rc = SendString(command);
    EXPECT_EQ(rc, Ok) << command << ": " << ErrorText(rc);
  }
  void openCapture(int bits = 16, int rate = 44100, int channels = 2) {
    ok("open new Type waveaudio Alias capture");
    ok("set capture bitspersample " + std::to_string(bits));
    ok("set capture samplespersec " + std::to_string(rate));
    ok("set capture channels " + std::to_string(channels));
  }
  // The disc's bytes of absolute frames [from, to).
  std::vector<uint8_t> frames(long from, long to) {
    return std::vector<uint8_t>(pcm.begin() + (from - 150) * 2352, pcm.begin() + (to - 150) * 2352);
  }

  test::TempDir dir;
  cd::ScopedSimulation disc;
  ScopedSimulation player;
  std::vector<uint8_t> pcm;
};

TEST_F(Recorder, ATrackRecordedNearlyToItsEndHoldsTheWholeTrack) {
  ok("seek cd to 2");
  ok("play cd");
  player->advance(500);  // the recording starts within a second of the track's start
  openCapture();
  ok("record capture");
  player->advance(8200);  // 8.7 s of the 10 s track: at least its length less 2 s
  ok("pause cd");
  const fs::path file = dir / "with blanks" / "take one.wav";
  fs::create_directories(file.parent_path());
  ok("SAVE Capture \"" + file.string() + "\"");
  EXPECT_TRUE(wavData(file) == frames(900, 1650));
}

// A recording begun within a second of its track's start holds that second: it counts towards
// the track's length less 2 s, so a media clock heard late (a busy machine) loses nothing at the end.
TEST_F(Recorder, TheSecondBeforeASnappedStartCountsAsPlayed) {
  ok("seek cd to 2");
  ok("play cd");
  player->advance(900);  // heard first 0.9 s into the 10 s track
  openCapture();
  ok("record capture");
  player->advance(7300);  // 8.2 s of the track from its start, 7.3 s of it heard while recording
  ok("pause cd");
  const fs::path file = dir / "whole.wav";
  ok("save capture " + file.string());
  const std::vector<uint8_t> got = wavData(file);
  EXPECT_EQ(got.size(), frames(900, 1650).size());
  EXPECT_TRUE(got == frames(900, 1650));
}

TEST_F(Recorder, ARecordingStartedLaterHoldsWhatPlayedAndNothingPastItsTrack) {
  struct Case {
    int before, during;  // ms heard before "record" and during it
    long from, to;       // the frames the recording holds
  } cases[] = {
      {3000, 2000, 150 + 225, 150 + 375},  // from 3 s to 5 s of track 1
      {3000, 9000, 150 + 225, 900},        // on into track 2: cut at track 1's end
      {0, 3000, 150, 150 + 225},           // from the start, a part
  };
  for (const auto& c : cases) {
    ok("seek cd to 1");
    ok("play cd");
    player->advance(c.before);
    openCapture();
    ok("record capture");
    player->advance(c.during);
    ok("stop cdaudio");
    const fs::path file = dir / "part.wav";
    ok("save capture " + file.string());
    EXPECT_TRUE(wavData(file) == frames(c.from, c.to)) << c.before << " " << c.during;
    ok("close capture");
  }
}

TEST_F(Recorder, NothingPlayedMeansTheSaveFailsAndNoFileIsLeft) {
  openCapture();
  ok("record capture");
  const fs::path file = dir / "none.wav";
  EXPECT_EQ(SendString("save capture " + file.string()), NothingRecorded);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_NE(ErrorText(NothingRecorded).find("none.wav"), std::string::npos);
}

TEST_F(Recorder, AnUnwritableFileFailsItsSaveAndNamesTheFile) {
  ok("seek cd to 3");
  ok("play cd");
  openCapture();
  ok("record capture");
  player->advance(1000);
  const fs::path file = dir / "missing" / "x.wav";
  EXPECT_EQ(SendString("save capture \"" + file.string() + "\""), WriteFailed);
  EXPECT_NE(ErrorText(WriteFailed).find(file.string()), std::string::npos) << ErrorText(WriteFailed);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(Recorder, SettingsCloseAndUnknownWords) {
  ok("open new Type waveaudio Alias capture");
  const std::pair<const char*, int32_t> cases[] = {
      {"set capture bitspersample 12", BadParameter}, {"set capture samplespersec 48000", BadParameter},
      {"set capture channels 3", BadParameter},       {"set capture volume 3", BadParameter},
      {"SET CAPTURE CHANNELS 1", Ok},                 {"set capture bitspersample x", BadParameter},
      {"open new type waveaudio alias capture", AlreadyOpen}, {"fly capture", UnknownCommand},
  };
  for (auto [command, code] : cases) EXPECT_EQ(SendString(command), code) << command;
  ok("close all");
  EXPECT_EQ(SendString("record capture"), NotOpen);
  EXPECT_EQ(SendString("status cd mode"), NotOpen);  // the CD device went too
}

TEST_F(Recorder, TheFileIsRiffPcmWithTheRightRateAndAlignment) {
  const struct {
    int bits, rate, channels;
    size_t bytes;  // for 75 frames (44100 stereo samples... at the source rate)
  } cases[] = {{16, 44100, 2, 176400}, {8, 22050, 1, 22050}, {16, 11025, 1, 22050}, {8, 44100, 2, 88200}};
  for (const auto& c : cases) {
    ok("seek cd to 1");
    ok("play cd");
    openCapture(c.bits, c.rate, c.channels);
    ok("record capture");
    player->advance(1000);
    ok("pause cd");
    const fs::path file = dir / "f.wav";
    ok("save capture " + file.string());
    std::string head;
    const auto data = wavData(file, &head);
    ASSERT_EQ(head.size(), 44u);
    auto u16 = [&](size_t at) { return int(uint8_t(head[at]) | (uint8_t(head[at + 1]) << 8)); };
    auto u32 = [&](size_t at) { return long(u16(at)) | (long(u16(at + 2)) << 16); };
    EXPECT_EQ(head.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(4), long(36 + data.size() + (data.size() & 1)));
    EXPECT_EQ(head.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);
    EXPECT_EQ(u16(22), c.channels);
    EXPECT_EQ(u32(24), c.rate);
    EXPECT_EQ(u32(28), long(c.rate * c.channels * c.bits / 8));
    EXPECT_EQ(u16(32), c.channels * c.bits / 8);
    EXPECT_EQ(u16(34), c.bits);
    EXPECT_EQ(u32(40), long(c.bytes));
    ok("close capture");
  }
}

// Under a player other than the simulated one the recorder reads the disc on its own thread while
// the device plays. Here that thread gets nothing until the save is heard (a drive far slower
// than the play clock), or its reads fail: the save must still hold every sector of the span, or
// fail and leave no file.
class Gate {
 public:
  void open() {
    std::lock_guard lock(m_);
    open_ = true;
    cv_.notify_all();
  }
  void pass() {  // bounded: a test that fails early still ends
    std::unique_lock lock(m_);
    cv_.wait_for(lock, std::chrono::seconds(20), [&] { return open_; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
};

class HeldDisc : public cd::SimulatedBackend {
 public:
  HeldDisc(Gate& gate, bool fails) : gate_(gate), fails_(fails) {}
  std::unique_ptr<cd::SectorReader> openReader(const std::string& drive, std::string* error) override {
    struct Reader : cd::SectorReader {
      HeldDisc& disc;
      std::string drive;
      Reader(HeldDisc& d, std::string dr) : disc(d), drive(std::move(dr)) {}
      bool read(long lsn, long count, std::vector<uint8_t>& out, std::string* error) override {
        disc.gate_.pass();
        if (disc.fails_) {
          if (error) *error = "the drive gave up.";
          return false;
        }
        return disc.readAudio(drive, lsn, count, out, error);
      }
    };
    if (!mediaPresent(drive)) {
      if (error) *error = "no disc.";
      return nullptr;
    }
    return std::make_unique<Reader>(*this, drive);
  }

 private:
  Gate& gate_;
  bool fails_;
};

// A play clock the test sets; it opens the gate when it hears the save (unless told not to).
class SetClockPlayer : public Player {
 public:
  SetClockPlayer(Gate& gate, long& frame, bool opensOnSave = true)
      : gate_(gate), frame_(frame), opensOnSave_(opensOnSave) {}
  ~SetClockPlayer() override { gate_.open(); }
  bool play(cd::Backend&, const std::string&, long from, long, std::string*) override {
    frame_ = from;
    return true;
  }
  Progress progress() override { return {frame_, false, {}}; }
  long pause() override { return frame_; }
  bool resume(std::string*) override { return true; }
  void stop() override {}
  void close() override { gate_.open(); }
  void heard(const std::string& command) override {
    if (opensOnSave_ && command.rfind("save", 0) == 0) gate_.open();
  }

 private:
  Gate& gate_;
  long& frame_;
  bool opensOnSave_;
};

// The three tracks on a drive read through a gate, played by a clock the test sets:
// installed for the scope.
struct HeldDrive {
  HeldDrive(bool fails, bool opensOnSave) {
    auto backend = std::make_unique<HeldDisc>(gate, fails);
    const cd::SimulatedDisc d = threeTracks();
    pcm = d.pcm;
    backend->addDrive("/sim/cd/", d);
    oldDisc = cd::exchange(std::move(backend));
    oldPlayer = exchange(std::make_unique<SetClockPlayer>(gate, frame, opensOnSave));
    UseDrive("/sim/cd/");
  }
  ~HeldDrive() {
    Reset();
    exchange(std::move(oldPlayer));
    cd::exchange(std::move(oldDisc));
  }
  Gate gate;
  long frame = 0;
  std::vector<uint8_t> pcm;
  std::unique_ptr<cd::Backend> oldDisc;
  std::unique_ptr<Player> oldPlayer;
};

TEST(RecorderReadingWhileItPlays, TheSaveHoldsEverySectorOfTheSpanOrFails) {
  struct Case {
    bool fails;
    long heardTo;     // the play clock at the pause (track 2 runs 900 to 1650)
    long from, to;    // what the file holds (from == to: the save fails)
  } cases[] = {
      {false, 1620, 900, 1650},  // nearly the whole track: all of it
      {false, 1200, 900, 1200},  // a part: every sector of it
      {true, 1620, 0, 0},        // the drive fails: ReadFailed, no file
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    HeldDrive held(c.fails, true);
    long& frame = held.frame;
    const std::vector<uint8_t>& pcm = held.pcm;
    EXPECT_EQ(SendString("open cdaudio alias cd wait shareable"), Ok);
    EXPECT_EQ(SendString("set cd time format tmsf wait"), Ok);
    EXPECT_EQ(SendString("seek cd to 2"), Ok);
    EXPECT_EQ(SendString("play cd"), Ok);
    EXPECT_EQ(SendString("open new Type waveaudio Alias capture"), Ok);
    EXPECT_EQ(SendString("set capture bitspersample 16 samplespersec 44100 channels 2"), Ok);
    EXPECT_EQ(SendString("record capture"), Ok);
    frame = c.heardTo;
    EXPECT_EQ(SendString("pause cd"), Ok);
    const fs::path file = dir / "take.wav";
    const int32_t rc = SendString("save capture " + file.string());
    if (c.from == c.to) {
      EXPECT_EQ(rc, ReadFailed);
      EXPECT_NE(ErrorText(rc).find("the drive gave up."), std::string::npos) << ErrorText(rc);
      EXPECT_FALSE(fs::exists(file));
    } else {
      EXPECT_EQ(rc, Ok) << ErrorText(rc);
      const std::vector<uint8_t> got = wavData(file);
      const std::vector<uint8_t> want(pcm.begin() + (c.from - 150) * 2352, pcm.begin() + (c.to - 150) * 2352);
      EXPECT_EQ(got.size(), want.size()) << c.heardTo;
      EXPECT_TRUE(got == want) << c.heardTo;
    }
  }
}

// A save that waits for a drive slower than the play clock lets the window's events run; a
// command that one of them sends fails as busy and leaves the recorder alone.
TEST(RecorderReadingWhileItPlays, TheWindowsEventsRunWhileASaveWaitsForTheDrive) {
  test::TempDir dir;
  HeldDrive held(false, false);
  const std::vector<uint8_t>& pcm = held.pcm;
  for (const char* c : {"open cdaudio alias cd wait shareable", "set cd time format tmsf wait", "seek cd to 2",
                        "play cd", "open new Type waveaudio Alias capture",
                        "set capture bitspersample 16 samplespersec 44100 channels 2", "record capture"})
    EXPECT_EQ(SendString(c), Ok) << c;
  held.frame = 975;
  EXPECT_EQ(SendString("pause cd"), Ok);
  // The drive gives nothing until an event of the window has run.
  bool ran = false;
  int32_t nested = -1;
  std::string nestedText;
  QTimer::singleShot(0, [&] {
    ran = true;
    nested = SendString("close all");
    nestedText = ErrorText(nested);
    held.gate.open();
  });
  const fs::path file = dir / "take.wav";
  const int32_t rc = SendString("save capture " + file.string());
  EXPECT_TRUE(ran);
  EXPECT_EQ(nested, Busy);
  EXPECT_NE(nestedText.find("close all"), std::string::npos) << nestedText;
  ASSERT_EQ(rc, Ok) << ErrorText(rc);
  EXPECT_TRUE(wavData(file) == std::vector<uint8_t>(pcm.begin() + (900 - 150) * 2352, pcm.begin() + (975 - 150) * 2352));
  EXPECT_EQ(SendString("close all"), Ok);
}

// The real reader (libcdio-paranoia) on a BIN/CUE image registered as a drive.
TEST(RecorderOnAnImage, TheParanoiaReaderGivesTheImagesBytes) {
  test::TempDir dir;
  const test::CdImage image = test::WriteCdImage(dir.path(), {150, 263});
  const std::string folder = (dir / "drive").string() + "/";
  cd::RegisterImage(folder, image.cue.string());
  std::string why;
  auto reader = cd::current().openReader(folder, &why);
  ASSERT_TRUE(reader) << why;
  std::vector<uint8_t> out;
  ASSERT_TRUE(reader->read(150, 263, out, &why)) << why;
  EXPECT_TRUE(out == test::CdImagePcm(image, 150, 263));
  ASSERT_TRUE(reader->read(10, 20, out, &why)) << why;
  EXPECT_TRUE(out == test::CdImagePcm(image, 10, 20));
  EXPECT_FALSE(reader->read(400, 50, out, &why));
  reader.reset();
  cd::UnregisterImage(folder);
}

// A signal whose channels differ, so that the mix-down means something.
std::vector<uint8_t> twoTones(long frames) {
  std::vector<uint8_t> pcm(size_t(frames) * 4);
  for (long n = 0; n < frames; ++n) {
    const auto l = int16_t(std::lround(12000 * std::sin(2 * std::numbers::pi * 440 * double(n) / 44100)));
    const auto r = int16_t(std::lround(9000 * std::sin(2 * std::numbers::pi * 1250 * double(n) / 44100)));
    std::memcpy(&pcm[size_t(n) * 4], &l, 2);
    std::memcpy(&pcm[size_t(n) * 4 + 2], &r, 2);
  }
  return pcm;
}

TEST(WaveConversion, LiesWithinASmallRmsOfSoxsOwnConversion) {
  test::TempDir dir;
  const std::vector<uint8_t> pcm = twoTones(44100);
  test::writeFile(dir / "in.raw", std::string(pcm.begin(), pcm.end()));
  const struct {
    WaveFormat f;
    double limit;  // RMS in units of the output's least step
  } cases[] = {{{8, 22050, 1}, 0.8}, {{8, 11025, 1}, 0.8}, {{16, 22050, 2}, 40}, {{16, 44100, 1}, 0.6}};
  for (const auto& c : cases) {
    const std::string out = (dir / "sox.wav").string();
    QProcess sox;
    sox.start("sox", {"-D", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2",
                      QString::fromStdString((dir / "in.raw").string()), "-r", QString::number(c.f.rate), "-c",
                      QString::number(c.f.channels), "-b", QString::number(c.f.bits),
                      QString::fromStdString(out)});
    ASSERT_TRUE(sox.waitForFinished(30000));
    ASSERT_EQ(sox.exitCode(), 0) << sox.readAllStandardError().toStdString();
    const std::vector<uint8_t> theirs = wavData(out);
    const std::vector<uint8_t> ours = ConvertCdAudio(pcm, c.f);
    ASSERT_EQ(ours.size(), theirs.size()) << c.f.bits << " " << c.f.rate << " " << c.f.channels;
    // Away from the edges, where the two filters start differently.
    const size_t bytesPer = size_t(c.f.bits / 8);
    const size_t n = ours.size() / bytesPer, skip = n / 10;
    double sum = 0;
    for (size_t i = skip; i < n - skip; ++i) {
      auto value = [&](const std::vector<uint8_t>& v) {
        return bytesPer == 1 ? double(v[i]) - 128 : double(int16_t(uint16_t(v[2 * i] | (v[2 * i + 1] << 8))));
      };
      const double d = value(ours) - value(theirs);
      sum += d * d;
    }
    EXPECT_LT(std::sqrt(sum / double(n - 2 * skip)), c.limit) << c.f.bits << " " << c.f.rate << " " << c.f.channels;
  }
}

}  // namespace
}  // namespace vyro::mci
