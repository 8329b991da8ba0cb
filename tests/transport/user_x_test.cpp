// VyroView driven as a user drives it: the pointer and the keys go through the X server (Xvfb,
// under openbox) to the real window, on the real players. The section start's mark is dragged
// quickly and slowly; keys are typed into the playlist while a clip plays; the File menu is open
// when a clip ends.
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/process/process.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "show/status_text.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/duration.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"
#include "transport/line_control.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

constexpr int kWaitMs = 30000;

class AsAUser : public test::WindowManagerTest<> {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (IsSkipped()) return;
  }
  void TearDown() override {
    if (MainFormLoaded()) UnloadMainForm();
    gMovies.Clear();
    WindowManagerTest::TearDown();
  }

  static Movie Entry(const std::string& name) {
    Movie m;
    m.Path(test::mediaDir().string() + "/");
    m.MovieName(name);
    return m;
  }
  // Starts the program on a collection of these entries, with the window on the screen.
  void Start(std::vector<Movie> entries) {
    for (Movie& m : entries) gMovies.Add(std::move(m));
    gSettings.NoofUses(40);
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()) || test::waitFor([&] { return Settled(); }, 60000));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    ASSERT_TRUE(test::waitFor([&] { return Settled(); }, kWaitMs));
  }
  bool Settled() {
    return f().isVisible() && f().windowHandle() && f().windowHandle()->isExposed() && Mapped(f()) && InPlace(f());
  }
  FrmFileOpen& f() { return MainForm(); }
  media::MediaPlayer* p() { return f().Med_Preview; }
  std::string Playing() { return p()->ClipSource().toStdString(); }
  static std::string MediaFile(const std::string& name) { return test::mediaDir().string() + "/" + name; }

  // The middle of a control on the screen.
  static QPoint Middle(const QWidget* w) { return ScreenPoint(*w, w->rect().center()); }
  // A click on playlist row `row` with the pointer: the row is selected and previewed, and the
  // playlist has the keyboard.
  void ClickRow(int row) {
    QListWidget* list = f().filList;
    const QRect r = list->visualItemRect(list->item(row));
    // The preview that the click starts ends with the window's timers switched on again.
    bool previewed = false;
    f().PreviewStepHook = [&](const std::string& step) { previewed = previewed || step == "Timers.Enable"; };
    ClickAt(list->viewport()->mapToGlobal(r.center()));
    const bool done = test::waitFor(
        [&] {
          return previewed && f().filList->currentRow() == row && p()->DurationKnown() && f().filList->hasFocus() &&
                 f().isActiveWindow();
        },
        kWaitMs);
    f().PreviewStepHook = {};
    ASSERT_TRUE(done) << "previewed " << previewed << " row " << f().filList->currentRow() << " focus "
                      << f().filList->hasFocus() << " active " << f().isActiveWindow();
  }
  // The program started on one clip, shown in normal details, paused at `seconds`, with the slider
  // shown (without its sweep) and its thumb on the play position.
  void StartPausedWithSlider(const std::string& clip, double seconds) {
    Start({Entry(clip)});
    if (f().Checked(menus::mnu_AllDetOff)) f().mnu_AllDetOff_Click();
    ASSERT_TRUE(test::waitFor(
        [&] { return p()->DurationKnown() && !f().Lbl_Pos->text().endsWith(" 0.00"); }, kWaitMs));
    PauseAt(seconds);
    f().SetChecked(menus::mnu_ShowSlider, true);
    f().SweepDone = true;
    f().ShowSliderStuff(false);
    f().Timer5_Timer();
    ASSERT_TRUE(f().Line1->isVisible() && f().Lbl_Line->isVisible() && f().ImageBlob->isVisible());
  }
  // The clip of the current entry paused at `seconds`, with the play button showing it paused.
  void PauseAt(double seconds) {
    p()->PausePlayback();
    f().BuildButton("PAUSEON");
    p()->setPositionUnit(0);
    p()->setPlayPositionSeconds(seconds);
    p()->waitUntilSettled(5000);
  }

  dialogs::ScopedSimulation dlg_;
};

// ---- The section start's mark

