// A looping entry through the changes of view, as a user makes them: the pointer goes through the
// X server (Xvfb, under openbox) to the real window, on libmpv. Each road starts with a click on
// the entry's row in the normal window; then the minimal-details hot spot is clicked on and off
// again; the window goes to mini mode, is zoomed by its frame and comes back; the window goes to
// mini mode, full screen, the mini window and back. After every step the entry still plays round
// and round on its row, and no end of the clip moves the playlist on. Both kinds of looping are
// worked: the whole clip looped, and a section inside it looped (which libmpv repeats by itself).
// "Loop Movie Previews" stays unticked throughout.
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QGuiApplication>
#include <QListWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

constexpr int kWaitMs = 30000;
constexpr int kLoopedRow = 1;                         // between two other clips
constexpr const char* kLoopedClip = "join_blue.mpg";  // 3.96 s
constexpr double kLoopedClipEnd = 3.96;

// How the entry loops, as the media settings window stores it: the part of the clip that plays
// round and round.
struct Looping {
  const char* name;
  double start, end;  // seconds; end 0 for the clip's own end
};

class LoopedThroughViews : public test::WindowManagerTest<::testing::TestWithParam<Looping>> {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (IsSkipped()) return;
    media::mpvSettings().audioOutput = QStringLiteral("null");
  }
  void TearDown() override {
    if (MainFormLoaded()) test::EndProgramRun();
    gMovies.Clear();
    WindowManagerTest::TearDown();
  }

  FrmFileOpen& f() { return MainForm(); }
  media::MediaPlayer* p() { return f().Med_Preview; }
  bool Settled() { return f().isVisible() && f().windowHandle() && f().windowHandle()->isExposed() && Mapped(f()); }
  // The middle of a control of the window on the screen, from where the X server shows the window
  // (the program may not have heard yet where the window manager has put it).
  QPoint Middle(const QWidget* w) { return Where(f()).inner + w->mapTo(&f(), w->rect().center()); }
  // What the window shows, for a failure's message.
  std::string View() {
    const OnScreen s = Where(f());
    return "mini mode " + std::to_string(gMiniMode) + ", state " + std::to_string(f().WindowState()) + ", visible " +
           std::to_string(f().isVisible()) + ", exposed " +
           std::to_string(f().windowHandle() && f().windowHandle()->isExposed()) + ", mapped " +
           std::to_string(Mapped(f())) + ", at " + std::to_string(s.inner.x()) + "," + std::to_string(s.inner.y()) +
           " (Qt " + std::to_string(f().pos().x()) + "," + std::to_string(f().pos().y()) + "), size " +
           std::to_string(f().width()) + "x" + std::to_string(f().height());
  }

  // The program started on a saved collection of four clips, the second one looping as `loop`
  // says, with the window on the screen.
  void Start(const Looping& loop) {
    for (const char* name : {"clip.mpg", kLoopedClip, "clip_part2.mpg", "clip.mp4"}) {
      Movie m;
      m.Path(test::mediaDir().string() + "/");
      m.MovieName(name);
      gMovies.Add(std::move(m));
    }
    Movie& looped = gMovies.Item(kLoopedRow + 1);
    looped.LoopForever(true);
    looped.LoopStart(Variant::Double(loop.start));
    looped.LoopEnd(Variant::Double(loop.end));
    gSettings.NoofUses(40);
    gSettings.LoopPreviews(false);
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()) || test::waitFor([&] { return Settled(); }, 60000));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    ASSERT_TRUE(test::waitFor([&] { return Settled(); }, kWaitMs));
    ASSERT_FALSE(f().Checked(menus::mnu_Looping));
    // Every row the highlight goes to, and every end of a clip, from here on.
    QObject::connect(f().filList, &QListWidget::currentRowChanged, &f(), [this](int row) { rows_.push_back(row); });
    QObject::connect(p(), &media::MediaPlayer::ClipEnded, &f(), [this] { ++ends_; });
  }

  bool LoopedClipShows() {
    return f().filList->currentRow() == kLoopedRow && p()->ClipSource().endsWith(QLatin1String(kLoopedClip));
  }

  // A click with the pointer on a control, once the window stands settled on the screen.
  void Click(QWidget* w, QPoint at) {
    ASSERT_TRUE(test::waitFor([&] { return Settled() && w->isVisible(); }, kWaitMs)) << w->objectName().toStdString();
    ClickAt(at);
  }
  void ClickHotSpot(Label* spot) { Click(spot, Middle(spot)); }
  // A click on the looped entry's row, once its preview has ended.
  void ClickLoopedRow() {
    QListWidget* list = f().filList;
    // The preview that the click starts ends with the window's timers switched on again.
    bool previewed = false;
    f().PreviewStepHook = [&](const std::string& step) { previewed = previewed || step == "Timers.Enable"; };
    Click(list, Where(f()).inner + list->viewport()->mapTo(&f(), list->visualItemRect(list->item(kLoopedRow)).center()));
    const bool done = test::waitFor([&] { return previewed && LoopedClipShows() && p()->DurationKnown(); }, kWaitMs);
    f().PreviewStepHook = {};
    ASSERT_TRUE(done) << "previewed " << previewed << ", row " << f().filList->currentRow();
    rows_.clear();
    ends_ = 0;
  }

  // The framed mini window's bottom-right corner dragged by `by` with the pointer, as a user sizes
  // the window to zoom the picture: the button is let go once the window manager has followed the
  // pointer.
  void DragFrameCorner(QPoint by) {
    ASSERT_TRUE(test::waitFor([&] { return Settled() && Where(f()).framed(); }, kWaitMs));
    const OnScreen s = Where(f());
    const QPoint corner = s.inner + QPoint(f().width() + int(s.frame[1]), f().height() + int(s.frame[3])) - QPoint(2, 2);
    const QSize from = f().size();
    MovePointer(corner);
    PressButton();
    Sync();
    for (int step = 1; step <= 4; ++step) {
      MovePointer(corner + by * step / 4);
      Sync();
      test::waitFor([&] { return f().size() != from; }, step == 4 ? kWaitMs : 2000);
    }
    ReleaseButton();
    Sync();
  }

  // Samples the preview between the window's events until the looped part has come to its end and
  // gone back to its start `times` times, or the preview has left the looped row, or 60 s have
  // passed. False when it did not loop so.
  bool ExpectLoops(const std::string& after, const Looping& loop, int times = 2) {
    SCOPED_TRACE("after " + after);
    const double end = loop.end > 0 ? loop.end : kLoopedClipEnd;
    int wraps = 0;
    bool left = false;
    double last = -1, peak = 0;
    std::vector<double> samples;
    size_t firstWrap = 0;
    test::waitFor(
        [&] {
          if (!LoopedClipShows()) {
            left = true;
            return true;
          }
          const double t = p()->PlayPositionSeconds();
          samples.push_back(t);
          peak = std::max(peak, t);
          if (last >= 0 && t < last - 1.0) {
            // It had come to the part's end.
            if (peak > end - 0.5 && ++wraps == 1) firstWrap = samples.size() - 1;
            peak = t;
          }
          last = t;
          return wraps >= times;
        },
        60000);
    EXPECT_FALSE(left) << "the preview left the looped row: row " << f().filList->currentRow() << ", clip "
                       << p()->ClipSource().toStdString();
    EXPECT_GE(wraps, times) << ::testing::PrintToString(samples);
    EXPECT_EQ(ends_, 0) << "the clip came to an end";
    EXPECT_EQ(rows_, std::vector<int>{}) << "the rows the highlight went to";
    if (samples.empty()) return false;
    // The part plays where it was looped: nothing past its end, and from its start once it has
    // gone round.
    EXPECT_LE(*std::max_element(samples.begin(), samples.end()), end + 0.3) << ::testing::PrintToString(samples);
    EXPECT_GE(*std::min_element(samples.begin() + firstWrap, samples.end()), loop.start - 0.3)
        << ::testing::PrintToString(samples);
    return !left && wraps >= times && ends_ == 0 && rows_.empty();
  }

  dialogs::ScopedSimulation dlg_;
  std::vector<int> rows_;  // rows the highlight went to
  int ends_ = 0;           // ends of a clip in the preview
};

