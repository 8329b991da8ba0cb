// The main window's minimise button and the way back from the task bar, under a real window manager
// (openbox on Xvfb), on the real players, each test on a fresh start. The user clicks the skinned
// window's minimise button with the pointer (through the X server); the task bar's restore is the
// request a task bar sends the window manager when its button is clicked. What is checked is what
// the X server and the window manager show: which windows are mapped, which is minimised, which
// the task bar lists and which is active.
#include "platform/dialogs/dialogs.h"
#include "remote/frm_control.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

constexpr int kWaitMs = 30000;

class Minimise : public test::WindowManagerTest<> {
 protected:
  // A start of its own (no window is left from an earlier one) on a collection that has run
  // before: no start-up clip. Once the start is over, the icon window stands for the main window in
  // the task bar.
  void Start() {
    test::EndProgramRun();
    prog_ = test::UseProgramFolders(dir_.path());
    ASSERT_TRUE(test::StartOnOneClip(prog_, dir_.path(), kWaitMs)) << State();
    main_ = std::make_unique<test::Held<FrmFileOpen>>(&MainForm(), "the main window");
    icon_ = std::make_unique<test::Held<frmIcon>>(&IconForm(), "the icon window");
  }
  // The user clicks the desktop, then the main window's background (the place nearest its middle
  // that no control covers): the main window is activated anew, and its activation puts the icon
  // window into the task bar, minimised, to stand for it there.
  void ClickAwayAndBack() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ClickAt(screen.bottomRight() - QPoint(4, 4));
    ASSERT_TRUE(test::waitFor(
        [&] { return ActiveWindow() != xcb_window_t(main().winId()) && !main().isActiveWindow(); }, kWaitMs))
        << State();
    const std::optional<QPoint> at = test::BackgroundNearTheMiddle(main());
    ASSERT_TRUE(at) << "no background to click";
    ClickAt(Where(main()).inner + *at);
    ASSERT_TRUE(test::waitFor([&] { return Listed() && ActiveWindow() == xcb_window_t(main().winId()); }, kWaitMs))
        << State();
  }
  void TearDown() override {
    test::EndProgramRun();
    WindowManagerTest::TearDown();
  }

  FrmFileOpen& main() { return *main_->get(); }
  frmIcon& icon() { return *icon_->get(); }
  // The main window is on the screen.
  bool Shown() { return MainFormLoaded() && MainForm().isVisible() && Mapped(MainForm()); }
  // The icon window sits minimised in the task bar.
  bool Listed() { return IconFormLoaded() && WmState(IconForm()) == 3 && InTaskBar(IconForm()); }
  std::string State() {
    if (!MainFormLoaded() || !IconFormLoaded()) return "a window has gone";
    return "main window mapped " + std::to_string(Mapped(MainForm())) + ", active " +
           std::to_string(ActiveWindow() == xcb_window_t(MainForm().winId())) + "; icon window state " +
           std::to_string(WmState(IconForm())) + ", in the task bar " + std::to_string(InTaskBar(IconForm())) +
           "; remote control active " +
           std::to_string(RemoteWindowMade() && ActiveWindow() == xcb_window_t(RemoteWindow().winId()));
  }
  // Lets every answer of the window manager come back and the program act on it, and the window
  // manager act on that in turn.
  void Settle() { ASSERT_TRUE(test::x11::Settle()); }

  // The user clicks the minimise button of the skinned window; the main window goes and the icon
  // window stays minimised in the task bar, once everything has settled.
  void ClickMinimiseAndExpectMinimised() {
    const QWidget* button = main().Label19;
    ClickAt(Where(main()).inner + button->mapTo(&main(), button->rect().center()));
    ASSERT_TRUE(test::waitFor([&] { return !Shown(); }, kWaitMs)) << State();
    Settle();
    EXPECT_FALSE(Shown()) << State();
    EXPECT_TRUE(Listed()) << State();
    EXPECT_TRUE(gMinimised);
  }

  dialogs::ScopedSimulation dlg_;
  std::unique_ptr<test::Held<FrmFileOpen>> main_;
  std::unique_ptr<test::Held<frmIcon>> icon_;
};

// The first minimise after a start minimises, with the icon window minimised in the task bar and
// with the icon window not on the display yet: the command's new size for the icon window does not
// restore it in the window system, and the main window stays minimised.
TEST_F(Minimise, TheFirstMinimiseAfterAStartMinimises) {
  for (bool iconInTaskBar : {true, false}) {
    SCOPED_TRACE(iconInTaskBar ? "the icon window in the task bar" : "the icon window not on the display yet");
    Start();
    if (iconInTaskBar) ClickAwayAndBack();
    if (HasFatalFailure()) return;
    SCOPED_TRACE("before the click: " + State());
    ClickMinimiseAndExpectMinimised();
  }
}

// The task bar's button brings the main window back, active, with the icon window in the task bar
// standing for it again (the keyboard the main window's, not the remote control's); and the round
// trip works again.
TEST_F(Minimise, ARestoreFromTheTaskBarActivatesTheMainWindow) {
  Start();
  ClickAwayAndBack();
  if (HasFatalFailure()) return;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ClickMinimiseAndExpectMinimised();
    if (HasFatalFailure() || Shown()) return;
    ActivateFromTaskBar(xcb_window_t(icon().winId()));
    ASSERT_TRUE(test::waitFor([&] { return Shown(); }, kWaitMs)) << State();
    Settle();
    EXPECT_TRUE(Shown()) << State();
    EXPECT_TRUE(test::waitFor([&] { return ActiveWindow() == xcb_window_t(main().winId()) && main().isActiveWindow(); },
                              kWaitMs))
        << State();
    EXPECT_TRUE(test::waitFor([&] { return Listed(); }, kWaitMs)) << State();
    EXPECT_FALSE(gMinimised);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vyro