class SectionMark : public AsAUser {
 protected:
  // A 6 s clip paused near 2 s, with the slider shown in normal details.
  void SetUp() override {
    AsAUser::SetUp();
    if (IsSkipped()) return;
    StartPausedWithSlider("join_red.mpg", 2);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(f().Img_MarkIn->isVisible());
    d_ = p()->ClipDurationSeconds();
    ASSERT_GT(d_, 5);
    in_ = f().Img_MarkIn;
    window_ = Where(f()).inner;
  }
  double SectionStart() const { return LeadingNumber(gMovies.Item(1).LoopStart().toString()); }
  // The mark has been let go: no drag goes on, and the mark's timer is off.
  bool Released() { return !f().SlideFlag && !f().MarkInFlag && !f().Timer3.isActive(); }
  // What a user sees once the mark is let go: the section inside the clip, starting at the mark
  // as the slider's arithmetic reads it; the thumb on the track; the player where it was (the
  // marks move the section, not the play position); the readout under the track, clear of the
  // "Time =" label; the window where it stood.
  void ExpectSectionFromMark(double markLeft) {
    const transport::LineControl* line = f().Line1;
    const double x1 = line->X1(), x2 = line->X2();
    // The mark's left edge as a share of the clip's length.
    const double expected = std::round((markLeft - x1) / std::round((x2 - x1) / 100)) * d_ / 100;
    EXPECT_GE(SectionStart(), 0);
    EXPECT_LE(SectionStart(), d_);
    EXPECT_NEAR(SectionStart(), expected, 0.2);
    EXPECT_FALSE(f().Lbl_Acto->text().startsWith("-")) << f().Lbl_Acto->text().toStdString();
    // The slider's timer brings the thumb back onto the track (the release lays the slider out
    // again, with the thumb parked until then), and the readout under it.
    EXPECT_TRUE(test::waitFor(
        [&] {
          const double thumb = shell::Left(f().ImageBlob);
          return f().ImageBlob->isVisible() && thumb >= x1 - shell::Width(f().ImageBlob) && thumb <= x2;
        },
        10000))
        << "the thumb stands at " << shell::Left(f().ImageBlob);
    EXPECT_LT(p()->PlayPositionSeconds(), d_ - 1);
    EXPECT_FALSE(f().Picture4->isVisible() && f().Picture4->geometry().intersects(f().Lbl_Pos->geometry()))
        << "the readout covers the \"Time =\" label";
    EXPECT_EQ(Where(f()).inner, window_) << "the window moved";
  }

  double d_ = 0;
  QPointer<Label> in_;
  QPoint window_;
};

// One move of 90 pixels between the press and the release: the press has taken the mark before
// the move and the release are handled, so the mark lands where it is let go and the section
// starts there, and no drag goes on after the release.
TEST_F(SectionMark, AQuickDragTakesTheMarkToWhereItIsLetGo) {
  const double before = shell::Left(in_);
  const QPoint grab = Middle(in_);
  QuickDrag(grab, grab + QPoint(90, 0));
  // Let go, the mark goes to the whole second the section starts at.
  ASSERT_TRUE(test::waitFor([&] { return in_ && shell::Left(in_) > before + 30 * Screen().perPixelX && Released(); },
                            10000))
      << "mark from " << before << " to " << (in_ ? shell::Left(in_) : -1) << ", drag going on " << f().SlideFlag
      << ", mark timer on " << f().Timer3.isActive();
  ExpectSectionFromMark(before + 90 * Screen().perPixelX);
}

// A slower hand after the quick one: every move is handled before the next comes. The press takes
// the mark (not the window), the mark follows the pointer, and the release stores where it stands.
TEST_F(SectionMark, ASlowDragAfterAQuickOneTakesTheMarkNotTheWindow) {
  const QPoint grab = Middle(in_);
  QuickDrag(grab, grab + QPoint(90, 0));
  ASSERT_TRUE(test::waitFor([&] { return Released() && in_ && Middle(in_).x() > grab.x() + 60; }, 10000));
  // The mark stands at whole seconds again after its release; it is taken where it stands now.
  const QPoint from = Middle(in_);
  MovePointer(from);
  PressButton();
  Sync();
  ASSERT_TRUE(test::waitFor([&] { return f().MarkInFlag; }, 10000)) << "the press did not take the mark";
  for (int step = 1; step <= 6; ++step) {
    const QPoint at = from - QPoint(10 * step, 0);
    MovePointer(at);
    Sync();
    ASSERT_TRUE(test::waitFor([&] { return in_ && std::abs(Middle(in_).x() - at.x()) <= 1; }, 10000))
        << "step " << step << ": the mark stands at " << (in_ ? Middle(in_).x() : -1) << ", the pointer at " << at.x();
  }
  const double markLeft = shell::Left(in_);
  ReleaseButton();
  Sync();
  ASSERT_TRUE(test::waitFor([&] { return Released(); }, 10000));
  ExpectSectionFromMark(markLeft);
}

// ---- Clicks on the slider's track

