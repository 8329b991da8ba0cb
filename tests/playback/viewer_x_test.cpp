// The outside viewer run by the main window on a real X server (under Xvfb): the preview starts
// it once on a name with blanks that begins with "-", and a second preview raises its window
// instead of starting another; the import's run counts as shown only when the viewer stayed open
// two seconds on the clock the window reads.
#include "platform/desktop/desktop.h"
#include "platform/process/process.h"
#include "playback/preview_fixture.h"
#include "store/message_window.h"
#include "support/wait_for.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <signal.h>

namespace vyro::process {
std::unique_ptr<Backend> MakePosixBackend();
}

namespace vyro {
namespace {

namespace fs = std::filesystem;

#define SKIP_WITHOUT_X()                                                                         \
  if (QGuiApplication::platformName() != "xcb")                                                  \
  GTEST_SKIP() << (qEnvironmentVariableIsSet("VYRO_NO_XVFB")                                     \
                       ? "xvfb-run is not installed (Debian package xvfb): no X server to run on" \
                       : "needs an X display: run under xvfb-run with QT_QPA_PLATFORM=xcb")

constexpr int kWindowWaitMs = 60000;

// The real process starts, counted.
class CountingProcesses : public process::Backend {
 public:
  std::unique_ptr<process::Backend> real = process::MakePosixBackend();
  int starts = 0, runs = 0;
  std::vector<long> pids;
  process::StartResult start(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workingDir) override {
    ++starts;
    auto r = real->start(program, args, workingDir);
    if (r.started) pids.push_back(r.pid);
    return r;
  }
  std::optional<int> startAndWait(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& workingDir, std::string* error) override {
    ++runs;
    return real->startAndWait(program, args, workingDir, error);
  }
  process::WatchedStart startWatched(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& workingDir, process::Watch watch) override {
    return real->startWatched(program, args, workingDir, std::move(watch));
  }
  bool openDocument(const std::string& pathOrUrl) override { return real->openDocument(pathOrUrl); }
};

// The process id of a running VyroMovieViewer whose argument is `file` (a child of this test).
long ViewerPid(const std::string& file) {
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(e.path() / "cmdline", std::ios::binary);
    std::string cmd((std::istreambuf_iterator<char>(in)), {});
    if (cmd.find("VyroMovieViewer") != std::string::npos && cmd.find(file) != std::string::npos)
      return std::stol(name);
  }
  return 0;
}

class ViewerOnX : public test::PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    fs::create_symlink(fs::path(qEnvironmentVariable("VYRO_BIN_DIR").toStdString()) / "VyroMovieViewer",
                       prog_ / "VyroMovieViewer");
    folder_ = dir_.path() / "my pictures";
    fs::create_directories(folder_);
    name_ = "-a picture with blanks.jpg";
    fs::copy_file(test::mediaFile("picture.jpg"), folder_ / name_);
    file_ = (folder_ / name_).string();
    title_ = name_ + " - VyroPlayer Vyro";
    auto counting = std::make_unique<CountingProcesses>();
    procs_ = counting.get();
    previous_ = process::exchange(std::move(counting));
  }
  void TearDown() override {
    for (long pid : procs_->pids) ::kill(pid_t(pid), SIGTERM);
    process::exchange(std::move(previous_));
    PreviewTest::TearDown();
  }
  fs::path folder_;
  std::string name_, file_, title_;
  CountingProcesses* procs_ = nullptr;
  std::unique_ptr<process::Backend> previous_;
};

TEST_F(ViewerOnX, APreviewStartsTheViewerOnceAndRaisesItsWindowAfterwards) {
  SKIP_WITHOUT_X();
  Movie m;
  m.Path(folder_.string() + "/");
  m.MovieName(name_);
  m.IsTrueQT4(true);
  SetEntries({m, Local("clip.avi")});
  MainForm().SetPreviewClock({}, {});
  Preview(1);
  ASSERT_EQ(procs_->starts, 1);
  std::optional<desktop::WindowId> window;
  ASSERT_TRUE(test::waitFor([&] { return (window = desktop::FindWindow(title_)).has_value(); }, kWindowWaitMs))
      << "the viewer's window did not come up";
  MainForm().raise();
  Preview(1);
  EXPECT_EQ(procs_->starts, 1);
  // The window that was found is the uppermost of the program windows now.
  const auto windows = desktop::TopLevelWindows();
  int viewers = 0;
  for (const auto& w : windows) viewers += w.title == title_;
  EXPECT_EQ(viewers, 1);
  ASSERT_FALSE(windows.empty());
  EXPECT_EQ(windows.back().id, *window);
}

TEST_F(ViewerOnX, TheImportsRunCountsAsShownFromTwoSecondsOpen) {
  SKIP_WITHOUT_X();
  FrmFileOpen& f = MainForm();
  f.AskViewerQuestion = [](QuestionFrm& q) { q.Command1->click(); };
  for (int64_t openMs : {1999, 2000}) {
    SCOPED_TRACE(openMs);
    int64_t clock = 5'000'000;
    f.SetPreviewClock([&] { return clock; }, {});
    // While the window waits for the viewer, the timer finds its window, lets the clock run on
    // and closes the viewer.
    bool seen = false;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (seen || !desktop::FindWindow(title_)) return;
      seen = true;
      clock += openMs;
      if (const long pid = ViewerPid(file_)) ::kill(pid_t(pid), SIGTERM);
    });
    closer.start();
    QTimer guard;  // a bound: a viewer that never shows is ended all the same
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      if (const long pid = ViewerPid(file_)) ::kill(pid_t(pid), SIGKILL);
    });
    guard.start(kWindowWaitMs);
    const bool shown = f.PreviewQT4OnAdd(file_);
    EXPECT_TRUE(seen);
    EXPECT_EQ(shown, openMs >= 2000);
    EXPECT_TRUE(f.isVisible());
  }
  EXPECT_EQ(procs_->runs, 2);
}

}  // namespace
}  // namespace vyro
