// Which window has the keyboard, and whether the icon window stands for the main window in the task
// bar, after the roads that take the keyboard from the main window for a while: a box closed with
// the keyboard, Open Existing Collection, a round trip through mini mode, and a start on a
// collection named on the command line (and a minimise and restore after it). Under a real window
// manager (openbox on Xvfb), on the real players, with the remote control shown beside the main
// window, each test on a fresh start. The user works the program through the X server (keys and
// pointer); what is checked is what the window manager shows: the active window
// (_NET_ACTIVE_WINDOW), and the icon window minimised in the task bar or withdrawn.
#include "platform/dialogs/dialogs.h"
#include "remote/frm_control.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

constexpr int kWaitMs = 60000;

class Focus : public test::WindowManagerTest<> {
 protected:
  void TearDown() override {
    test::EndProgramRun();
    WindowManagerTest::TearDown();
  }

  // Writes a collection of one clip, run often enough to have no start-up clip and no hints, as
  // `name` in `folder`.
  static void WriteCollection(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    gMovies.Clear();
    Movie m;
    m.Path(test::mediaDir().string() + "/");
    m.MovieName("clip.mpg");
    gMovies.Add(std::move(m));
    gSettings = Vyro2();
    gSettings.NoofUses(40);
    ASSERT_TRUE(SubMain::WriteINI(folder.string() + "/", name));
    gMovies.Clear();
    gSettings = Vyro2();
  }

  // A start of its own, as a user starts the program, with `args` on its command line.
  void Start(const std::vector<std::string>& args = {}) {
    test::EndProgramRun();
    prog_ = test::UseProgramFolders(dir_.path());
    WriteCollection(prog_, "VyroView.INI");
    if (HasFatalFailure()) return;
    WriteCollection(prog_, "other.INI");  // for Open
    if (HasFatalFailure()) return;
    SubMain::Main(args, dir_.path().string());
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    main_ = std::make_unique<test::Held<FrmFileOpen>>(&MainForm(), "the main window");
    ASSERT_TRUE(test::waitFor([&] { return Shown(); }, kWaitMs)) << State();
  }