// An 8 s clip (the player gives it as 7.97 s, the start of its last picture) paused at its start,
// the slider shown in normal details. A click on the track puts the player on the whole second of
// the place clicked, on both halves of the track (the length keeps its fraction, so the right half
// lands no second early).
TEST_F(AsAUser, AClickOnTheTrackSeeksToTheSecondOfItsPlace) {
  ASSERT_NO_FATAL_FAILURE(StartPausedWithSlider("eight.mpg", 0));
  const double length = p()->ClipDurationSeconds();
  ASSERT_GT(length, 7.9);
  ASSERT_LT(length, 8.1);
  struct Click {
    double share;  // of the track's width, from its left end
    int second;    // the place's own second
  };
  const Click clicks[] = {{0.13, 1}, {0.40, 3}, {0.50, 4}, {0.61, 5}, {0.74, 6}, {0.87, 7}, {0.995, 8}};
  for (const Click& c : clicks) {
    SCOPED_TRACE(testing::Message() << "a click at " << c.share << " of the track");
    const QWidget* strip = f().Lbl_Line;
    const int x = int(std::lround(c.share * (strip->width() - 1)));
    // A row of the track where the pointer meets the track itself (not a section mark or the thumb).
    std::optional<QPoint> at;
    for (int y = 0; y < strip->height() && !at; ++y) {
      const QPoint global = strip->mapToGlobal(QPoint(x, (strip->height() / 2 + y) % strip->height()));
      if (QApplication::widgetAt(global) == strip) at = global;
    }
    ASSERT_TRUE(at) << "the track is covered at " << x;
    // Away from any second the clicks land on, so that the click's seek shows.
    PauseAt(0.5);
    ClickAt(*at);
    ASSERT_TRUE(test::waitFor(
        [&] { return std::abs(p()->PlayPositionSeconds() - 0.5) > 0.01 && !f().SlideFlag; }, kWaitMs))
        << "the click did not seek";
    EXPECT_NEAR(p()->PlayPositionSeconds(), std::min(double(c.second), length), 0.05);
  }
}

// ---- Keys in the playlist and the next clip

// The clip of the first row plays; a key is typed into the playlist. A command key does its
// command only: the highlight stays. A key that is no command may move the highlight (the list
// finds the row that begins with the letter) without previewing that row. Either way the clip's
// end previews the row after the one that played.
TEST_F(AsAUser, KeysInThePlaylistLeaveTheNextClipToTheRowThatPlayed) {
  Start({Entry("clip.mp4"), Entry("clip.mpg"), Entry("join_blue.mpg"), Entry("clip.avi"), Entry("small.mpg"),
         Entry("clip_part2.mpg")});
  struct Case {
    xcb_keysym_t key;
    int rowAfterKey;   // where the highlight stands once the key is handled
    bool keyPlays;     // S plays the clip from its start; J does nothing to the player
  };
  for (const Case c : {Case{'s', 0, true}, Case{'j', 2, false}}) {
    SCOPED_TRACE(std::string(1, char(c.key)));
    ClickRow(0);
    ASSERT_EQ(Playing(), MediaFile("clip.mp4"));
    PauseAt(1);
    std::vector<int> rows;
    const QMetaObject::Connection watch =
        QObject::connect(f().filList, &QListWidget::currentRowChanged, [&](int row) { rows.push_back(row); });
    ASSERT_TRUE(TapKey(c.key));
    if (c.keyPlays) {
      // The key's command: the clip plays again from its start.
      ASSERT_TRUE(test::waitFor([&] { return p()->PlayPositionSeconds() < 0.9 || Playing() != MediaFile("clip.mp4"); },
                                kWaitMs));
    } else {
      ASSERT_TRUE(test::waitFor([&] { return !rows.empty(); }, kWaitMs)) << "the key did not reach the playlist";
      p()->StartPlayback();
    }
    EXPECT_EQ(f().filList->currentRow(), c.rowAfterKey);
    // The clip's end moves on to the row after it, whatever the highlight shows.
    ASSERT_TRUE(test::waitFor([&] { return Playing() != MediaFile("clip.mp4") && p()->DurationKnown(); }, kWaitMs));
    QObject::disconnect(watch);
    EXPECT_EQ(Playing(), MediaFile("clip.mpg"));
    EXPECT_EQ(f().filList->currentRow(), 1);
    std::vector<int> expected{1};
    if (c.rowAfterKey != 0) expected.insert(expected.begin(), c.rowAfterKey);
    EXPECT_EQ(rows, expected) << "the rows the highlight went to";
  }
}

// ---- A key that closed a box

// Counts the releases of a key that reach a widget, seen before any filter of the program's.
class KeyReleases : public QObject {
 public:
  int seen = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyRelease && watched->isWidgetType()) ++seen;
    return false;
  }
};

