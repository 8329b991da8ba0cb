// The front end with the real process layer: a stand-in encoder that records its arguments, and
// the real encoder adapter making an MPEG file from the generated AVI.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QImage>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "base/folders.h"
#include "converter/adapter_support.h"
#include "converter/converter_dialog.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/process/process.h"
#include "support/child_program.h"
#include "support/test_support.h"
#include "support/wait_for.h"

namespace fs = std::filesystem;
using namespace vyro::converter;
using namespace vyro::test;
namespace proc = vyro::process;

namespace {

// Passes every call to the real backend and keeps what each watched start gave back.
class RecordingBackend : public proc::Backend {
 public:
  explicit RecordingBackend(proc::Backend& real) : real_(real) {}
  std::vector<proc::StartResult> starts;

  proc::StartResult start(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingDir) override {
    return real_.start(program, args, workingDir);
  }
  std::optional<int> startAndWait(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& workingDir, std::string* error) override {
    return real_.startAndWait(program, args, workingDir, error);
  }
  proc::WatchedStart startWatched(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& workingDir, proc::Watch watch) override {
    proc::WatchedStart s = real_.startWatched(program, args, workingDir, std::move(watch));
    starts.push_back(s.result);
    return s;
  }
  bool openDocument(const std::string& pathOrUrl) override { return real_.openDocument(pathOrUrl); }