  // A start, then the user clicks the desktop and the main window again: the main window has the
  // keyboard, the icon window stands for it in the task bar, and the remote control is shown beside
  // it (the activation's steps).
  void StartWithTheRemoteShown() {
    Start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(MainForm().Checked(menus::mnu_Easy));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ClickAt(screen.bottomRight() - QPoint(4, 4));
    ASSERT_TRUE(test::waitFor([&] { return ActiveWindow() != xcb_window_t(main().winId()) && !main().isActiveWindow(); },
                              kWaitMs))
        << State();
    ClickMainWindow();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::waitFor([&] { return RemoteShown() && Ready(); }, kWaitMs)) << State();
  }

  // A click on the main window's background (the place nearest its middle that no control covers).
  void ClickMainWindow() {
    const std::optional<QPoint> at = test::BackgroundNearTheMiddle(main());
    ASSERT_TRUE(at) << "no background to click";
    ClickAt(Where(main()).inner + *at);
  }

  // A double click on the toolbar strip, where no hotspot covers it.
  void DoubleClickToolbar() {
    const std::optional<QPoint> at = test::FreePlaceOn(main(), *main().Img_Toolbar);
    ASSERT_TRUE(at) << "no free place on the toolbar";
    DoubleClickAt(Where(main()).inner + *at);
  }

  // A click on one of the main window's hotspots.
  void ClickOn(const QWidget* spot) { ClickAt(Where(main()).inner + spot->mapTo(&main(), spot->rect().center())); }

  FrmFileOpen& main() { return *main_->get(); }
  bool Shown() { return MainFormLoaded() && MainForm().isVisible() && Mapped(MainForm()); }
  bool RemoteShown() { return RemoteWindowMade() && RemoteWindow().isVisible() && Mapped(RemoteWindow()); }
  bool MainActive() {
    return MainFormLoaded() && ActiveWindow() == xcb_window_t(MainForm().winId()) && MainForm().isActiveWindow();
  }
  // The icon window sits minimised in the task bar.
  bool Listed() { return IconFormLoaded() && WmState(IconForm()) == 3 && InTaskBar(IconForm()); }
  bool Ready() { return Shown() && MainActive() && Listed(); }
  std::string State() {
    if (!MainFormLoaded()) return "the main window has gone";
    std::string s = "main window mapped " + std::to_string(Mapped(MainForm())) + ", active " +
                    std::to_string(ActiveWindow() == xcb_window_t(MainForm().winId())) + " (to Qt " +
                    std::to_string(MainForm().isActiveWindow()) + "); ";
    s += IconFormLoaded() ? "icon window state " + std::to_string(WmState(IconForm())) + ", in the task bar " +
                                std::to_string(InTaskBar(IconForm()))
                          : std::string("no icon window");
    s += "; remote control shown " + std::to_string(RemoteShown()) + ", active " +
         std::to_string(RemoteWindowMade() && ActiveWindow() == xcb_window_t(RemoteWindow().winId()));
    const QWindow* focus = QGuiApplication::focusWindow();
    s += "; the keyboard to Qt: " + (focus ? focus->objectName().toStdString() : std::string("no window"));
    const QWidget* active = QApplication::activeWindow();
    s += ", Qt's active window: " + (active ? active->objectName().toStdString() : std::string("none"));
    if (const QWidget* popup = QApplication::activePopupWidget())
      s += ", a pop-up up: " + popup->objectName().toStdString();
    if (const QWidget* modal = QApplication::activeModalWidget())
      s += ", a modal window up: \"" + modal->windowTitle().toStdString() + "\"";
    return s;
  }
  // Lets every answer of the window manager come back and the program act on it, and the window
  // manager act on that in turn.
  void Settle() { ASSERT_TRUE(test::x11::Settle()); }
  // Waits until the modal window of kind W that is up has the keyboard (called from its own event
  // loop); false when it never gets it.
  template <class W>
  static bool WithKeyboard() {
    return test::waitFor(
        [] {
          auto* w = dynamic_cast<W*>(QApplication::activeModalWidget());
          return w && w->isVisible() && w->isActiveWindow() && ActiveWindow() == xcb_window_t(w->winId());
        },
        kWaitMs);
  }
  // Types `name` into the file dialog that is up, then presses Enter until the dialog takes it (an
  // Enter that the name's completion list takes only closes the list). Called from the dialog's own
  // event loop; a dialog that does not take the name is cancelled.
  static bool TypeNameAndEnter(QFileDialog* d, const std::string& name) {
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    bool typed = edit && WithKeyboard<QFileDialog>() && TypeText(name) &&
                 test::waitFor([&] { return edit->text() == QString::fromStdString(name); }, kWaitMs);
    for (int tries = 0; typed && tries < 5 && d->isVisible(); ++tries) {
      const QWidget* list = edit->completer() ? edit->completer()->popup() : nullptr;
      TapKey(kReturn);
      test::waitFor([&] { return !d->isVisible() || !(list && list->isVisible()); }, kWaitMs);
    }
    if (d->isVisible()) {
      d->reject();
      return false;
    }
    return typed;
  }
  // The boxes and dialogs shown so far.
  std::string Calls() {
    std::string out;
    for (const auto& c : dlg_->calls) out += c.kind + " \"" + c.title + ": " + c.prompt + "\"; ";
    return out;
  }
  bool NoModal() { return !QApplication::activeModalWidget(); }

  // Once the road is over: the main window has the keyboard, the icon window is back in the task
  // bar, and a key command typed now reaches the main window: New, from the playlist's Ctrl+N, or
  // from the window's own Alt+N where the playlist is hidden (minimal details), since there the
  // window's own handler takes Ctrl with a letter for the single-key table.
  void ExpectTheMainWindowHasTheKeyboard(xcb_keysym_t modifier = kControl) {
    Settle();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(test::waitFor([&] { return Ready(); }, kWaitMs)) << State();
    if (HasFailure()) return;
    ASSERT_NE(gCollFile, "Untitled.INI");
    // What the previews found out about the clips counts as a change: the collection is taken as
    // saved, so that New asks nothing.
    SubMain::ClearDirtyFlags();
    // The new collection is empty, where any key asks for media: the release of the modifier after
    // the N opens the Add Media dialog, which the simulated dialogs answer.
    dlg_->realOpen = false;
    ASSERT_TRUE(TapWith(modifier, 'n'));
    EXPECT_TRUE(test::waitFor([&] { return gCollFile == "Untitled.INI"; }, kWaitMs))
        << "the command did not reach the main window; " << State();
  }

  test::ScopedRealDialogs dlg_;
  std::unique_ptr<test::Held<FrmFileOpen>> main_;
};

// Alt+S, Esc in the Save dialog, then the box "The Collection was NOT saved" closed with Esc, and
// again with Enter: the keyboard is the main window's again each time, not the remote control's, and
// the main window's keys work.
TEST_F(Focus, ABoxClosedWithTheKeyboardGivesItBackToTheMainWindow) {
  StartWithTheRemoteShown();
  if (HasFatalFailure()) return;
  dlg_->realSave = true;
  dlg_->realBoxTitles = {"Vyro - Collection not saved"};
  for (const xcb_keysym_t closing : {kEscape, kReturn}) {
    SCOPED_TRACE(closing == kEscape ? "the box closed with Esc" : "the box closed with Enter");
    // The dialog and the box are answered from their own event loops, once each has the keyboard.
    bool dialogAnswered = false, boxAnswered = false;
    test::WhenShown<QFileDialog>([&](QFileDialog* d) {
      dialogAnswered = WithKeyboard<QFileDialog>() && TapKey(kEscape);
      if (!dialogAnswered) d->reject();
    });
    test::WhenShown<QMessageBox>([&](QMessageBox* box) {
      boxAnswered = WithKeyboard<QMessageBox>() && TapKey(closing);
      if (!boxAnswered) box->close();
    });
    ASSERT_TRUE(TapWith(kAlt, 's'));
    ASSERT_TRUE(test::waitFor([&] { return dialogAnswered && boxAnswered && NoModal(); }, kWaitMs))
        << "the Save dialog answered " << dialogAnswered << ", the box answered " << boxAnswered;
    if (closing == kEscape) {
      // The first round leaves the command to the second: only the main window's keyboard is checked.
      Settle();
      EXPECT_TRUE(test::waitFor([&] { return Ready(); }, kWaitMs)) << State();
      if (HasFailure()) return;
    } else {
      ExpectTheMainWindowHasTheKeyboard();
    }
  }
}

