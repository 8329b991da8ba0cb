// A file whose start is a clip's first 2 KB and whose rest is 100 GB of nothing (a sparse file of
// zeros), added to the running program every way a file comes in: handed over by a real second
// start, picked in Add Media, dropped on the window, and named on the command line. Both the
// check of its start and libmpv would read zeros for minutes looking for a picture. It is refused
// within the check's bound, the window's events running meanwhile, and once it is refused no
// thread of the program reads it any more.
#include "base/sanitizer_build.h"
#include "editing/import_rules.h"
#include "platform/mediaplayer/damage_check.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/singleinstance/singleinstance.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"
#include "support/second_start.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int ProgramWaitMs = 120000;
// How long the window may go without running its events while it adds the file: the check's own
// bound, with a margin for a loaded machine: well short of the open's own bound (kLocalOpenTimeoutMs,
// 5 s), which an unbounded wait for libmpv would run out.
constexpr std::chrono::milliseconds kAnswerBound = media::kDamageCheckTime + std::chrono::milliseconds(1500);
// How long a reader of the file may take to let it go once it is refused: far beyond a bounded
// check, far short of the minutes an unbounded one reads.
constexpr int LetGoWaitMs = 30000;

// The longest time the event loop went without running while the watch lived.
class LoopWatch {
 public:
  LoopWatch() : last_(Clock::now()) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start();
  }
  std::chrono::milliseconds longest() {
    look();
    return std::chrono::duration_cast<std::chrono::milliseconds>(longest_);
  }
  // Watches from here on only.
  void restart() {
    last_ = Clock::now();
    longest_ = {};
  }

 private:
  void look() {
    const Clock::time_point now = Clock::now();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  QTimer timer_;
  Clock::time_point last_;
  Clock::duration longest_{};
};


class AFileOfZerosAfterItsStart : public test::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    zeros_ = dir_ / "z.mpg";
    test::writeFile(zeros_, test::readFile(test::mediaFile("clip.mpg")).substr(0, 2048));
    fs::resize_file(zeros_, uintmax_t(100) << 30);
    gSettings.NoofUses(40);  // a collection that has run before, and no entry
  }

  // The box at the end of an add that names the file as not added, so far.
  int Refusals() {
    const std::string text = "These files were not added to the collection:\r\n" + zeros_.string() + "\r\n";
    return int(std::count_if(dlg_->calls.begin(), dlg_->calls.end(),
                             [&](const auto& c) { return c.kind == "MsgBox" && c.prompt == text; }));
  }

  // Adds the file by `add` (which may restart the watch of the window's events), and checks the
  // refusal: the window's events ran no further apart than the check's bound, and the file is let
  // go.
  void RefusedAfter(const std::string& way, const std::function<void(LoopWatch&)>& add) {
    SCOPED_TRACE(way);
    const int before = Refusals();
    LoopWatch watch;
    add(watch);
    ASSERT_TRUE(test::waitFor([&] { return Refusals() > before; }, ProgramWaitMs));
    EXPECT_LT(watch.longest(), kAnswerBound) << "the window did not answer while the file was checked";
    EXPECT_EQ(gMovies.Count(), 0);
    EXPECT_TRUE(test::waitFor([&] { return !test::OpenInThisProcess(zeros_); }, LetGoWaitMs))
        << "the program still reads the file after refusing it";
    EXPECT_EQ(test::ThreadsNamed("damage check"), 0);
  }

  fs::path zeros_;
};

TEST_F(AFileOfZerosAfterItsStart, IsRefusedWithinTheChecksBoundHandedOverPickedOrDropped) {
  ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()));
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(test::waitFor([] { return !SubMain::StartPending(); }, ProgramWaitMs));

  RefusedAfter("handed over by a second start", [&](LoopWatch&) {
    EXPECT_TRUE(test::HandOverBySecondStart(prog_, dir_ / "second", zeros_.string(), ProgramWaitMs));
  });
  RefusedAfter("picked in Add Media", [&](LoopWatch&) {
    dlg_->queueOpen(dialogs::FileDialogResult{{zeros_.string()}, 2});
    f.AddMoviesm("");
  });
  RefusedAfter("dropped on the window", [&](LoopWatch&) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(zeros_.string()))});
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &dropped);
  });
}

TEST_F(AFileOfZerosAfterItsStart, IsRefusedWithinTheChecksBoundNamedOnTheCommandLine) {
  ASSERT_TRUE(SubMain::WriteINI(prog_.string() + "/", "VyroView.INI"));
  gSettings = Vyro2();
  RefusedAfter("named on the command line", [&](LoopWatch& watch) {
    // The start's own first steps run before its event loop does; the file is added in its rest,
    // which runs from the event loop once libmpv has come up beside it.
    SubMain::Main({zeros_.string()}, dir_.path().string());
    watch.restart();
    ASSERT_TRUE(test::waitFor([] { return !SubMain::StartPending(); }, ProgramWaitMs));
  });
}

// The longest time the main window went without a paint while the watch lived: it is asked to
// paint every few milliseconds, as a window the user moves over is.
class PaintWatch : public QObject {
 public:
  PaintWatch() : last_(Clock::now()) {
    MainForm().installEventFilter(this);
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (MainFormLoaded()) MainForm().update();
    });
    timer_.start();
  }
  ~PaintWatch() override {
    if (MainFormLoaded()) MainForm().removeEventFilter(this);
  }
  std::chrono::milliseconds longest() const { return std::chrono::duration_cast<std::chrono::milliseconds>(longest_); }
  int paints() const { return paints_; }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      const Clock::time_point now = Clock::now();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
      ++paints_;
    }
    return false;
  }

 private:
  QTimer timer_;
  Clock::time_point last_;
  Clock::duration longest_{};
  int paints_ = 0;
};

