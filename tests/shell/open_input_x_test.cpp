// Clicks, keys and the window manager's close made while a clip opens slowly: a sound clip with a
// tail of nothing after it, which the media library takes a while over (a few megabytes: it opens; a
// gigabyte: it is refused as too slow). The real main window under a real window manager (openbox on
// Xvfb), on the real players, with the boxes that matter shown for real and answered by the test.
// The user's input goes through the X server (XTEST) from inside the wait for the open, as a hand
// that clicks while the clip loads. Each click and each close request runs once, after the open and
// after any box the command that opened showed; none is lost. A flood of input runs bounded: one key
// tapped two thousand times runs once, the close first. Input made in a dialog whose own player
// opens runs in that dialog while it is up.
#include "editing/import_rules.h"
#include "platform/mediaplayer/engine.h"
#include "platform/mediaplayer/held_input.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/startup.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/second_start.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QListWidget>
#include <QMenu>
#include <QAbstractButton>
#include <QDialog>
#include <QPushButton>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

constexpr int kWaitMs = 120000;
// How long the input held while the clip opened may take to run once the command is over: it runs
// at the next pass of the program's events, far within this.
constexpr int kHeldInputWaitMs = 30000;
constexpr const char* kNoAnimations = "No Audio animations";
constexpr const char* kSaveQuestion = "Vyro Viewer";
constexpr xcb_keysym_t kDown = 0xff54;

// What the window manager sends a window when the user closes it (its close button, the task bar's
// Close): the close request of the window's protocols.
void CloseByWindowManager(const QWidget& w) {
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = xcb_window_t(w.winId());
  e.type = Atom("WM_PROTOCOLS");
  e.data.data32[0] = Atom("WM_DELETE_WINDOW");
  e.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(Connection(), false, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  Sync();
}

// Runs the program's events as its event loop runs them, sleeping while none come (the program is
// then idle), until `done` holds or `ms` passed; a timer wakes it to look at `done`.
bool IdleUntil(const std::function<bool()>& done, int ms) {
  QDeadlineTimer deadline(ms);
  QTimer wake;
  wake.start(10);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Counts the user's input as the window system hands it to the program's windows, from its making
// on: the clicks (by their releases), the keys (by their releases), the pointer's moves and the
// window manager's close requests.
class InputCount : public QObject {
 public:
  InputCount() { QCoreApplication::instance()->installEventFilter(this); }
  int releases = 0, keys = 0, moves = 0, closes = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->spontaneous() && qobject_cast<QWindow*>(watched)) {
      if (e->type() == QEvent::MouseButtonRelease) ++releases;
      if (e->type() == QEvent::KeyRelease) ++keys;
      if (e->type() == QEvent::MouseMove) ++moves;
      if (e->type() == QEvent::Close) ++closes;
    }
    return false;
  }
};

// What of the user's input reaches the program's controls: the keys at the playlist (by their
// releases, in order), and the pointer's moves (each once, however many controls it passes).
class HandedOn : public QObject {
 public:
  explicit HandedOn(QListWidget& list) : list_(&list) { QCoreApplication::instance()->installEventFilter(this); }
  std::vector<int> keys;
  int moves = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyRelease && list_ && watched == list_) keys.push_back(static_cast<QKeyEvent*>(e)->key());
    if (e->type() == QEvent::MouseMove && !e->spontaneous() && qobject_cast<QWidget*>(watched)) {
      // The moves the program hands on itself; one that a control passes on to the one under it is
      // the same move.
      const auto* m = static_cast<QMouseEvent*>(e);
      const std::pair<quint64, QPointF> move{m->timestamp(), m->globalPosition()};
      if (move != last_) ++moves;
      last_ = move;
    }
    return false;
  }

 private:
  QPointer<QListWidget> list_;
  std::pair<quint64, QPointF> last_;
};

// The test tone followed by `tail` bytes of nothing, in `dir`: with a few megabytes it opens after a
// while.
fs::path ToneWithTail(const fs::path& dir, const std::string& name, uintmax_t tail) {
  const fs::path file = dir / name;
  test::writeFile(file, test::readFile(test::mediaFile("tone.wav")));
  fs::resize_file(file, fs::file_size(file) + tail);
  return file;
}