 private:
  proc::Backend& real_;
};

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

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Where the process a stand-in ffmpeg starts of its own runs: in ffmpeg's process group, or in a
// session of its own that it made with setsid (and so out of every group the encoder signals).
enum class Leftover { InTheGroup, OwnSession };

// A stand-in ffmpeg that ignores the request to stop (and the end of its reader) and starts a
// process of its own, which ignores it too; it writes its pid and that process's into `pids`, then
// a progress line again and again. The process in a session of its own ends once `folder` is gone.
std::string FfmpegThatIgnoresStop(const fs::path& pids, Leftover leftover, const fs::path& folder) {
  const std::string own = leftover == Leftover::InTheGroup
                              ? "sleep 1000 &\n"
                              : "setsid sh -c 'while [ -e \"$1\" ]; do sleep 0.2; done' sh '" + folder.string() + "' &\n";
  return "#!/bin/sh\ntrap '' TERM PIPE\n" + own + "echo \"$$ $!\" > '" + pids.string() + ".new'\nmv '" +
         pids.string() + ".new' '" + pids.string() + "'\nwhile :; do printf 'frame=1\\r' >&2; sleep 0.2; done\n";
}

// Whether process `pid` runs in a session of its own (it leads its own group).
bool LeftItsGroup(long pid) {
  const auto stat = StatOfProcess(pid);
  return stat && stat->group == pid;
}

// Whether nothing of an encoder's run is left: neither the encoder nor the processes of its ffmpeg
// (its own first), and no process in the group of any of them.
bool NothingLeft(long encoder, const std::vector<long>& ffmpeg) {
  for (const long pid : ffmpeg)
    if (ProcessRuns(pid) || !RunningInGroup(pid).empty()) return false;
  return !ProcessRuns(encoder) && RunningInGroup(encoder).empty();
}

// The numbers a stand-in wrote into `file`, once it holds `count` of them.
std::vector<long> NumbersIn(const fs::path& file, size_t count) {
  std::istringstream in(readFile(file));
  std::vector<long> numbers;
  for (long n = 0; in >> n;) numbers.push_back(n);
  return numbers.size() == count ? numbers : std::vector<long>{};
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
  // The real encoder adapter, with the stand-in `script` first on PATH as its ffmpeg, converting
  // the generated clip into the folder `outFolder`.
  fs::path outFolder;
  std::optional<ScopedEnv> path;
  void useStandInFfmpeg(const std::string& script) {
    writeStandInFfmpeg(script);
    const char* old = std::getenv("PATH");
    path.emplace("PATH", standInFfmpeg().parent_path().string() + ":" + (old ? old : "/usr/bin:/bin"));
    fs::create_symlink(adapterPath(), programFolder / "CorvidAviCompress");
    outFolder = work / "out";
    fs::create_directories(outFolder);
    type(id::InputAvi, mediaFile("clip.avi").string());
    type(id::OutputMpeg, (outFolder / "out.mpg").string());
  }
  // The stand-in ffmpeg, written anew: the next run starts this one.
  void writeStandInFfmpeg(const std::string& script) {
    const fs::path bin = work / "bin";
    fs::create_directories(bin);
    writeFile(bin / "ffmpeg", script);
    fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
  }
  fs::path standInFfmpeg() const { return work / "bin" / "ffmpeg"; }
  // The window of the one encoder run started (looked up again after every wait).
  EncoderWindow* run() {
    const auto windows = d->encoderWindows();
    return windows.size() == 1 ? windows[0] : nullptr;
  }
  // Start, and the encoder's run to its end, as its window reports it.
  void startAndWait() {
    d->button(id::StartConversion)->click();
    ASSERT_TRUE(boxes->messages().empty()) << boxes->messages().front();
    ASSERT_EQ(recorder->starts.size(), 1u);
    ASSERT_TRUE(recorder->starts[0].started) << recorder->starts[0].error;
    ASSERT_TRUE(waitFor([&] { return run() && run()->ExitCode(); }, 120000)) << "the encoder did not finish";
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
  // Its window showed ffmpeg's progress and says that it ended; there is no box.
  EXPECT_EQ(run()->ExitCode(), 0);
  EXPECT_TRUE(Has(run()->Console(), "time=00:00:02")) << run()->Console();
  EXPECT_EQ(run()->Status(), "Ended: the conversion to \"" + out.string() + "\" is done.");
  EXPECT_TRUE(boxes->messages().empty());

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

// The encoder's window shows what it writes while it runs (a progress line rewriting itself), and
// then that it ended; Stop on a running encoder ends it and its window.
TEST_F(ConverterLaunch, TheEncodersProgressShowsWhileItRunsAndThatItEndedAfter) {
  const fs::path standIn = programFolder / "CorvidAviCompress";
  // It goes on once the test has seen its progress (and ends when the test's folder goes).
  writeFile(standIn, "#!/bin/sh\nprintf 'encoding\\n'\nprintf 'time=00:00:01.00\\r'\n"
                     "while [ ! -e \"$0.go\" ] && [ -e \"$0\" ]; do sleep 0.05; done\nprintf 'time=00:00:02.00\\n'\n");
  fs::permissions(standIn, fs::perms::owner_all);
  const std::string out = (work / "out.mpg").string();
  type(id::InputAvi, (work / "in.avi").string());
  type(id::OutputMpeg, out);
  d->button(id::StartConversion)->click();
  ASSERT_TRUE(waitFor([&] { return run() && Has(run()->Console(), "time=00:00:01.00"); }, 60000))
      << (run() ? run()->Console() : "no window");
  EXPECT_TRUE(run()->Running());
  EXPECT_TRUE(run()->isVisible());
  EXPECT_EQ(run()->Console(), "encoding\ntime=00:00:01.00");
  EXPECT_EQ(run()->Status(), "Converting to \"" + out + "\"...");
  EXPECT_EQ(run()->Button()->text(), "&Stop");
  writeFile(standIn.string() + ".go", "");
  ASSERT_TRUE(waitFor([&] { return run() && run()->ExitCode(); }, 60000));
  EXPECT_EQ(*run()->ExitCode(), 0);
  EXPECT_EQ(run()->Console(), "encoding\ntime=00:00:02.00");  // the progress line rewrote itself
  EXPECT_EQ(run()->Status(), "Ended: the conversion to \"" + out + "\" is done.");
  EXPECT_EQ(run()->Button()->text(), "&Close");
  EXPECT_TRUE(boxes->messages().empty());
  run()->Button()->click();
  ASSERT_TRUE(waitFor([&] { return d->encoderWindows().empty(); }));

  // Stop while it runs: the encoder is ended, its window goes, and no box follows.
  fs::remove(standIn.string() + ".go");
  d->button(id::StartConversion)->click();
  ASSERT_TRUE(waitFor([&] { return run() && Has(run()->Console(), "time=00:00:01.00"); }, 60000));
  ASSERT_EQ(recorder->starts.size(), 2u);
  const long pid = recorder->starts[1].pid;
  run()->Button()->click();
  ASSERT_TRUE(waitFor([&] { return d->encoderWindows().empty(); }));
  EXPECT_TRUE(waitFor([&] { return !ProcessRuns(pid); }, 60000)) << "the stopped encoder still runs";
  EXPECT_TRUE(boxes->messages().empty());
}

// An output in a folder the encoder cannot write: the box gives the encoder's own words and its
// exit status, its window says it failed, and nothing is written.
TEST_F(ConverterLaunch, AnOutputInAReadOnlyFolderGivesABoxWithTheEncodersErrorAndExitStatus) {
  const fs::path readOnly = work / "read-only";
  fs::create_directories(readOnly);
  const fs::path input = work / "clip.avi";
  fs::copy_file(mediaFile("clip.avi"), input);
  ::chmod(readOnly.c_str(), 0555);
  const fs::path encoder = programFolder / "CorvidAviCompress";
  if (::geteuid() == 0) {
    // The super-user writes into any folder: the encoder runs as an ordinary user instead.
    const auto setpriv = proc::LocateProgram("setpriv");
    if (!setpriv) GTEST_SKIP() << "run by the super-user without setpriv (util-linux): no folder is read-only";
    ::chmod(work.path().c_str(), 0755);
    ::chmod(input.c_str(), 0644);
    writeFile(encoder, "#!/bin/sh\nexec " + *setpriv + " --reuid=65534 --regid=65534 --clear-groups -- '" +
                           adapterPath().string() + "' \"$@\"\n");
    fs::permissions(encoder, fs::perms::owner_all);
  } else {
    fs::create_symlink(adapterPath(), encoder);
  }
  const std::string out = (readOnly / "clip.mpg").string();
  type(id::InputAvi, input.string());
  type(id::OutputMpeg, out);
  d->button(id::StartConversion)->click();
  ASSERT_TRUE(waitFor([&] { return !boxes->messages().empty(); }, 60000))
      << (run() ? run()->Console() : "no window");
  ASSERT_EQ(boxes->messages().size(), 1u);
  const auto& box = boxes->calls.back();
  EXPECT_EQ(box.title, kProgramTitle);
  EXPECT_EQ(box.style, vyro::dialogs::OKOnly + vyro::dialogs::Critical);
  EXPECT_EQ(box.prompt.rfind("The conversion to \"" + out + "\" failed: CorvidAviCompress ended with exit status 5:", 0), 0u)
      << box.prompt;
  EXPECT_TRUE(Has(box.prompt, "cannot write in the output folder \"" + readOnly.string() + "\"")) << box.prompt;
  ASSERT_TRUE(run());
  EXPECT_EQ(run()->ExitCode(), 5);
  EXPECT_EQ(run()->Status(), "Failed with exit status 5.");
  EXPECT_TRUE(Has(run()->Console(), "cannot write in the output folder")) << run()->Console();
  EXPECT_TRUE(fs::is_empty(readOnly));
  ::chmod(readOnly.c_str(), 0755);
}

// Exit with an encoder running: the dialog's end waits while its window is open, the windows of
// encoders that ended close, and the wait ends when the user closes the last window.
TEST_F(ConverterLaunch, AfterExitTheProgramStaysWhileAnEncodersWindowIsOpen) {
  const fs::path standIn = programFolder / "CorvidAviCompress";
  writeFile(standIn, "#!/bin/sh\nwhile [ ! -e \"$0.go\" ] && [ -e \"$0\" ]; do sleep 0.05; done\necho done\n");
  fs::permissions(standIn, fs::perms::owner_all);
  type(id::InputAvi, (work / "in.avi").string());
  type(id::OutputMpeg, (work / "first.mpg").string());
  d->button(id::StartConversion)->click();
  writeFile(standIn.string() + ".go", "");
  ASSERT_TRUE(waitFor([&] { return run() && run()->ExitCode(); }, 60000));
  fs::remove(standIn.string() + ".go");
  type(id::OutputMpeg, (work / "second.mpg").string());
  d->button(id::StartConversion)->click();
  ASSERT_EQ(d->encoderWindows().size(), 2u);
  d->button(id::Exit)->click();
  EXPECT_FALSE(d->isVisible());
  // The user lets the encoder end and closes its window; the wait ends then (or the test's own
  // bound closes everything, and fails).
  bool closedByTheUser = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    const auto windows = d->encoderWindows();
    if (windows.size() == 1 && windows[0]->Running()) writeFile(standIn.string() + ".go", "");
    if (windows.size() == 1 && windows[0]->ExitCode()) {
      closedByTheUser = true;
      windows[0]->Button()->click();
    }
  });
  user.start(20);
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, [&] {
    for (EncoderWindow* w : d->encoderWindows()) w->close();
  });
  bound.start(60000);
  d->waitForEncoderWindows();
  EXPECT_TRUE(closedByTheUser);
  EXPECT_TRUE(bound.isActive()) << "the wait did not end when the last window closed";
  EXPECT_TRUE(d->encoderWindows().empty());
}

