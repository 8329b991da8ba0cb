// The front end with the real process layer: a stand-in encoder that records its arguments, and
// the real encoder adapter making an MPEG file from the generated AVI.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCheckBox>
#include <QImage>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <sstream>

#include "base/folders.h"
#include "converter/adapter_support.h"
#include "converter/converter_dialog.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/process/process.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace vyro::converter;
using namespace vyro::test;
namespace proc = vyro::process;

namespace {

// Passes every call to the real backend and keeps what each start gave back.
class RecordingBackend : public proc::Backend {
 public:
  explicit RecordingBackend(proc::Backend& real) : real_(real) {}
  std::vector<proc::StartResult> starts;

  proc::StartResult start(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingDir) override {
    starts.push_back(real_.start(program, args, workingDir));
    return starts.back();
  }
  std::optional<int> startAndWait(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& workingDir, std::string* error) override {
    return real_.startAndWait(program, args, workingDir, error);
  }
  bool openDocument(const std::string& pathOrUrl) override { return real_.openDocument(pathOrUrl); }

 private:
  proc::Backend& real_;
};

// Waits until the process ends, at most `timeoutMs`: true when it has ended.
bool WaitForExit(long pid, int timeoutMs) {
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (fd < 0) return errno == ESRCH;  // already ended and reaped
  pollfd p{fd, POLLIN, 0};
  int n;
  do {
    n = poll(&p, 1, timeoutMs);
  } while (n < 0 && errno == EINTR);
  close(fd);
  return n == 1;
}

std::vector<std::string> SplitNul(const std::string& bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

class ConverterLaunch : public ::testing::Test {
 protected:
  TempDir programFolder;
  TempDir work;
  vyro::dialogs::ScopedSimulation boxes;
  RecordingBackend* recorder = nullptr;
  std::unique_ptr<CConverterDlg> d;

  void SetUp() override {
    vyro::SetProgramFolder(programFolder.path());
    auto r = std::make_unique<RecordingBackend>(proc::current());
    recorder = r.get();
    proc::install(std::move(r));
    d = MakeMainDialog();
    d->show();
  }
  void TearDown() override {
    d.reset();
    vyro::dialogs::setParentWindow(nullptr);
    proc::install(nullptr);
    vyro::SetProgramFolder({});
  }
  void type(int cid, const std::string& t) { d->edit(cid)->setText(QString::fromStdString(t)); }
  void startAndWait() {
    d->button(id::StartConversion)->click();
    ASSERT_TRUE(boxes->messages().empty()) << boxes->messages().front();
    ASSERT_EQ(recorder->starts.size(), 1u);
    ASSERT_TRUE(recorder->starts[0].started) << recorder->starts[0].error;
    ASSERT_TRUE(WaitForExit(recorder->starts[0].pid, 120000)) << "the encoder did not finish";
  }
};

}  // namespace

TEST_F(ConverterLaunch, TheProgramStartsAndAStandInEncoderGetsTheLinesArguments) {
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(d->grab().isNull());
  const fs::path standIn = programFolder / "CorvidAviCompress";
  writeFile(standIn, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.args\"\n");
  fs::permissions(standIn, fs::perms::owner_all);

  // A scripted fill: names with blanks and a leading "-", crop, joint stereo, layer I.
  type(id::InputAvi, (work / "my clip.avi").string());
  type(id::OutputMpeg, "-my out.mpg");
  d->check(id::Crop)->click();
  type(id::CropWidth, "352");
  type(id::CropHeight, "240");
  d->check(id::JointStereo)->click();
  d->combo(id::AudioMethod)->setCurrentIndex(0);
  type(id::MotionSearch, "2");
  startAndWait();

  const std::string line = d->shownCommandLine();
  EXPECT_EQ(line, "CorvidAviCompress -e -j -m 2 -s 1200 -y 20 -c 352 240 -l 1 -a 192 " +
                      (work / "my clip.avi").string() + " ./-my out.mpg");
  const std::vector<std::string> recorded = SplitNul(readFile(standIn.string() + ".args"));
  EXPECT_EQ(recorded, BuildCommand(d->settings()).args);
  // Word for word the line, except that the names keep their blanks.
  std::string joined = "CorvidAviCompress";
  for (const std::string& a : recorded) joined += " " + a;
  EXPECT_EQ(joined, line);
}

TEST_F(ConverterLaunch, DefaultSettingsConvertTheAviThroughTheAdapter) {
  fs::create_symlink(adapterPath(), programFolder / "CorvidAviCompress");
  const fs::path out = work / "converted clip.mpg";
  type(id::InputAvi, mediaFile("clip.avi").string());
  type(id::OutputMpeg, out.string());
  startAndWait();
  EXPECT_EQ(d->shownCommandLine(), "CorvidAviCompress -e -m 0 -s 1200 -y 20 -l 2 -a 128 " +
                                       mediaFile("clip.avi").string() + " " + out.string());
  ExpectDefaultMpegOfClip(out);

  // The player's backend opens it with the chosen size and rate, and draws a picture.
  vyro::media::mpvSettings().audioOutput = QStringLiteral("null");
  vyro::media::MpvEngine player;
  ASSERT_TRUE(player.valid());
  player.open(QString::fromStdString(out.string()));
  ASSERT_EQ(player.waitForOpen(20000), vyro::media::Engine::LoadState::Loaded) << player.errorText().toStdString();
  const vyro::media::ClipInfo info = player.info();
  EXPECT_TRUE(info.hasVideo);
  EXPECT_TRUE(info.hasAudio);
  EXPECT_EQ(info.width, 320);
  EXPECT_EQ(info.height, 240);
  EXPECT_NEAR(info.frameRate, 25.0, 0.01);
  EXPECT_NEAR(info.duration, 2.0, 0.1);
  QImage picture(320, 240, QImage::Format_RGB32);
  EXPECT_TRUE(player.renderTo(picture));
  player.close();
}
