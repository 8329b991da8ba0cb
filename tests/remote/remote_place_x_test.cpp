// Where the remote control comes back after the program has hidden it and shown it again, under a
// real window manager (openbox on Xvfb), on the real players, each road on a fresh start with the
// remote shown beside the main window: Alt+L twice, mini mode and back then Alt+L, and a show of
// the collection (Alt+P), over whose window the remote shows again. The user works the program through the X server
// (keys and pointer); what is compared is the remote's frame on the screen as the X server and the
// window manager have it (its own area less the frame the manager draws around it).
#include "platform/dialogs/dialogs.h"
#include "remote/frm_control.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QGuiApplication>
#include <QListWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vyro {
namespace {

using namespace test::x11;

constexpr int kWaitMs = 30000;

struct Road {
  const char* name;
  // Hides the remote control and shows it again, as the user does it.
  std::function<void(class RemotePlace&)> hideAndShow;
};

void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

class RemotePlace : public test::WindowManagerTest<::testing::TestWithParam<Road>> {
 protected:
  void TearDown() override {
    test::EndProgramRun();
    WindowManagerTest::TearDown();
  }

 public:
  // A start on a collection of one clip that has run before (no start-up clip); the user
  // clicks the desktop and the main window again, and the remote control stands beside it.
  void Start() {
    test::EndProgramRun();
    prog_ = test::UseProgramFolders(dir_.path());
    gMovies.Clear();
    Movie m;
    m.Path(test::mediaDir().string() + "/");
    m.MovieName("eight.mpg");
    gMovies.Add(std::move(m));
    gSettings.NoofUses(40);
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()) || test::waitFor([&] { return Shown(); }, 60000));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    main_ = std::make_unique<test::Held<FrmFileOpen>>(&MainForm(), "the main window");
    ASSERT_TRUE(test::waitFor([&] { return Shown(); }, kWaitMs));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ClickAt(screen.bottomRight() - QPoint(4, 4));
    ASSERT_TRUE(test::waitFor([&] { return !MainActive(); }, kWaitMs));
    const std::optional<QPoint> at = test::BackgroundNearTheMiddle(main());
    ASSERT_TRUE(at) << "no background to click";
    ClickAt(Where(main()).inner + *at);
    ASSERT_TRUE(test::waitFor([&] { return MainActive(); }, kWaitMs));
    if (!main().Checked(menus::mnu_Easy)) {
      // Alt with a letter acts once the playlist has its current row.
      ASSERT_TRUE(test::waitFor([&] { return main().filList->currentRow() >= 0; }, kWaitMs));
      ASSERT_TRUE(TapWith(kAlt, 'l'));
    }
    ASSERT_TRUE(test::waitFor([&] { return RemoteShown() && MainActive(); }, kWaitMs)) << Frame();
    Settle();
  }

  FrmFileOpen& main() { return *main_->get(); }
  bool Shown() { return MainFormLoaded() && MainForm().isVisible() && Mapped(MainForm()); }
  bool MainActive() {
    return MainFormLoaded() && ActiveWindow() == xcb_window_t(MainForm().winId()) && MainForm().isActiveWindow();
  }
  bool RemoteShown() { return RemoteWindowMade() && RemoteWindow().isVisible() && Mapped(RemoteWindow()); }
  // The remote's frame on the screen, its top left corner.
  QPoint FrameAt() { return Where(RemoteWindow()).outer(); }
  std::string Frame() {
    if (!RemoteWindowMade()) return "no remote control";
    const QPoint p = FrameAt();
    return "the remote's frame at " + std::to_string(p.x()) + "," + std::to_string(p.y()) + ", mapped " +
           std::to_string(Mapped(RemoteWindow()));
  }
  void Settle() {
    for (int round = 0; round < 3; ++round) ASSERT_TRUE(WaitForWindowManager());
  }
  // Alt+L, once the main window has the keyboard: the remote control goes, or comes back.
  void AltL(bool shownAfter) {
    ASSERT_TRUE(test::waitFor([&] { return MainActive(); }, kWaitMs));
    ASSERT_TRUE(TapWith(kAlt, 'l'));
    ASSERT_TRUE(test::waitFor([&] { return RemoteShown() == shownAfter; }, kWaitMs)) << Frame();
  }

 protected:
  dialogs::ScopedSimulation dlg_;
  std::unique_ptr<test::Held<FrmFileOpen>> main_;
};

TEST_P(RemotePlace, ComesBackWhereItWas) {
  Start();
  if (HasFatalFailure()) return;
  const QPoint before = FrameAt();
  GetParam().hideAndShow(*this);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(test::waitFor([&] { return RemoteShown(); }, kWaitMs)) << Frame();
  Settle();
  if (HasFatalFailure()) return;
  EXPECT_EQ(FrameAt(), before) << Frame();
}

// Before, Alt+L put the remote back above the main window's top edge by two thirds of its height,
// where its lower edge covered the main window's "File" (44 pixels lower than it stood on a screen
// 768 pixels high); after mini mode had hidden it, the same.
INSTANTIATE_TEST_SUITE_P(
    Roads, RemotePlace,
    ::testing::Values(Road{"AltLTwice",
                           [](RemotePlace& t) {
                             t.AltL(false);
                             if (!t.HasFatalFailure()) t.AltL(true);
                           }},
                      Road{"MiniModeAndBackThenAltL",
                           [](RemotePlace& t) {
                             ASSERT_TRUE(ClickOn(t.main().Lbl_MiniMode));
                             ASSERT_TRUE(test::waitFor([&] { return gMiniMode && t.Shown() && !t.RemoteShown(); },
                                                       kWaitMs))
                                 << t.Frame();
                             t.Settle();
                             ASSERT_TRUE(ClickOn(t.main().Lbl_MiniMode));
                             ASSERT_TRUE(test::waitFor([&] { return !gMiniMode && t.Shown(); }, kWaitMs));
                             t.Settle();
                             // The user clicks the main window, whose keyboard Alt+L needs.
                             const std::optional<QPoint> at = test::BackgroundNearTheMiddle(t.main());
                             ASSERT_TRUE(at) << "no background to click";
                             ClickAt(Where(t.main()).inner + *at);
                             t.AltL(true);
                           }},
                      Road{"AShowOfTheCollection",
                           [](RemotePlace& t) {
                             ASSERT_TRUE(t.MainActive());
                             ASSERT_TRUE(TapWith(kAlt, 'p'));
                             // The show hides the remote as it starts and shows it again over the
                             // show's window.
                             ASSERT_TRUE(test::waitFor(
                                 [&] { return LoadedCover() && LoadedCover()->Visible() && t.RemoteShown(); },
                                 kWaitMs))
                                 << t.Frame();
                           }}),
    [](const ::testing::TestParamInfo<Road>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace vyro