// The line the encoder's window shows `fromEnd` lines above its last one (0: the line being written).
QString ShownLine(const EncoderWindow& w, int fromEnd) {
  QTextBlock block = w.findChild<QPlainTextEdit*>()->document()->lastBlock();
  for (int i = 0; i < fromEnd && block.isValid(); ++i) block = block.previous();
  return block.text();
}

// What the window keeps of an encoder's output stays within its bound: the last 2000 lines, of
// each at most its last 1000 bytes after the mark of a cut (also of the line being written), and
// nothing more of the encoder's error words; its text shows no more than that.
void ExpectKeptWithinTheBound(const EncoderWindow& w) {
  constexpr size_t kLines = 2000, kLine = 1000 + 3;
  for (const ConsoleText* kept : {&w.KeptOutput(), &w.KeptErrors()}) {
    EXPECT_LE(kept->lines().size(), kLines);
    size_t longest = kept->current().size();
    for (const std::string& line : kept->lines()) longest = std::max(longest, line.size());
    EXPECT_LE(longest, kLine);
    // The line being written holds at most twice its kept end until it is cut back.
    EXPECT_LE(kept->KeptBytes(), kLines * kLine + 2 * 1000);
  }
  const QTextDocument* doc = w.findChild<QPlainTextEdit*>()->document();
  EXPECT_LE(doc->blockCount(), int(kLines) + 1);
  EXPECT_LE(doc->characterCount(), int((kLines + 1) * (kLine + 1)));
}