// Esc pressed in a box over the window closes the box; the window manager gives the window the
// keyboard, and the key comes up there. As the user's key, through the X server, its release is no
// command of the window: on an empty collection every key's command is Add Media, which a release
// let through opened again and again. Pressed and released on the window, the key runs it.
TEST_F(AsAUser, AKeyWhosePressClosedABoxRunsNoCommandWhereItComesUp) {
  Start({});
  if (HasFatalFailure()) return;
  const auto opens = [&] {
    return std::count_if(dlg_->calls.begin(), dlg_->calls.end(), [](const auto& c) { return c.kind == "Open"; });
  };
  const xcb_keycode_t escape = KeyOf(kEscape);
  ASSERT_NE(escape, 0);
  ASSERT_TRUE(test::waitFor([&] { return f().isActiveWindow() && ActiveWindow() == xcb_window_t(f().winId()); },
                            kWaitMs));
  const auto before = opens();
  KeyReleases releases;
  QCoreApplication::instance()->installEventFilter(&releases);
  {
    QDialog box(&f());
    box.setWindowTitle("Vyro - Information");
    box.resize(240, 100);
    box.show();
    ASSERT_TRUE(test::waitFor(
        [&] { return box.isActiveWindow() && ActiveWindow() == xcb_window_t(box.winId()); }, kWaitMs))
        << "the box never had the keyboard";
    // The key comes up when the test ends, whatever ends it: a key left down would repeat into
    // the next test.
    struct KeyDown {
      xcb_keycode_t key;
      bool down = true;
      void Release() {
        if (down) FakeInput(XCB_KEY_RELEASE, key);
        down = false;
        Sync();
      }
      ~KeyDown() { Release(); }
    } held{escape};
    FakeInput(XCB_KEY_PRESS, escape);
    Sync();
    ASSERT_TRUE(test::waitFor([&] { return !box.isVisible(); }, kWaitMs)) << "the press did not close the box";
    // The window manager hands the keyboard on to a window of its choice: the main window here, as
    // a click on its task bar button gives it, with the key still down.
    ActivateFromTaskBar(xcb_window_t(f().winId()));
    ASSERT_TRUE(test::waitFor(
        [&] { return f().isActiveWindow() && ActiveWindow() == xcb_window_t(f().winId()); }, kWaitMs))
        << "the window did not get the keyboard: window active " << f().isActiveWindow() << ", the window manager's active window "
        << (ActiveWindow() == xcb_window_t(f().winId()) ? "the window" : std::to_string(ActiveWindow()));
    held.Release();
    ASSERT_TRUE(test::waitFor([&] { return releases.seen > 0; }, kWaitMs)) << "the release never came";
    QCoreApplication::processEvents();
    EXPECT_EQ(opens(), before) << "the release ran the window's command";
  }
  ASSERT_TRUE(TapKey(kEscape));
  EXPECT_TRUE(test::waitFor([&] { return opens() == before + 1; }, kWaitMs)) << "Esc on the window ran no command";
  QCoreApplication::instance()->removeEventFilter(&releases);
}

// ---- "Time =" on a change of entry

// Every caption the position label paints, with the playlist row highlighted at that moment.
class PaintedCaptions : public QObject {
 public:
  PaintedCaptions(QLabel* label, QListWidget* list) : label_(label), list_(list) { label_->installEventFilter(this); }
  ~PaintedCaptions() override {
    if (label_) label_->removeEventFilter(this);
  }
  struct Seen {
    int row;
    std::string caption;
  };
  std::vector<Seen> seen;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == label_ && e->type() == QEvent::Paint && list_)
      seen.push_back({list_->currentRow(), label_->text().toStdString()});
    return QObject::eventFilter(watched, e);
  }

 private:
  QPointer<QLabel> label_;
  QPointer<QListWidget> list_;
};

