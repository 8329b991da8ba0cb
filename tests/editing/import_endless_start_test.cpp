// A file whose start is a clip's first 2 KB and whose rest is 100 GB of nothing (a sparse file of
// zeros), added to the running program every way a file comes in: handed over by a real second
// start, picked in Add Media, dropped on the window, and named on the command line. Both the
// check of its start and libmpv would read zeros for minutes looking for a picture. It is refused
// within the check's bound, the window's events running meanwhile, and once it is refused no
// thread of the program reads it any more.
#include "base/sanitizer_build.h"
#include "platform/mediaplayer/damage_check.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"
#include "support/second_start.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int ProgramWaitMs = 120000;
// How long the window may go without running its events while it adds the file: the check's own
// bound, with a margin for a loaded machine. Before the check was bounded, the window waited for
// libmpv until the open's own bound (kLocalOpenTimeoutMs, 5 s) ran out.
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

}  // namespace
}  // namespace vyro