// An encoder whose ffmpeg writes 2500 lines of 3000 bytes, then 30 MB without a line end, and goes
// on writing: the window keeps and shows only the last lines, and of each its end; it takes the
// flood in with bounded work for each piece and shows only the end of the line, and a click on
// Stop, queued behind the output as a user's click is, ends the run.
TEST_F(ConverterLaunch, AFloodOfOutputWithoutLineEndsLeavesTheWindowAnsweringAndStopEndsIt) {
  const fs::path pidFile = work / "ffmpeg.pid";
  const fs::path flood = work / "flood";
  useStandInFfmpeg("#!/bin/sh\necho $$ > '" + pidFile.string() + ".new'\nmv '" + pidFile.string() + ".new' '" +
                   pidFile.string() + "'\n"
                   "long=$(head -c 3000 /dev/zero | tr '\\0' L)\ni=0\n"
                   "while [ $i -lt 2500 ]; do i=$((i+1)); printf '%s line %d\\n' \"$long\" $i; done >&2\n"
                   "while [ ! -e '" + flood.string() + "' ]; do sleep 0.05; done\n"
                   "head -c 31457280 /dev/zero | tr '\\0' x >&2\nprintf 'END-OF-FLOOD' >&2\n"
                   "exec tr '\\0' Z < /dev/zero >&2\n");
  d->button(id::StartConversion)->click();
  ASSERT_TRUE(waitFor([&] { return run() && !NumbersIn(pidFile, 1).empty(); }, 60000))
      << (run() ? run()->Console() : "no window");
  const long ffmpeg = NumbersIn(pidFile, 1)[0];
  const long adapter = recorder->starts.at(0).pid;
  // (The window's last lines are read from its text's end: its whole text is 2 MB by now.)
  ASSERT_TRUE(waitFor([&] { return run() && ShownLine(*run(), 1).endsWith(" line 2500"); }, 90000))
      << "the window did not take in the encoder's lines";
  {
    SCOPED_TRACE("after the lines");
    EXPECT_GE(run()->KeptOutput().ended(), 2500u);
    ASSERT_EQ(run()->KeptOutput().lines().size(), 2000u);
    EXPECT_EQ(run()->KeptOutput().lines().front(), ConsoleText::kCutMark + std::string(1000 - 9, 'L') + " line 501");
    EXPECT_EQ(run()->KeptOutput().lines().back(), ConsoleText::kCutMark + std::string(1000 - 10, 'L') + " line 2500");
    ExpectKeptWithinTheBound(*run());
  }
  // Every change of the window's text from here on, as its document reports it.
  int mostAdded = 0, heldBefore = 0, mostHeld = 0;
  {
    QTextDocument* doc = run()->findChild<QPlainTextEdit*>()->document();
    heldBefore = mostHeld = doc->characterCount();
    QObject::connect(doc, &QTextDocument::contentsChange, doc, [&mostAdded, &mostHeld, doc](int, int, int added) {
      mostAdded = std::max(mostAdded, added);
      mostHeld = std::max(mostHeld, doc->characterCount());
    });
  }
  writeFile(flood, "");
  // What comes after the 30 MB shows: the window got through them.
  ASSERT_TRUE(waitFor([&] { return run() && ShownLine(*run(), 0).endsWith(QString(64, 'Z')); }, 90000))
      << "the window did not take in the encoder's output";
  const QString shown = ShownLine(*run(), 0);
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8(ConsoleText::kCutMark))) << shown.left(200).toStdString();
  EXPECT_LE(shown.size(), 1001);
  EXPECT_LE(mostAdded, 4096);
  EXPECT_LE(mostHeld, heldBefore + 4096);
  {
    SCOPED_TRACE("in the flood");
    EXPECT_EQ(run()->KeptOutput().lines().size(), 2000u);
    ExpectKeptWithinTheBound(*run());
  }

  QMetaObject::invokeMethod(run()->Button(), &QPushButton::click, Qt::QueuedConnection);
  ASSERT_TRUE(waitFor([&] { return d->encoderWindows().empty(); }, 60000)) << "Stop did not act";
  EXPECT_TRUE(waitFor([&] { return NothingLeft(adapter, {ffmpeg}); }, 60000)) << "a process of the run still runs";
  EXPECT_TRUE(fs::is_empty(outFolder));
  EXPECT_TRUE(boxes->messages().empty());
}

