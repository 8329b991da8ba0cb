// The program's one button in the task bar, under openbox with tint2 and under IceWM with its own
// task bar (the test runs once under each), on the real players: through the right-click menu,
// the remote control hidden with its own button and shown again with Alt+L, the Save dialog and a
// box, and a round trip through mini mode, worked with the pointer and the keys as a user works
// them, no window of the program is ever marked by the window manager as demanding the user's
// attention (_NET_WM_STATE_DEMANDS_ATTENTION, watched from a thread of its own as the manager
// sets it), and whenever no box or dialog is up the task bar shows one button: the icon window's.
// What is checked is what the window manager and the task bar show.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "remote/frm_control.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_attention.h"
#include "support/x_input.h"
#include "support/x_task_bar.h"
#include "support/x_window_manager.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vyro {
namespace {

using namespace test::x11;

constexpr int kWaitMs = 60000;

class Attention : public test::WindowManagerTest<> {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (IsSkipped()) return;
    if (ChosenManager() == ManagerKind::Openbox) {
      if (!TaskBar::Installed()) GTEST_SKIP() << "tint2 (Debian package tint2) is needed: the task bar";
      tint2_ = std::make_unique<TaskBar>();
      ASSERT_TRUE(tint2_->start(dir_.path())) << "tint2 did not start";
    } else {
      ASSERT_TRUE(test::waitFor([] { return IceWmTaskButtons().has_value(); }, kWaitMs)) << "IceWM shows no task bar";
    }
    watch_ = std::make_unique<AttentionWatch>();
    ASSERT_TRUE(watch_->watching()) << "no X server to watch";
  }
  void TearDown() override {
    test::EndProgramRun();
    watch_.reset();
    tint2_.reset();
    WindowManagerTest::TearDown();
  }