class InputWhileAClipOpens : public test::WindowManagerTest<> {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (IsSkipped()) return;
    // A clip that opens after a while, and one that takes longer than the open may.
    slow_ = ToneWithTail(dir_.path(), "slow tone.wav", uintmax_t(1) << 20);
    endless_ = dir_.path() / "endless tone.wav";
    test::writeFile(endless_, test::readFile(test::mediaFile("tone.wav")));
    fs::resize_file(endless_, uintmax_t(1) << 30);
  }
  void TearDown() override {
    duringOpen_.reset();
    test::EndProgramRun();
    WindowManagerTest::TearDown();
  }

  // Starts the program on a collection of the named clips (test media, or the slow clip for
  // "slow"), run often enough to have no start-up clip and no hints, and waits until its window
  // stands on the screen with the start over. With `loop` the previews repeat without end (no clip's
  // end moves on to another entry).
  void Start(const std::vector<std::string>& clips, bool loop = false) {
    std::vector<fs::path> files;
    for (const std::string& name : clips) files.push_back(name == "slow" ? slow_ : test::mediaFile(name));
    test::CollectionOf(files);
    gSettings = Vyro2();
    gSettings.NoofUses(40);
    // A sound entry starts its animations, and warns once that there are none.
    gSettings.CDAutoAnim(true);
    gSettings.LoopPreviews(loop);
    ASSERT_TRUE(test::SaveCollectionAndStart(prog_, dir_.path()));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    main_ = std::make_unique<test::Held<FrmFileOpen>>(&MainForm(), "the main window");
    ASSERT_TRUE(test::waitFor([&] { return !SubMain::StartPending() && InPlace(*main().filList); }, kWaitMs));
    main().PopupHook = [this](QMenu* menu) {
      popups_.push_back({menu, media::OpenWaiting(), Preview(), boxes_});
    };
    main().PreviewStepHook = [this](const std::string& step) {
      if (step == "Frm_Position.Unload") ++previews_;
    };
  }

  FrmFileOpen& main() { return *main_->get(); }
  std::string Preview() { return main().Med_Preview->ClipSource().toStdString(); }
  QPoint Row(int row) {
    QListWidget* list = main().filList;
    return ScreenPoint(*list->viewport(), list->visualItemRect(list->item(row)).center());
  }
  QPoint Middle(const QWidget* w) { return ScreenPoint(*w, w->rect().center()); }

  // Runs `act` once, from the program's events while the preview player waits for `clip` to open
  // (not for another entry that a loaded machine may still be opening first): the user acts while
  // the clip loads. The act's clicks and close requests reach the program by way of the X server;
  // the act returns once the program has all of them, still inside the wait (until then a loaded
  // machine may hand them over only after the open, where a box the command shows next drops them).
  void DuringTheOpen(const fs::path& clip, std::function<void()> act) {
    duringOpen_ = std::make_unique<QTimer>();
    duringOpen_->setInterval(1);
    QObject::connect(duringOpen_.get(), &QTimer::timeout, [this, clip, act = std::move(act)] {
      if (!media::OpenWaiting() || Preview() != clip.string() || acted_) return;
      acted_ = true;
      duringOpen_->stop();
      // Made now, the newest filter sees the input before the program holds it back.
      const InputCount had;
      act();
      inputHad_ = test::waitFor(
          [&] {
            return had.releases >= clicks_ && had.keys >= keys_ && had.closes >= closes_;
          },
          kWaitMs);
      previewsAtAct_ = previews_;
      actOver_ = true;
    });
    duringOpen_->start();
  }
  // The user's input inside an act: a click, and the window manager's close request.
  void Click(QPoint at) {
    ++clicks_;
    ClickAt(at);
  }
  void Close() {
    ++closes_;
    CloseByWindowManager(main());
  }
  // Taps of keys, each a press and a release, sent to the X server in one go (as `xdotool key
  // --delay 0` types them): the keys in turn, `rounds` times.
  void Taps(const std::vector<xcb_keysym_t>& keys, int rounds) {
    for (int round = 0; round < rounds; ++round) {
      for (xcb_keysym_t k : keys) {
        FakeInput(XCB_KEY_PRESS, KeyOf(k));
        FakeInput(XCB_KEY_RELEASE, KeyOf(k));
        ++keys_;
      }
    }
    Sync();
  }
  // Pointer moves between the playlist's two rows, each had by the program before the next is made
  // (so that none is merged with the next on its way).
  void Moves(int count) {
    for (int move = 0; move < count; ++move) {
      const InputCount had;
      MovePointer(Row(move % 2) + QPoint(move % 7, 0));
      Sync();
      test::waitFor([&] { return had.moves > 0; }, kWaitMs);
    }
  }
  // Checks that the act ran during the open and the program had its input meanwhile.
  void ExpectActedDuringTheOpen(const char* withoutAWait = "the clip opened without a wait") {
    ASSERT_TRUE(acted_) << withoutAWait;
    ASSERT_TRUE(inputHad_) << "the program did not get the input made while the clip opened";
  }

  // Answers the next box of `title` once it is up and has the keyboard, with `key`, or with a click
  // on its button where `key` is 0; records what stood when it came.
  void AnswerBox(const std::string& title, xcb_keysym_t key) {
    dlg_->realBoxTitles.insert(title);
    test::WhenShown<QMessageBox>([this, title, key](QMessageBox* box) {
      if (box->windowTitle().toStdString() != title) {
        AnswerBox(title, key);
        return;
      }
      shown_.push_back({title, media::OpenWaiting(), Preview(), previews_});
      const QPointer<QMessageBox> up(box);
      const bool typed = test::waitFor([&] { return !up || up->isActiveWindow(); }, kWaitMs) && up &&
                         (key ? TapKey(key) : ClickOn(up->buttons().value(0)));
      if (!typed && up) up->reject();
      ++boxes_;
    });
  }

  // The program waits idle: no open waits, no box is up and no input waits to be handed on.
  bool Idle() { return !media::OpenWaiting() && !QApplication::activeModalWidget() && !media::InputHeld(); }

  // The entry has opened and the command that opened it has finished: no box is up and no open waits.
  bool CommandOver() {
    return !QApplication::activeModalWidget() && !media::OpenWaiting() && Preview() == slow_.string();
  }

  std::string Calls() {
    std::string out;
    for (const auto& c : dlg_->calls) out += c.kind + " \"" + c.title + ": " + c.prompt + "\"; ";
    return out;
  }

  struct Popup {
    QMenu* menu;
    bool duringOpen;
    std::string preview;
    int boxesBefore;
  };
  struct Shown {
    std::string title;
    bool duringOpen;
    std::string preview;
    int previews;  // previews started before it
  };

  fs::path slow_, endless_;
  test::ScopedRealDialogs dlg_;
  std::unique_ptr<test::Held<FrmFileOpen>> main_;
  std::unique_ptr<QTimer> duringOpen_;
  bool acted_ = false, inputHad_ = false;
  int clicks_ = 0, keys_ = 0, closes_ = 0;  // made inside the act
  int boxes_ = 0;
  int previews_ = 0, previewsAtAct_ = 0;  // previews started, and started by the act's end
  bool actOver_ = false;
  std::vector<Popup> popups_;
  std::vector<Shown> shown_;
};