// Knocks at the running program's hand-over socket again and again from a thread of its own, and
// keeps the longest time one knock took to be answered. A knock announces a text longer than any
// hand-over may be, which the program reads and refuses by closing the connection: it adds nothing
// and leaves nothing in the mailbox.
class HandOverRounds {
 public:
  HandOverRounds()
      : thread_([this] {
          const std::string path = singleinstance::SocketPath(singleinstance::MessengerCaption);
          while (!stop_) {
            const Clock::time_point sent = Clock::now();
            if (!Knock(path)) failed_ = true;
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
            longest_ = std::max<int64_t>(longest_, took.count());
            ++rounds_;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
          ended_ = true;
        }) {}
  ~HandOverRounds() { stop(); }
  // Waits, the window's events running, for the knock on its way.
  void stop() {
    stop_ = true;
    test::waitFor([this] { return ended_.load(); }, ProgramWaitMs);
    if (thread_.joinable()) thread_.join();
  }
  std::chrono::milliseconds longest() const { return std::chrono::milliseconds(longest_.load()); }
  int rounds() const { return rounds_; }
  bool failed() const { return failed_; }

 private:
  // True when the program read the knock and closed the connection (within a minute).
  static bool Knock(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    bool answered = false;
    const unsigned char tooLong[4] = {0xff, 0xff, 0xff, 0xff};
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, tooLong, sizeof tooLong, MSG_NOSIGNAL) == ssize_t(sizeof tooLong)) {
      pollfd p{fd, POLLIN, 0};
      char byte;
      answered = ::poll(&p, 1, 60000) == 1 && ::recv(fd, &byte, 1, 0) <= 0;
    }
    ::close(fd);
    return answered;
  }

  std::atomic<bool> stop_{false}, failed_{false}, ended_{false};
  std::atomic<int64_t> longest_{0};
  std::atomic<int> rounds_{0};
  std::thread thread_;
};

// The machine's own stalls: the longest a thread of this process that asks to sleep 5 ms sleeps
// beyond that, while it lives. On a loaded machine any thread may wait that long for a core; a
// window's gaps are judged beyond it.
class Lateness {
 public:
  Lateness()
      : thread_([this] {
          while (!stop_) {
            const Clock::time_point asked = Clock::now() + std::chrono::milliseconds(5);
            std::this_thread::sleep_until(asked);
            const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
            longest_ = std::max<int64_t>(longest_, late.count());
          }
        }) {}
  ~Lateness() {
    stop_ = true;
    thread_.join();
  }
  std::chrono::milliseconds longest() const { return std::chrono::milliseconds(longest_.load()); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int64_t> longest_{0};
  std::thread thread_;
};

// A sound clip of 2 s, then nothing up to 1 GB or 100 GB (a sparse file of zeros). Its start is
// sound, but the media library takes longer over the rest than the open may: the file is refused
// for that. While it opens, the window goes on painting and answers every knock at its hand-over
// socket.
class ASoundClipBeforeZeros : public test::ProgramFixture, public ::testing::WithParamInterface<int> {
 protected:
  // How long the window may go without a paint, or a knock without its answer, beyond the
  // machine's own stalls (the sanitizer build runs the window's work a few times slower).
  static constexpr std::chrono::milliseconds kAnswerWithin{250 * kOwnWorkBoundFactor};

  int Boxes(const std::string& text) {
    return int(std::count_if(dlg_->calls.begin(), dlg_->calls.end(),
                             [&](const auto& c) { return c.kind == "MsgBox" && c.prompt == text; }));
  }
};

TEST_P(ASoundClipBeforeZeros, HandedOverTheWindowAnswersWhileItOpensAndItIsRefusedAsTooSlow) {
  const int gigabytes = GetParam();
  const fs::path file = dir_ / "tone.wav";
  test::writeFile(file, test::readFile(test::mediaFile("tone.wav")));
  fs::resize_file(file, uintmax_t(gigabytes) << 30);
  gSettings.NoofUses(40);
  ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()));
  ASSERT_TRUE(test::waitFor([] { return !SubMain::StartPending(); }, ProgramWaitMs));
  const std::string slow = editing::SlowOpenBox(media::MediaPlayer::kLocalOpenTimeoutMs / 1000).text;
  {
    Lateness machine;
    PaintWatch paints;
    HandOverRounds rounds;
    ASSERT_TRUE(test::HandOverBySecondStart(prog_, dir_ / "second", file.string(), ProgramWaitMs));
    ASSERT_TRUE(test::waitFor([&] { return Boxes(editing::NotAddedBox({file.string()}).text) > 0; }, ProgramWaitMs))
        << "the file was not refused";
    rounds.stop();
    const auto within = kAnswerWithin + machine.longest();
    EXPECT_LT(paints.longest(), within) << "the window did not paint while the file opened";
    EXPECT_LT(rounds.longest(), within) << "a knock at the hand-over socket waited while the file opened";
    EXPECT_FALSE(rounds.failed());
    EXPECT_GT(rounds.rounds(), 2);
    std::cout << "longest gap between paints " << paints.longest().count() << " ms, longest knock "
              << rounds.longest().count() << " ms, " << rounds.rounds() << " knocks, the machine's longest stall "
              << machine.longest().count() << " ms\n";
  }
  EXPECT_EQ(Boxes(slow), 1) << "the file was not refused as too slow to open";
  EXPECT_EQ(Boxes(editing::RefusalBox(3).text), 0) << "a file that took too long was called unplayable";
  EXPECT_EQ(gMovies.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(OneAndAHundredGigabytes, ASoundClipBeforeZeros, ::testing::Values(1, 100));

}  // namespace
}  // namespace vyro