TEST_P(LoopedThroughViews, TheLoopedEntryGoesOnLoopingAfterEveryChangeOfView) {
  const Looping loop = GetParam();
  Start(loop);

  const auto minimal = [this] { return f().Checked(menus::mnu_AllDetOff); };
  const auto mini = [this] { return gMiniMode && f().WindowState() == 0; };
  const auto fullScreen = [this] { return gMiniMode && f().WindowState() == 2; };
  const auto normal = [this] { return !gMiniMode && f().WindowState() == 0; };
  const auto click = [this](Label* FrmFileOpen::*spot) { return [this, spot] { ClickHotSpot(f().*spot); }; };
  QSize sized;
  // One step of a road: what the user does, and the view it reaches.
  struct Step {
    const char* what;
    std::function<void()> act;
    std::function<bool()> reached;
  };
  struct Road {
    const char* name;
    std::vector<Step> steps;
  };
  const Road roads[] = {
      {"the minimal-details hot spot",
       {{"minimal details on", click(&FrmFileOpen::Lbl_MinDets), minimal},
        {"minimal details off", click(&FrmFileOpen::Lbl_MinDets), [&] { return !minimal(); }}}},
      {"mini mode and back",
       {{"mini mode", click(&FrmFileOpen::Lbl_MiniMode), mini},
        {"the mini window zoomed by its frame",
         [&] {
           sized = f().size();
           DragFrameCorner({-80, -60});
         },
         [&] { return mini() && f().size() != sized; }},
        {"back from mini mode", click(&FrmFileOpen::Lbl_MiniMode), normal}}},
      {"free zoom, full screen and back",
       {{"mini mode", click(&FrmFileOpen::Lbl_MiniMode), mini},
        {"full screen", click(&FrmFileOpen::Lbl_MinMax), fullScreen},
        {"the mini window from full screen", click(&FrmFileOpen::Lbl_MinMax), mini},
        {"back to the normal window", click(&FrmFileOpen::Lbl_MiniMode), normal}}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    // Every road starts in the normal window's normal details (the return from mini mode ends in
    // minimal details), with a click on the looped row.
    if (gMiniMode) {
      ClickHotSpot(f().Lbl_MiniMode);
      ASSERT_TRUE(test::waitFor([&] { return normal() && Settled(); }, kWaitMs));
    }
    if (minimal()) {
      ClickHotSpot(f().Lbl_MinDets);
      ASSERT_TRUE(test::waitFor([&] { return !minimal() && Settled(); }, kWaitMs));
    }
    ClickLoopedRow();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ExpectLoops("its row was clicked", loop, 1));
    for (const Step& step : road.steps) {
      step.act();
      if (HasFatalFailure()) return;
      ASSERT_TRUE(test::waitFor([&] { return step.reached() && Settled(); }, kWaitMs)) << step.what << ": " << View();
      // A road that has lost the loop is left there: the next road starts afresh.
      if (!ExpectLoops(step.what, loop)) break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopedThroughViews,
                         ::testing::Values(Looping{"WholeClip", 0, 0}, Looping{"Section", 1, 3}),
                         [](const ::testing::TestParamInfo<Looping>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace vyro