// A click on the side bar's File while a sound entry opens: the box about the empty animation list
// that the opened entry brings comes first (the user answers it with the pointer), then the File
// menu: the click is not dropped as input to the window that the box blocks.
TEST_F(InputWhileAClipOpens, AClickOnFileOpensTheMenuAfterTheOpenAndItsBox) {
  Start({"clip.mpg", "slow"});
  if (HasFatalFailure()) return;
  gWarnNoAnims = true;
  // Answered with the pointer, which leaves the File label.
  AnswerBox(kNoAnimations, 0);
  DuringTheOpen(slow_, [&] { Click(Middle(main().Label4)); });
  ClickAt(Row(1));
  ASSERT_TRUE(IdleUntil([&] { return boxes_ == 1 && CommandOver(); }, kWaitMs)) << Calls();
  ASSERT_NO_FATAL_FAILURE(ExpectActedDuringTheOpen());
  EXPECT_TRUE(IdleUntil([&] { return !popups_.empty(); }, kHeldInputWaitMs)) << "no menu came; " << Calls();
  ASSERT_EQ(popups_.size(), 1u);
  EXPECT_EQ(popups_[0].menu, main().mnu_Dummy);
  EXPECT_FALSE(popups_[0].duringOpen);
  EXPECT_EQ(popups_[0].preview, slow_.string()) << "the menu came before the clip had opened";
  EXPECT_EQ(popups_[0].boxesBefore, 1) << "the menu came before the box: " << Calls();
}