// Alt+O, the collection's name typed in the Open dialog, Enter: the collection opens (its skin
// loads behind the icon window, which hides both), and the main window comes back with the keyboard
// and with the icon window in the task bar, without a click on the main window.
TEST_F(Focus, OpenExistingCollectionGivesTheMainWindowTheKeyboardAndTheTaskBarEntry) {
  StartWithTheRemoteShown();
  if (HasFatalFailure()) return;
  SubMain::ClearDirtyFlags();
  dlg_->realOpen = true;
  bool typed = false;
  test::WhenShown<QFileDialog>([&](QFileDialog* d) { typed = TypeNameAndEnter(d, "other.INI"); });
  ASSERT_TRUE(TapWith(kAlt, 'o'));
  ASSERT_TRUE(test::waitFor([&] { return typed && NoModal() && gCollFile == "other.INI" && Shown(); }, kWaitMs))
      << "the collection did not open (" << gCollFile << "); " << Calls() << State();
  ExpectTheMainWindowHasTheKeyboard();
}

// The mini-mode button, a double click on the mini window's toolbar (which shows the remote
// control there), then the mini-mode button again: back in the normal window (in minimal details, as
// a return from mini mode ends), the main window has the keyboard and the icon window stands for it
// in the task bar again; the remote control, which may take the keyboard while the main window is
// hidden for its return, does not keep it.
TEST_F(Focus, LeavingMiniModeGivesTheMainWindowTheKeyboardAndTheTaskBarEntry) {
  StartWithTheRemoteShown();
  if (HasFatalFailure()) return;
  // Mini mode, entered once the clip's length shows, hides the remote control and unticks it.
  ASSERT_TRUE(test::ClipLengthShown(main(), kWaitMs)) << State();
  ClickOn(main().Lbl_MiniMode);
  ASSERT_TRUE(test::waitFor([&] { return gMiniMode && Shown() && !RemoteShown(); }, kWaitMs)) << State();
  Settle();
  if (HasFatalFailure()) return;
  DoubleClickToolbar();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(test::waitFor([&] { return RemoteShown(); }, kWaitMs)) << State();
  Settle();
  if (HasFatalFailure()) return;
  ClickOn(main().Lbl_MiniMode);
  ASSERT_TRUE(test::waitFor([&] { return !gMiniMode && Shown(); }, kWaitMs)) << State();
  ASSERT_TRUE(main().Checked(menus::mnu_AllDetOff));
  ExpectTheMainWindowHasTheKeyboard(kAlt);
}

// Started as `VyroView myshow.INI`: once the start is over the main window has the keyboard and the
// icon window stands for it in the task bar; after a minimise and the task bar's restore, the same.
TEST_F(Focus, AStartOnACollectionFileHasTheTaskBarEntryAlsoAfterAMinimise) {
  const fs::path shows = dir_.path() / "shows";
  WriteCollection(shows, "myshow.INI");
  if (HasFatalFailure()) return;
  Start({(shows / "myshow.INI").string()});
  if (HasFatalFailure()) return;
  ASSERT_EQ(fs::path(gCollFile).filename(), "myshow.INI");
  Settle();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(test::waitFor([&] { return Ready(); }, kWaitMs)) << State();
  if (HasFailure()) return;
  ClickOn(main().Label19);
  ASSERT_TRUE(test::waitFor([&] { return !Shown() && Listed(); }, kWaitMs)) << State();
  Settle();
  if (HasFatalFailure()) return;
  ActivateFromTaskBar(xcb_window_t(IconForm().winId()));
  ASSERT_TRUE(test::waitFor([&] { return Shown(); }, kWaitMs)) << State();
  Settle();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(test::waitFor([&] { return Ready(); }, kWaitMs)) << State();
}

// The main window, with the keyboard, leaves the screen and comes back at once (as the program's
// own hide and show do on their way through a command), before Qt has heard from the X server that
// the keyboard left it: the window manager hands the keyboard straight back, and the main window is
// the active window again, with its activation's steps (the icon window in the task bar), also
// where Qt still took the window for the one with the keyboard.
TEST_F(Focus, AMainWindowHiddenAndShownAgainAtOnceIsActiveAgain) {
  Start();
  if (HasFatalFailure()) return;
  Settle();
  if (HasFatalFailure()) return;
  ClickMainWindow();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(test::waitFor([&] { return Ready(); }, kWaitMs)) << State();
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    main().hide();
    main().show();
    ASSERT_TRUE(test::waitFor([&] { return Shown(); }, kWaitMs)) << State();
    Settle();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::waitFor([&] { return Ready(); }, kWaitMs)) << State();
  }
}

}  // namespace
}  // namespace vyro