// An encoder whose ffmpeg ignores the request to stop and has started a process of its own, in its
// group or in a session of its own: Stop, closing the encoder's window and the program's end each
// end every process of the run and leave no temporary file, and none of them holds the window: it
// goes on answering while the run is being ended.
TEST_F(ConverterLaunch, StopClosingTheWindowAndTheProgramsEndEndTheWholeRun) {
  const fs::path pids = work / "ffmpeg.pids";
  useStandInFfmpeg(FfmpegThatIgnoresStop(pids, Leftover::InTheGroup, work.path()));
  enum class Ending { Stop, CloseWindow, ProgramEnd };
  for (const Leftover leftover : {Leftover::InTheGroup, Leftover::OwnSession}) {
    writeStandInFfmpeg(FfmpegThatIgnoresStop(pids, leftover, work.path()));
    if (d->isHidden()) {
      // The program ended with the rows before: it starts again.
      d = MakeMainDialog();
      d->show();
      type(id::InputAvi, mediaFile("clip.avi").string());
      type(id::OutputMpeg, (outFolder / "out.mpg").string());
    }
    for (const Ending ending : {Ending::Stop, Ending::CloseWindow, Ending::ProgramEnd}) {
      SCOPED_TRACE("leftover " + std::to_string(int(leftover)) + ", ending " + std::to_string(int(ending)));
      fs::remove(pids);
      d->button(id::StartConversion)->click();
      ASSERT_TRUE(waitFor([&] { return run() && Has(run()->Console(), "frame=1") && !NumbersIn(pids, 2).empty(); },
                          60000))
          << (run() ? run()->Console() : "no window");
      const long adapter = recorder->starts.back().pid;
      const std::vector<long> ffmpeg = NumbersIn(pids, 2);
      ASSERT_TRUE(ProcessRuns(ffmpeg[0]) && ProcessRuns(ffmpeg[1]));
      ASSERT_TRUE(leftover == Leftover::InTheGroup || waitFor([&] { return LeftItsGroup(ffmpeg[1]); }, 60000));
      ASSERT_FALSE(fs::is_empty(outFolder)) << "no temporary file";
      const auto ended = [&] { return NothingLeft(adapter, ffmpeg); };
      // The event loop's beats while the run is being ended.
      int beatsWhileEnding = 0;
      QTimer beat;
      QObject::connect(&beat, &QTimer::timeout, [&] {
        if (ProcessRuns(ffmpeg[0])) ++beatsWhileEnding;
      });
      beat.start(10);
      switch (ending) {
        case Ending::Stop: run()->Button()->click(); break;
        case Ending::CloseWindow: run()->close(); break;
        case Ending::ProgramEnd:
          // Exit, then the user closes the last encoder window: the program ends when the wait for
          // its windows is over, and nothing of the run is left then.
          d->button(id::Exit)->click();
          QTimer::singleShot(0, d.get(), [this] {
            for (EncoderWindow* w : d->encoderWindows()) w->close();
          });
          d->waitForEncoderWindows();
          // Every process of the run has been killed by then, and goes without any help.
          EXPECT_TRUE(waitWithoutEvents(ended, 10000)) << "a process of the run outlived the program";
          EXPECT_TRUE(fs::is_empty(outFolder));
          break;
      }
      EXPECT_TRUE(d->encoderWindows().empty());
      ASSERT_TRUE(waitFor(ended, 60000)) << "a process of the run still runs";
      EXPECT_GT(beatsWhileEnding, 0) << "the window did not answer while the run was being ended";
      EXPECT_TRUE(fs::is_empty(outFolder)) << fs::directory_iterator(outFolder)->path();
      EXPECT_TRUE(boxes->messages().empty());
    }
  }
}