// A click on another row of the playlist while a sound entry opens: the entry opens, then the
// clicked entry previews.
TEST_F(InputWhileAClipOpens, ARowClickedPreviewsItsEntryAfterTheOpen) {
  Start({"clip.mpg", "slow", "join_red.mpg"});
  if (HasFatalFailure()) return;
  gWarnNoAnims = false;
  const std::string red = test::mediaFile("join_red.mpg").string();
  DuringTheOpen(slow_, [&] { Click(Row(2)); });
  ClickAt(Row(1));
  EXPECT_TRUE(IdleUntil([&] { return Preview() == red && main().filList->currentRow() == 2; }, kWaitMs))
      << "the preview shows " << Preview() << ", row " << main().filList->currentRow() << " is selected";
  ASSERT_NO_FATAL_FAILURE(ExpectActedDuringTheOpen());
  // The sound entry opened to its end (its length was read), not given up for the click.
  EXPECT_GT(gMovies.Item(2).LoopEnd().toDouble(), 0);
}

// The window manager's close while a sound entry opens: once it has opened, the close asks whether
// to save the changed collection, as a close does (Cancel: the program runs on).
TEST_F(InputWhileAClipOpens, TheWindowManagersCloseAsksToSaveAfterTheOpen) {
  Start({"clip.mpg", "slow"});
  if (HasFatalFailure()) return;
  gWarnNoAnims = false;
  gSettings.LoadFrom(gSettings.LoadFrom());  // a change to save
  AnswerBox(kSaveQuestion, kEscape);
  DuringTheOpen(slow_, [&] { Close(); });
  ClickAt(Row(1));
  ASSERT_TRUE(IdleUntil([&] { return !shown_.empty() && boxes_ == 1; }, kWaitMs))
      << "the close asked nothing; " << Calls();
  ASSERT_NO_FATAL_FAILURE(ExpectActedDuringTheOpen());
  EXPECT_EQ(shown_[0].title, kSaveQuestion);
  EXPECT_FALSE(shown_[0].duringOpen);
  EXPECT_EQ(shown_[0].preview, slow_.string()) << "the close ran before the clip had opened";
  EXPECT_TRUE(IdleUntil([&] { return !QApplication::activeModalWidget() && main().isVisible(); }, kWaitMs));
}

