// The program's place in a real task bar (tint2) under a real window manager (openbox on Xvfb), on
// the real players, each test on a fresh start: the icon window is the program's one button there,
// minimised, whatever else the program shows (the main window, the remote control); and the task
// bar's own restore of it, clicked with the pointer as a user clicks it, brings the main window back
// with the icon window minimised in the task bar again, also while a collection plays on behind the
// minimised main window. What is checked is what the task bar draws and what the X server and the
// window manager show.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/engine.h"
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
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_task_bar.h"
#include "support/x_window_manager.h"

#include <QGuiApplication>
#include <QListWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vyro {
namespace {

using namespace test::x11;
using State = TaskButton::State;

constexpr int kWaitMs = 30000;

class TaskBarTest : public test::WindowManagerTest<> {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (IsSkipped()) return;
    if (!TaskBar::Installed()) GTEST_SKIP() << "tint2 (Debian package tint2) is needed: the task bar";
    taskBar_ = std::make_unique<TaskBar>();
    ASSERT_TRUE(taskBar_->start(dir_.path())) << "tint2 did not start";
  }
  void TearDown() override {
    test::EndProgramRun();
    taskBar_.reset();
    WindowManagerTest::TearDown();
  }

  // A start of its own on a collection of the clips `names` that has run before (no start-up clip);
  // then the user clicks the desktop and the main window again, whose activation puts the icon
  // window into the task bar.
  void Start(const std::vector<std::string>& names) {
    test::EndProgramRun();
    prog_ = test::UseProgramFolders(dir_.path());
    gMovies.Clear();
    for (const std::string& name : names) {
      Movie m;
      m.Path(test::mediaDir().string() + "/");
      m.MovieName(name);
      gMovies.Add(std::move(m));
    }
    gSettings.NoofUses(40);
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()) || test::waitFor([&] { return Shown(); }, 60000));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    main_ = std::make_unique<test::Held<FrmFileOpen>>(&MainForm(), "the main window");
    ASSERT_TRUE(test::waitFor([&] { return Shown(); }, kWaitMs)) << State();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ClickAt(screen.topRight() + QPoint(-4, 4));
    ASSERT_TRUE(test::waitFor([&] { return !MainActive(); }, kWaitMs)) << State();
    const std::optional<QPoint> at = test::BackgroundNearTheMiddle(main());
    ASSERT_TRUE(at) << "no background to click";
    ClickAt(Where(main()).inner + *at);
    ASSERT_TRUE(test::waitFor([&] { return MainActive() && Listed(); }, kWaitMs)) << State();
  }

  // The task bar shows one button, for a minimised window: the icon window's.
  bool OneMinimisedButton() {
    const std::vector<TaskButton> b = taskBar_->Buttons();
    return b.size() == 1 && b[0].state == State::Minimised;
  }

  FrmFileOpen& main() { return *main_->get(); }
  bool Shown() { return MainFormLoaded() && MainForm().isVisible() && Mapped(MainForm()); }
  bool MainActive() {
    return MainFormLoaded() && ActiveWindow() == xcb_window_t(MainForm().winId()) && MainForm().isActiveWindow();
  }
  bool RemoteShown() { return RemoteWindowMade() && RemoteWindow().isVisible() && Mapped(RemoteWindow()); }
  // The icon window sits minimised in the task bar.
  bool Listed() { return IconFormLoaded() && WmState(IconForm()) == 3 && InTaskBar(IconForm()); }
  std::string State() {
    if (!MainFormLoaded() || !IconFormLoaded()) return "a window has gone";
    std::string s = "main window mapped " + std::to_string(Mapped(MainForm())) + ", active " +
                    std::to_string(MainActive()) + ", in the task bar " + std::to_string(InTaskBar(MainForm())) +
                    "; icon window state " + std::to_string(WmState(IconForm())) + ", viewable " +
                    std::to_string(Viewable(xcb_window_t(IconForm().winId()))) + ", in the task bar " +
                    std::to_string(InTaskBar(IconForm()));
    if (RemoteWindowMade())
      s += "; remote control mapped " + std::to_string(Mapped(RemoteWindow())) + ", in the task bar " +
           std::to_string(InTaskBar(RemoteWindow()));
    return s + "; " + Describe(taskBar_->Buttons());
  }
  void Settle() {
    for (int round = 0; round < 3; ++round) ASSERT_TRUE(WaitForWindowManager());
  }
  // Starts on the clip with the remote control shown beside the main window (Alt+L, unless its
  // activation shows it), the window manager settled.
  void StartWithTheRemote() {
    Start({"clip.mpg"});
    if (HasFatalFailure()) return;
    ASSERT_EQ(test::ShowTheRemoteWithAltL(main(), kWaitMs), "") << State();
    Settle();
  }
  // The user clicks the minimise button once the window takes clicks (a preview that opens its clip
  // disables it meanwhile).
  void ClickMinimise() {
    ASSERT_TRUE(test::waitFor([&] { return main().isEnabled() && !media::OpenWaiting(); }, kWaitMs)) << State();
    const QWidget* button = main().Label19;
    ClickAt(Where(main()).inner + button->mapTo(&main(), button->rect().center()));
    ASSERT_TRUE(test::waitFor([&] { return !Shown() && gMinimised; }, kWaitMs)) << State();
  }

  dialogs::ScopedSimulation dlg_;
  std::unique_ptr<TaskBar> taskBar_;
  std::unique_ptr<test::Held<FrmFileOpen>> main_;
};