// The program's end by a kill, with an encoder whose ffmpeg ignores the request to stop and has
// started a process of its own, in its group or in a session of its own: the encoder is asked to
// end with the program and ends everything its ffmpeg started, leaving no temporary file.
TEST_F(ConverterLaunch, AKilledProgramLeavesNothingOfTheRun) {
  const fs::path pids = work / "ffmpeg.pids";
  useStandInFfmpeg(FfmpegThatIgnoresStop(pids, Leftover::InTheGroup, work.path()));
  for (const Leftover leftover : {Leftover::InTheGroup, Leftover::OwnSession}) {
    SCOPED_TRACE("leftover " + std::to_string(int(leftover)));
    writeStandInFfmpeg(FfmpegThatIgnoresStop(pids, leftover, work.path()));
    fs::remove(pids);
    ChildProgram program(VYRO_CONVERTER_END_HELPER, {programFolder.path().string(), mediaFile("clip.avi").string(),
                                                    (outFolder / "out.mpg").string()});
    ASSERT_TRUE(program.WaitFor("RUNNING", std::chrono::seconds(60))) << program.said();
    ASSERT_TRUE(waitFor([&] { return !NumbersIn(pids, 2).empty(); }, 60000));
    const std::vector<long> ffmpeg = NumbersIn(pids, 2);
    const auto stat = StatOfProcess(ffmpeg[0]);
    ASSERT_TRUE(stat && ProcessRuns(ffmpeg[1]));
    ASSERT_TRUE(leftover == Leftover::InTheGroup || waitFor([&] { return LeftItsGroup(ffmpeg[1]); }, 60000));
    const long adapter = stat->parent;
    ASSERT_FALSE(fs::is_empty(outFolder)) << "no temporary file";
    program.Kill();
    EXPECT_TRUE(waitFor([&] { return NothingLeft(adapter, ffmpeg); }, 60000))
        << "a process of the run outlived the program";
    EXPECT_TRUE(fs::is_empty(outFolder)) << fs::directory_iterator(outFolder)->path();
  }
}