// A file handed over by a second start that does not open in time: while it opens the user clicks
// a row and then closes the window. The box that refuses the file comes first; then the close asks
// whether to save (a close runs before what was held with it), and once it is cancelled the clicked
// entry previews.
TEST_F(InputWhileAClipOpens, InputDuringARefusedOpenRunsAfterItsBox) {
  Start({"clip.mpg", "join_red.mpg"});
  if (HasFatalFailure()) return;
  gWarnNoAnims = false;
  gSettings.LoadFrom(gSettings.LoadFrom());
  const editing::Box refusal = editing::SlowOpenBox(media::MediaPlayer::kLocalOpenTimeoutMs / 1000);
  AnswerBox(refusal.title, kReturn);
  AnswerBox(kSaveQuestion, kEscape);
  const std::string clip = test::mediaFile("clip.mpg").string();
  DuringTheOpen(endless_, [&] {
    // The click comes by way of the window manager, the close request straight to the window: the
    // close is sent once the program has had the click, as the user made them (what reaches the
    // program after a close is dropped).
    const InputCount had;
    Click(Row(0));
    test::waitFor([&] { return had.releases > 0; }, kWaitMs);
    Close();
  });
  ASSERT_TRUE(test::HandOverBySecondStart(prog_, dir_.path() / "second", endless_.string(), kWaitMs));
  ASSERT_TRUE(IdleUntil([&] { return shown_.size() == 2 && boxes_ == 2; }, kWaitMs)) << Calls();
  ASSERT_NO_FATAL_FAILURE(ExpectActedDuringTheOpen("the file was refused without a wait"));
  EXPECT_EQ(shown_[0].title, refusal.title);
  EXPECT_EQ(shown_[1].title, kSaveQuestion);
  EXPECT_FALSE(shown_[1].duringOpen);
  EXPECT_TRUE(IdleUntil([&] { return !QApplication::activeModalWidget() && Preview() == clip; }, kWaitMs))
      << "the clicked entry did not preview: " << Preview();
  EXPECT_EQ(main().filList->currentRow(), 0);
  EXPECT_EQ(gMovies.Count(), 2);
}

// A flood of input made while the playlist's last entry opens, and what of it runs once it has opened.
struct Flood {
  const char* name;
  // The input, in this order:
  int downTaps;        // taps of Down
  bool close;          // the window manager's close request
  int jkRounds;        // taps of J and K in turn, this many of each
  int moves;           // pointer moves over the playlist
  bool clickFirstRow;  // a click on the first row
  // What runs after the open:
  std::vector<int> keys;  // the key releases that reach the playlist, in order
  int previews;           // the previews the input starts
  int movesAtMost;        // the pointer moves that reach the window's controls
};

void PrintTo(const Flood& f, std::ostream* out) { *out << f.name; }

std::vector<int> KeysInTurn(std::vector<int> keys, int rounds) {
  std::vector<int> out;
  for (int round = 0; round < rounds; ++round) out.insert(out.end(), keys.begin(), keys.end());
  return out;
}

const Flood kFloods[] = {
    // Down tapped 2000 times (each a preview of the entry once replayed), then the close, then more
    // keys: the close asks first and drops the keys after it; the taps of one key run as one.
    {"OneKeyTwoThousandTimesThenACloseThenOtherKeys", 2000, true, 10, 0, false, {Qt::Key_Down}, 1, 0},
    // Two keys in turn do not merge: the oldest sixteen taps run, in order; the rest is dropped.
    {"TwoKeysInTurnAThousandTimesEach", 0, false, 1000, 0, false, KeysInTurn({Qt::Key_J, Qt::Key_K}, 8), 0, 0},
    // A hundred moves of the pointer count as the last one: the click after them still runs.
    {"AHundredPointerMovesThenAClick", 0, false, 0, 100, true, {}, 1, 1},
};

class HeldInputFlood : public InputWhileAClipOpens, public ::testing::WithParamInterface<Flood> {};