// With the main window and the remote control on the screen, the task bar shows one button: the
// icon window's, minimised; after the main window's minimise, the same. The main window and the
// remote control ask to be left out of it: no button for either of them, before the minimise or
// after it.
TEST_F(TaskBarTest, TheIconWindowIsTheProgramsOneButton) {
  StartWithTheRemote();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(InTaskBar(main())) << State();
  EXPECT_FALSE(InTaskBar(RemoteWindow())) << State();
  EXPECT_TRUE(test::waitFor([&] { return OneMinimisedButton(); }, kWaitMs)) << State();
  ClickMinimise();
  if (HasFatalFailure()) return;
  Settle();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(test::waitFor([&] { return OneMinimisedButton() && Listed(); }, kWaitMs)) << State();
}

// The user hides the remote control with Alt+L and shows it again at once, on a machine so busy that
// the window manager takes the hide only after the program has shown the window again (here the
// manager is held up meanwhile): a manager drops the states of a window it lets go, also the one
// that keeps it out of the task bar. The remote control stays out of the task bar all the same.
TEST_F(TaskBarTest, TheRemoteShownAgainBeforeTheWindowManagerTookItsHideStaysOutOfTheTaskBar) {
  StartWithTheRemote();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(test::waitFor([&] { return OneMinimisedButton() && !InTaskBar(RemoteWindow()); }, kWaitMs))
      << State();
  {
    HeldWindowManager held;
    ASSERT_TRUE(held.held()) << "the window manager could not be held up";
    for (const bool shownAfter : {false, true}) {
      const bool checked = main().Checked(menus::mnu_Easy);
      ASSERT_TRUE(TapWith(kAlt, 'l'));
      ASSERT_TRUE(test::waitFor(
          [&] { return main().Checked(menus::mnu_Easy) != checked && RemoteWindow().isVisible() == shownAfter; },
          kWaitMs))
          << "Alt+L did not " << (shownAfter ? "show" : "hide") << " the remote control";
    }
  }
  Settle();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(test::waitFor([&] { return RemoteShown(); }, kWaitMs)) << State();
  EXPECT_TRUE(test::waitFor([&] { return OneMinimisedButton() && !InTaskBar(RemoteWindow()); }, kWaitMs))
      << State();
}