  // A start as a user starts the program on a collection of one clip that has run before; then the
  // user clicks the desktop and the main window again (its activation puts the icon window into the
  // task bar), and shows the remote control with Alt+L where the start has not shown it.
  void Start() {
    watch_->Step("the program starts");
    Movie m;
    m.Path(test::mediaDir().string() + "/");
    m.MovieName("clip.mpg");
    gMovies.Add(std::move(m));
    gSettings.NoofUses(40);
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()) || test::waitFor([&] { return Shown(); }, kWaitMs));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    main_ = std::make_unique<test::Held<FrmFileOpen>>(&MainForm(), "the main window");
    ASSERT_TRUE(test::waitFor([&] { return Shown(); }, kWaitMs)) << State();
    // A click on the desktop takes the keyboard from the main window under openbox, not under IceWM.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ClickAt(screen.topRight() + QPoint(-4, 4));
    ASSERT_TRUE(Settle());
    GiveTheMainWindowTheKeyboard();
    if (HasFatalFailure()) return;
    ASSERT_EQ(test::ShowTheRemoteWithAltL(main(), kWaitMs), "") << State();
  }

  // The user clicks the remote control's own button that hides it.
  void HideTheRemoteWithItsButton() {
    ASSERT_TRUE(ClickOn(RemoteWindow().HotSpot("Label6")));
    ASSERT_TRUE(test::waitFor([&] { return !RemoteWindow().isVisible(); }, kWaitMs)) << State();
  }

  // Types Esc once a menu is up (looked for from the event loop, also the menu's own), and sets
  // `closed`; a menu that never comes up within a minute leaves `closed` unset.
  static void CloseTheMenuWithEscWhenShown(bool& closed, QDeadlineTimer deadline = QDeadlineTimer(kWaitMs)) {
    QTimer::singleShot(10, [&closed, deadline] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu && menu->isVisible() && Mapped(*menu))
        closed = TapKey(kEscape);
      else if (!deadline.hasExpired())
        CloseTheMenuWithEscWhenShown(closed, deadline);
    });
  }

  // A click on the main window's background, unless it has the keyboard already; it has it then.
  void GiveTheMainWindowTheKeyboard() {
    if (!MainActive()) {
      const std::optional<QPoint> at = test::BackgroundNearTheMiddle(main());
      ASSERT_TRUE(at) << "no background to click";
      ClickAt(Where(main()).inner + *at);
    }
    ASSERT_TRUE(test::waitFor([&] { return MainActive() && main().isEnabled() && !media::OpenWaiting(); }, kWaitMs))
        << State();
  }

  // Once the window manager has acted on all the program asked of it: the task bar shows one
  // button, the icon window's, minimised and without the keyboard (a click on it restores the
  // program, where a click on the button of the window with the keyboard minimises it), and the
  // windows that a task bar of the desktop conventions lists are the icon window alone.
  void ExpectOneButton() {
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(test::waitFor([&] { return OneButton(); }, kWaitMs)) << State();
  }
  bool OneButton() {
    const std::vector<xcb_window_t> listed = ListedInTaskBars();
    if (!IconFormLoaded() || listed.size() != 1 || listed[0] != xcb_window_t(IconForm().winId())) return false;
    const std::vector<uint32_t> states = Cardinals(listed[0], "_NET_WM_STATE", XCB_ATOM_ATOM);
    if (std::find(states.begin(), states.end(), Atom("_NET_WM_STATE_HIDDEN")) == states.end() ||
        ActiveWindow() == listed[0])
      return false;
    if (tint2_) {
      const std::vector<TaskButton> b = tint2_->Buttons();
      return b.size() == 1 && b[0].state == TaskButton::State::Minimised;
    }
    return Buttons().size() == 1;
  }
  // Where the task bar's buttons stand on the screen, left to right.
  std::vector<QRect> Buttons() {
    std::vector<QRect> out;
    if (tint2_)
      for (const TaskButton& b : tint2_->Buttons()) out.push_back(b.area);
    else
      out = IceWmTaskButtons().value_or(std::vector<QRect>{});
    return out;
  }

  FrmFileOpen& main() { return *main_->get(); }
  bool Shown() { return MainFormLoaded() && MainForm().isVisible() && Mapped(MainForm()); }
  bool MainActive() {
    return MainFormLoaded() && ActiveWindow() == xcb_window_t(MainForm().winId()) && MainForm().isActiveWindow();
  }
  bool RemoteShown() { return RemoteWindowMade() && RemoteWindow().isVisible() && Mapped(RemoteWindow()); }
  std::string State() {
    std::string s = "the windows a task bar lists:";
    for (xcb_window_t w : ListedInTaskBars()) {
      std::string title = "another program's";
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->internalWinId() && xcb_window_t(top->internalWinId()) == w) title = top->windowTitle().toStdString();
      s += " \"" + title + "\"";
    }
    s += tint2_ ? "; tint2: " + Describe(tint2_->Buttons())
                : "; IceWM's task bar: " + std::to_string(Buttons().size()) + " button(s)";
    if (MainFormLoaded())
      s += "; main window mapped " + std::to_string(Mapped(MainForm())) + ", active " + std::to_string(MainActive());
    if (RemoteWindowMade()) s += "; remote control shown " + std::to_string(RemoteShown());
    if (IconFormLoaded()) {
      const xcb_window_t icon = xcb_window_t(IconForm().winId());
      const std::vector<uint32_t> states = Cardinals(icon, "_NET_WM_STATE", XCB_ATOM_ATOM);
      s += "; icon window: state " + std::to_string(WmState(icon)) + ", hidden " +
           std::to_string(std::find(states.begin(), states.end(), Atom("_NET_WM_STATE_HIDDEN")) != states.end()) +
           ", active " + std::to_string(ActiveWindow() == icon) + ", to Qt minimised " +
           std::to_string(IconForm().isMinimized()) + " visible " + std::to_string(IconForm().isVisible()) +
           ", mapped " + std::to_string(Mapped(IconForm()));
    }
    if (const QWidget* modal = QApplication::activeModalWidget())
      s += "; a modal window up: \"" + modal->windowTitle().toStdString() + "\"";
    return s + "; marks: " + watch_->Marks();
  }

  test::ScopedRealDialogs dlg_;
  std::unique_ptr<TaskBar> tint2_;
  std::unique_ptr<AttentionWatch> watch_;
  std::unique_ptr<test::Held<FrmFileOpen>> main_;
};