// The position label names the length of the entry whose row is highlighted, or no length while
// that entry's clip is not there yet, from the moment the row is highlighted: after a click on
// another row and after a clip's end moves on to the next row, without waiting for the status
// timer's next tick.
TEST_F(AsAUser, TheTimeTextNeverNamesThePreviousEntrysLength) {
  Start({Entry("clip.mpg"), Entry("eight.mpg")});
  if (f().Checked(menus::mnu_AllDetOff)) f().mnu_AllDetOff_Click();
  // The clip's length as the label writes it (" of 7.97"), once the label shows it.
  const auto shownLength = [&] {
    std::string length;
    EXPECT_TRUE(test::waitFor(
        [&] {
          if (!p()->DurationKnown()) return false;
          const std::string text = show::PlayerPositionText(true, "", 0, p()->Duration());
          length = text.substr(text.find(" of "));
          return f().Lbl_Pos->text().endsWith(QString::fromStdString(length));
        },
        kWaitMs))
        << f().Lbl_Pos->text().toStdString() << " for a clip of " << p()->Duration() << " s";
    return length;
  };
  // No caption painted with row `row` highlighted names `oldLength`; the last one names `newLength`.
  const auto expectOnly = [&](const PaintedCaptions& watch, int row, const std::string& oldLength) {
    int onRow = 0;
    for (const PaintedCaptions::Seen& s : watch.seen) {
      if (s.row != row) continue;
      ++onRow;
      EXPECT_FALSE(s.caption.size() >= oldLength.size() &&
                   s.caption.compare(s.caption.size() - oldLength.size(), oldLength.size(), oldLength) == 0)
          << "\"" << s.caption << "\" painted with row " << row << " highlighted";
    }
    EXPECT_GT(onRow, 0);
  };

  ClickRow(1);
  const std::string eight = shownLength();
  ClickRow(0);
  const std::string two = shownLength();
  ASSERT_NE(eight, two);

  {
    SCOPED_TRACE("a click on another row");
    PaintedCaptions watch(f().Lbl_Pos, f().filList);
    ClickRow(1);
    EXPECT_EQ(shownLength(), eight);
    expectOnly(watch, 1, two);
  }
  {
    SCOPED_TRACE("a clip's end");
    ClickRow(0);
    EXPECT_EQ(shownLength(), two);
    PaintedCaptions watch(f().Lbl_Pos, f().filList);
    p()->setPlayPositionSeconds(1.5);
    p()->StartPlayback();
    ASSERT_TRUE(test::waitFor([&] { return Playing() == MediaFile("eight.mpg") && p()->DurationKnown(); }, kWaitMs));
    EXPECT_EQ(shownLength(), eight);
    expectOnly(watch, 1, two);
  }
}

// ---- A menu open when a clip ends

// The clip ends while the File menu is open: the highlight goes on to the next row, a picture
// shown by the outside viewer. Once the menu closes, that picture is previewed: the viewer is
// started on it, and the main window lets the clip go with its time: the menu's closing starts
// the command timer again.
TEST_F(AsAUser, APictureReachedWhileTheFileMenuIsOpenIsPreviewedOnceTheMenuCloses) {
  process::ScopedSimulation procs;
  // The outside viewer, found in the program folder (the simulation records its start).
  const fs::path viewer = prog_ / "VyroMovieViewer";
  std::ofstream(viewer) << "#!/bin/sh\n";
  ::chmod(viewer.c_str(), 0755);
  Movie picture = Entry("picture.jpg");
  picture.IsTrueQT4(true);
  picture.DurationTime(Variant("N/A"));
  Start({Entry("clip.mpg"), std::move(picture), Entry("clip.avi")});
  ClickRow(0);
  PauseAt(1);
  // While the menu's own event loop runs: the clip plays on once the menu shows, and Esc closes
  // the menu once the clip's end has moved the highlight.
  enum { Open, Playing_, Closed } stage = Open;
  QTimer script;
  script.setInterval(20);
  QObject::connect(&script, &QTimer::timeout, [&] {
    if (stage == Open && QApplication::activePopupWidget()) {
      p()->StartPlayback();
      stage = Playing_;
    } else if (stage == Playing_ && f().filList->currentRow() == 1) {
      ASSERT_TRUE(QApplication::activePopupWidget()) << "the menu closed before the clip ended";
      EXPECT_EQ(Playing(), MediaFile("clip.mpg"));
      TapKey(0xff1b);  // Escape
      stage = Closed;
    }
  });
  script.start();
  ClickAt(Middle(f().Label4));  // the File hot spot
  ASSERT_TRUE(test::waitFor([&] { return stage == Closed && !QApplication::activePopupWidget(); }, kWaitMs))
      << "stage " << stage;
  script.stop();
  const auto viewerStarted = [&] {
    for (const auto& c : procs->calls)
      if (c.kind == "start" && !c.args.empty() && c.args.front() == MediaFile("picture.jpg")) return true;
    return false;
  };
  EXPECT_TRUE(test::waitFor(viewerStarted, 10000)) << "the picture was not previewed";
  EXPECT_EQ(f().filList->currentRow(), 1);
  EXPECT_EQ(Playing(), "");
  EXPECT_FALSE(f().Lbl_Pos->isVisible()) << f().Lbl_Pos->text().toStdString();
}

}  // namespace
}  // namespace vyro