// A collection of several entries plays on behind the minimised main window; the user clicks the
// icon window's button in the task bar while the entry that was playing still plays, or once the
// collection has gone on to the next entry. The main window comes back active, and the icon window
// goes back into the task bar minimised: it never stays on the screen over the main window.
struct PlayingCase {
  const char* name;
  bool waitForTheNextEntry;
};

void PrintTo(const PlayingCase& c, std::ostream* os) { *os << c.name; }

class RestoreWhilePlaying : public TaskBarTest, public ::testing::WithParamInterface<PlayingCase> {};

TEST_P(RestoreWhilePlaying, BringsTheMainWindowBackWithTheIconWindowInTheTaskBar) {
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The start previews the first entry; the user clicks Play.
    Start({"clip.mpg", "eight.mpg", "small.mpg", "red_wide.mpg"});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::waitFor([&] { return !media::OpenWaiting() && main().PreviewedEntry == 1; }, kWaitMs))
        << State();
    ASSERT_TRUE(ClickOn(main().Lbl_PlayGraphic));
    ASSERT_TRUE(test::waitFor([&] { return main().Med_Preview->Playing(); }, kWaitMs)) << State();
    ClickMinimise();
    if (HasFatalFailure()) return;
    if (GetParam().waitForTheNextEntry) {
      ASSERT_TRUE(test::waitFor([&] { return main().PreviewedEntry >= 2 && !media::OpenWaiting(); }, kWaitMs))
          << State();
    }
    ASSERT_TRUE(test::waitFor([&] { return OneMinimisedButton(); }, kWaitMs)) << State();
    TaskBar::Click(taskBar_->Buttons().front());
    ASSERT_TRUE(test::waitFor([&] { return Shown(); }, kWaitMs)) << State();
    EXPECT_TRUE(test::waitFor([&] { return MainActive() && Listed() && !gMinimised; }, kWaitMs)) << State();
    Settle();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Shown()) << State();
    EXPECT_TRUE(Listed()) << State();
    EXPECT_FALSE(Viewable(xcb_window_t(IconForm().winId()))) << State();
    EXPECT_TRUE(test::waitFor([&] { return OneMinimisedButton(); }, kWaitMs)) << State();
    if (HasFailure()) return;
  }
}

// In mini mode the main window has a frame, whose minimise button the window manager carries out
// (here asked as the button asks it); the main window, out of the task bar, goes. The user clicks
// the program's one button in the task bar: the main window comes back, not the icon window alone
// into the task bar with the main window left minimised.
TEST_F(TaskBarTest, TheTaskBarsButtonBringsBackAMainWindowTheWindowManagerMinimised) {
  Start({"clip.mpg"});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ClickOn(main().Lbl_MiniMode));
  ASSERT_TRUE(test::waitFor([&] { return gMiniMode && Shown() && !media::OpenWaiting(); }, kWaitMs)) << State();
  Settle();
  if (HasFatalFailure()) return;
  MinimiseAsTheFrameDoes(xcb_window_t(main().winId()));
  ASSERT_TRUE(test::waitFor([&] { return WmState(main()) == 3 && !Shown(); }, kWaitMs)) << State();
  ASSERT_TRUE(test::waitFor([&] { return OneMinimisedButton(); }, kWaitMs)) << State();
  TaskBar::Click(taskBar_->Buttons().front());
  EXPECT_TRUE(test::waitFor([&] { return Shown() && WmState(main()) == 1 && Listed(); }, kWaitMs)) << State();
  Settle();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Shown()) << State();
  EXPECT_TRUE(test::waitFor([&] { return OneMinimisedButton(); }, kWaitMs)) << State();
}

INSTANTIATE_TEST_SUITE_P(Roads, RestoreWhilePlaying,
                         ::testing::Values(PlayingCase{"WhileTheEntryPlays", false},
                                           PlayingCase{"OnceTheNextEntryIsPreviewed", true}),
                         [](const ::testing::TestParamInfo<PlayingCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace vyro