// The encoder killed outright (it can do nothing then): its ffmpeg, which ignores the request to
// stop, ends with it all the same.
TEST_F(ConverterLaunch, AnEncoderKilledOutrightTakesItsFfmpegWithIt) {
  const fs::path pids = work / "ffmpeg.pids";
  useStandInFfmpeg("#!/bin/sh\ntrap '' TERM PIPE\necho $$ > '" + pids.string() + ".new'\nmv '" + pids.string() +
                   ".new' '" + pids.string() + "'\nwhile :; do printf 'frame=1\\r' >&2; sleep 0.2; done\n");
  d->button(id::StartConversion)->click();
  ASSERT_TRUE(waitFor([&] { return run() && !NumbersIn(pids, 1).empty(); }, 60000))
      << (run() ? run()->Console() : "no window");
  const long adapter = recorder->starts.back().pid;
  const long ffmpeg = NumbersIn(pids, 1)[0];
  ASSERT_EQ(StatOfProcess(ffmpeg)->parent, adapter);
  ASSERT_EQ(::kill(pid_t(adapter), SIGKILL), 0);
  EXPECT_TRUE(waitFor([&] { return !ProcessRuns(ffmpeg); }, 60000)) << "ffmpeg outlived its encoder";
  EXPECT_TRUE(waitFor([&] { return run() && run()->ExitCode(); }, 60000)) << "the window did not see the end";
}

// The encoder's ffmpeg gets standard input empty and none of the encoder's other files. What it
// leaves running when its parent ends comes to the encoder, which collects it when it ends (no
// zombie stays), and what is still there when ffmpeg has ended is ended with the run, which ends as
// ffmpeg did.
TEST_F(ConverterLaunch, TheEncoderTakesInWhatItsFfmpegLeavesCollectsItAndEndsItWithTheRun) {
  const fs::path pids = work / "ffmpeg.pids";
  const fs::path go = work / "go", end = work / "end";
  // The first process of its own ends on "go"; its parent (a subshell) ends at once. The second,
  // in a session of its own, runs until it is ended (or its folder goes). ffmpeg itself ends with
  // success on "end".
  useStandInFfmpeg("#!/bin/sh\n"
                   "(setsid sh -c 'while [ ! -e \"$1\" ]; do sleep 0.05; done' sh '" + go.string() + "' & echo $! > '" +
                   pids.string() + ".first')\n"
                   "setsid sh -c 'while [ -e \"$1\" ]; do sleep 0.2; done' sh '" + work.path().string() + "' &\n"
                   "echo \"$$ $(cat '" + pids.string() + ".first') $!\" > '" + pids.string() + ".new'\n"
                   "mv '" + pids.string() + ".new' '" + pids.string() + "'\n"
                   "while [ ! -e '" + end.string() + "' ]; do sleep 0.05; done\n");
  d->button(id::StartConversion)->click();
  ASSERT_TRUE(waitFor([&] { return run() && !NumbersIn(pids, 3).empty(); }, 60000))
      << (run() ? run()->Console() : "no window");
  const long adapter = recorder->starts.back().pid;
  const std::vector<long> ffmpeg = NumbersIn(pids, 3);
  const long orphan = ffmpeg[1], daemon = ffmpeg[2];

  // ffmpeg's descriptors: standard input is empty, standard output and error go to the encoder's
  // output, and every other one is the shell's own script, which it reads.
  std::string files;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(ffmpeg[0]) + "/fd")) {
    std::error_code ec;
    const std::string to = fs::read_symlink(fd.path(), ec).string();
    const std::string n = fd.path().filename().string();
    if (n == "0" ? to != "/dev/null" : n == "1" || n == "2" ? to.rfind("pipe:", 0) != 0 : to != standInFfmpeg().string())
      files += n + " -> " + to + "\n";
  }
  EXPECT_EQ(files, "") << "ffmpeg got files it should not have";

  ASSERT_TRUE(waitFor([&] { return StatOfProcess(orphan) && StatOfProcess(orphan)->parent == adapter; }, 60000))
      << "the encoder did not take in the process whose parent ended";
  writeFile(go, "");
  EXPECT_TRUE(waitFor([&] { return !StatOfProcess(orphan); }, 60000)) << "the ended process was not collected";
  EXPECT_TRUE(ProcessRuns(adapter) && ProcessRuns(daemon) && run()->Running());

  writeFile(end, "");
  ASSERT_TRUE(waitFor([&] { return run() && run()->ExitCode(); }, 60000)) << run()->Console();
  EXPECT_EQ(*run()->ExitCode(), 0) << run()->Console();
  EXPECT_TRUE(waitFor([&] { return NothingLeft(adapter, ffmpeg); }, 60000)) << "a process of the run still runs";
  EXPECT_TRUE(fs::exists(outFolder / "out.mpg"));
  EXPECT_TRUE(boxes->messages().empty());
}