TEST_F(Attention, NoWindowIsMarkedAndTheTaskBarShowsOneButton) {
  Start();
  if (HasFatalFailure()) return;
  ExpectOneButton();
  if (HasFatalFailure()) return;

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("the right-click menu, round " + std::to_string(round));
    watch_->Step("the right-click menu is up and closed with Esc (round " + std::to_string(round) + ")");
    GiveTheMainWindowTheKeyboard();
    if (HasFatalFailure()) return;
    const std::optional<QPoint> at = test::BackgroundNearTheMiddle(main());
    ASSERT_TRUE(at) << "no background to click";
    // The menu runs its own event loop: Esc is typed from there, once the menu is up.
    bool closed = false;
    CloseTheMenuWithEscWhenShown(closed);
    ClickAt(Where(main()).inner + *at, 3);
    ASSERT_TRUE(test::waitFor([&] { return closed && !QApplication::activePopupWidget(); }, kWaitMs))
        << "the menu " << (closed ? "stayed up after Esc" : "never came up") << "; " << State();
    ExpectOneButton();
    if (HasFailure()) return;
  }

  {
    SCOPED_TRACE("the remote control hidden with its button and shown with Alt+L");
    watch_->Step("the remote control is hidden with its own button");
    HideTheRemoteWithItsButton();
    if (HasFatalFailure()) return;
    ExpectOneButton();
    if (HasFailure()) return;
    watch_->Step("the remote control is shown with Alt+L");
    GiveTheMainWindowTheKeyboard();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TapWith(kAlt, 'l'));
    ASSERT_TRUE(test::waitFor([&] { return RemoteShown(); }, kWaitMs)) << State();
    ExpectOneButton();
    if (HasFailure()) return;
  }

  {
    SCOPED_TRACE("the Save dialog and the box");
    watch_->Step("the Save dialog is closed with Esc and the box that follows with Enter");
    GiveTheMainWindowTheKeyboard();
    if (HasFatalFailure()) return;
    dlg_->realSave = true;
    dlg_->realBoxTitles = {"Vyro - Collection not saved"};
    bool dialogAnswered = false, boxAnswered = false;
    // Each key goes in once the window has the keyboard as Qt, the window manager and the X server
    // all have it: the box comes up as the dialog goes, and the keyboard may pass by another window.
    auto typeInto = [](QWidget* w, xcb_keysym_t key) {
      return test::waitFor(
          [&] {
            return w->isActiveWindow() && ActiveWindow() == xcb_window_t(w->winId()) &&
                   TapKeyIfItHasTheKeyboard(*w, key);
          },
          kWaitMs);
    };
    test::WhenShown<QFileDialog>([&](QFileDialog* d) { dialogAnswered = typeInto(d, kEscape); });
    test::WhenShown<QMessageBox>([&](QMessageBox* box) { boxAnswered = typeInto(box, kReturn); });
    ASSERT_TRUE(TapWith(kAlt, 's'));
    ASSERT_TRUE(test::waitFor(
        [&] { return dialogAnswered && boxAnswered && !QApplication::activeModalWidget(); }, kWaitMs))
        << "the Save dialog answered " << dialogAnswered << ", the box answered " << boxAnswered << "; " << State();
    ExpectOneButton();
    if (HasFailure()) return;
    EXPECT_TRUE(test::waitFor([&] { return MainActive(); }, kWaitMs)) << State();
  }

  {
    SCOPED_TRACE("mini mode");
    watch_->Step("mini mode is entered");
    ASSERT_TRUE(ClickOn(main().Lbl_MiniMode));
    ASSERT_TRUE(test::waitFor([&] { return gMiniMode && Shown() && !media::OpenWaiting(); }, kWaitMs)) << State();
    ExpectOneButton();
    if (HasFailure()) return;
    watch_->Step("the mini window's toolbar is double-clicked (the remote control shows)");
    const std::optional<QPoint> strip = test::FreePlaceOn(main(), *main().Img_Toolbar);
    ASSERT_TRUE(strip) << "no free place on the toolbar";
    if (RemoteShown()) HideTheRemoteWithItsButton();
    if (HasFatalFailure()) return;
    DoubleClickAt(Where(main()).inner + *strip);
    ASSERT_TRUE(test::waitFor([&] { return RemoteShown(); }, kWaitMs)) << State();
    ExpectOneButton();
    if (HasFailure()) return;
    watch_->Step("mini mode is left");
    ASSERT_TRUE(ClickOn(main().Lbl_MiniMode));
    ASSERT_TRUE(test::waitFor([&] { return !gMiniMode && Shown(); }, kWaitMs)) << State();
    ExpectOneButton();
    if (HasFailure()) return;
  }

  {
    SCOPED_TRACE("a minimise and the task bar's button");
    watch_->Step("the main window is minimised with its button");
    GiveTheMainWindowTheKeyboard();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickOn(main().Label19));
    ASSERT_TRUE(test::waitFor([&] { return !Shown() && gMinimised; }, kWaitMs)) << State();
    ExpectOneButton();
    if (HasFailure()) return;
    watch_->Step("the task bar's button is clicked");
    ClickAt(Buttons().front().center());
    ASSERT_TRUE(test::waitFor([&] { return Shown() && MainActive() && !gMinimised; }, kWaitMs)) << State();
    ExpectOneButton();
    if (HasFailure()) return;
  }

  watch_->Step("the test ends");
  EXPECT_EQ(watch_->Marks(), "") << State();
}

}  // namespace
}  // namespace vyro