TEST_P(HeldInputFlood, RunsBoundedOnceTheClipHasOpened) {
  const Flood& f = GetParam();
  Start({"clip.mpg", "slow"}, true);
  if (HasFatalFailure()) return;
  gWarnNoAnims = false;
  if (f.close) {
    gSettings.LoadFrom(gSettings.LoadFrom());  // a change to save
    AnswerBox(kSaveQuestion, kEscape);
  }
  const HandedOn reached(*main().filList);
  const auto replayed = [&] { return previews_ - previewsAtAct_; };
  // A preview past the number expected does nothing (each of its steps fails): input replayed without
  // bound then runs to its end quickly, and the test reports it.
  main().PreviewStepHook = [&](const std::string& step) {
    if (step == "Frm_Position.Unload") ++previews_;
    if (actOver_ && replayed() > f.previews) throw std::runtime_error("a preview past those expected");
  };
  DuringTheOpen(slow_, [&] {
    Taps({kDown}, f.downTaps);
    if (f.close) Close();
    Taps({'j', 'k'}, f.jkRounds);
    Moves(f.moves);
    if (f.clickFirstRow) Click(Row(0));
  });
  ClickAt(Row(1));
  ASSERT_TRUE(IdleUntil([&] { return (acted_ && Idle() && boxes_ == int(f.close)) || replayed() > f.previews; },
                        kWaitMs))
      << "the program was not idle again: " << replayed() << " previews after the open; " << Calls();
  ASSERT_NO_FATAL_FAILURE(ExpectActedDuringTheOpen());
  if (f.close) {
    ASSERT_EQ(shown_.size(), 1u) << Calls();
    EXPECT_EQ(shown_[0].title, kSaveQuestion);
    EXPECT_EQ(shown_[0].previews, previewsAtAct_) << "held keys ran before the close asked to save";
  }
  EXPECT_EQ(reached.keys, f.keys);
  EXPECT_EQ(replayed(), f.previews);
  EXPECT_LE(reached.moves, f.movesAtMost) << "pointer moves handed on";
  if (f.clickFirstRow) {
    EXPECT_EQ(Preview(), test::mediaFile("clip.mpg").string());
    EXPECT_EQ(main().filList->currentRow(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldInputFlood, ::testing::ValuesIn(kFloods),
                         [](const ::testing::TestParamInfo<Flood>& info) { return std::string(info.param.name); });

// A dialog shown modally whose own player opens a clip slowly, and a click on the dialog's button
// made while it opens: the real player in a real dialog, the click through the X server.
class InputInADialogWhileItsClipOpens : public test::WindowManagerTest<> {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (IsSkipped()) return;
    slow_ = ToneWithTail(dir_.path(), "slow tone.wav", uintmax_t(1) << 20);
  }
  fs::path slow_;
};

// The click is the dialog's: it runs in the dialog once the clip has opened, while the dialog is
// still up, and closes it. Input made in a box or dialog waits only for what opened over it.
TEST_F(InputInADialogWhileItsClipOpens, AClickOnItsButtonRunsWhileItIsUp) {
  QDialog dialog;
  dialog.setWindowTitle("Clip");
  dialog.resize(320, 240);
  auto* player = new media::MediaPlayer(&dialog);
  player->setGeometry(0, 0, 320, 180);
  auto* ok = new QPushButton("OK", &dialog);
  ok->setGeometry(110, 190, 100, 40);
  bool clickedWhileUp = false, acted = false, had = false, boundReached = false;
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
    clickedWhileUp = dialog.isVisible();
    dialog.accept();
  });
  QTimer duringOpen;
  duringOpen.setInterval(1);
  const QString slow = QString::fromStdString(slow_.string());
  QObject::connect(&duringOpen, &QTimer::timeout, &dialog, [&] {
    if (!media::OpenWaiting() || player->ClipSource() != slow || acted) return;
    acted = true;
    duringOpen.stop();
    const InputCount count;
    ClickAt(ScreenPoint(*ok, ok->rect().center()));
    had = test::waitFor([&] { return count.releases > 0; }, kWaitMs);
  });
  // Inside the dialog's own loop: once it stands on the screen, its player opens the tone (the media
  // library starts), then the slow clip.
  QTimer::singleShot(0, &dialog, [&] {
    if (!test::waitFor([&] { return InPlace(*ok); }, kWaitMs)) return;
    player->setClipSource(QString::fromStdString(test::mediaFile("tone.wav").string()));
    duringOpen.start();
    player->setClipSource(slow);
  });
  // A dialog still up a minute after the open is closed, so that the test ends with its reason.
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, &dialog, [&] {
    boundReached = true;
    dialog.reject();
  });
  QTimer::singleShot(0, &dialog, [&] { bound.start(kWaitMs); });
  dialog.exec();
  ASSERT_TRUE(acted) << "the clip opened without a wait";
  ASSERT_TRUE(had) << "the program did not get the click made while the clip opened";
  EXPECT_FALSE(boundReached) << "the dialog was still up a minute later: the click made in it was not handed on";
  EXPECT_TRUE(clickedWhileUp);
  EXPECT_EQ(player->ClipSource().toStdString(), slow_.string());
}

}  // namespace
}  // namespace vyro
