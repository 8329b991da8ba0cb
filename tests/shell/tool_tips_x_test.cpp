// Tool tips while another window has the keyboard: the remote control's buttons beside the main
// window, and the full-screen window's toolbar. Under a real window manager (openbox on Xvfb), on
// the real players; the pointer moves through the X server as a user's hand moves it, and what is
// checked is the tool tip's window standing on the screen with the control's text.
#include "platform/dialogs/dialogs.h"
#include "remote/frm_control.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vyro {
namespace {

using namespace test::x11;

constexpr int kWaitMs = 30000;

class ToolTips : public test::WindowManagerTest<> {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(test::StartOnOneClip(prog_, dir_.path(), kWaitMs));
    main_ = std::make_unique<test::Held<FrmFileOpen>>(&MainForm(), "the main window");
  }
  void TearDown() override {
    test::EndProgramRun();
    gMovies.Clear();
    WindowManagerTest::TearDown();
  }

  FrmFileOpen& main() { return *main_->get(); }
  bool Shown() { return MainFormLoaded() && MainForm().isVisible() && Mapped(MainForm()); }
  bool RemoteShown() { return RemoteWindowMade() && RemoteWindow().isVisible() && Mapped(RemoteWindow()); }
  // The window manager and Qt agree that `w` has the keyboard.
  static bool HasKeyboard(const QWidget& w) {
    return ActiveWindow() == xcb_window_t(w.winId()) && w.isActiveWindow();
  }
  static bool MayHaveKeyboard(const QWidget& w) {
    return ActiveWindow() == xcb_window_t(w.winId()) || w.isActiveWindow();
  }
  std::string Keyboard() {
    const QWindow* focus = QGuiApplication::focusWindow();
    return "the keyboard to Qt: " + (focus ? focus->objectName().toStdString() : std::string("no window")) +
           "; the active window to the window manager: " + std::to_string(ActiveWindow()) + " (the main window " +
           std::to_string(main().winId()) + ")";
  }

  // Qt's tool tip standing on the screen: its window (a window of the control it tells of, so not
  // among the top-level widgets) shown, and exposed by the X server.
  static QWidget* ShownTip() {
    for (QWidget* w : QApplication::allWidgets())
      if (w->inherits("QTipLabel") && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed()) return w;
    return nullptr;
  }
  // Rests the pointer on the middle of `control` once it stands in place, and waits (bounded) for a
  // tool tip to stand on the screen: its text, or "(no tool tip)" when none came.
  static std::string TipOn(QWidget* control) {
    const QPointer<QWidget> c(control);
    if (!test::waitFor([&] { return c && InPlace(*c); }, kWaitMs)) return "(the control never stood in place)";
    QToolTip::hideText();
    if (!test::waitFor([] { return !ShownTip(); }, kWaitMs)) return "(an earlier tool tip stayed)";
    const QPoint at = ScreenPoint(*c, c->rect().center());
    MovePointer(at - QPoint(2, 0));
    MovePointer(at);
    Sync();
    if (!test::waitFor([] { return ShownTip() != nullptr; }, kWaitMs)) return "(no tool tip)";
    return QToolTip::text().toStdString();
  }

  dialogs::ScopedSimulation dlg_;
  std::unique_ptr<test::Held<FrmFileOpen>> main_;
};

// The user clicks the desktop and the main window again: the main window has the keyboard and the
// remote control shows beside it. The pointer rests on remote buttons: each shows its tool tip
// (Qt shows tool tips only in the active window unless told otherwise), and the main window keeps
// the keyboard.
TEST_F(ToolTips, TheRemotesButtonsShowTheirTipsWhileTheMainWindowHasTheKeyboard) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ClickAt(screen.bottomRight() - QPoint(4, 4));
  ASSERT_TRUE(test::waitFor([&] { return !MayHaveKeyboard(main()); }, kWaitMs)) << Keyboard();
  const std::optional<QPoint> background = test::BackgroundNearTheMiddle(main());
  ASSERT_TRUE(background) << "no background to click";
  ClickAt(Where(main()).inner + *background);
  ASSERT_TRUE(test::waitFor([&] { return RemoteShown() && HasKeyboard(main()); }, kWaitMs))
      << "remote shown " << RemoteShown() << "; " << Keyboard();
  ASSERT_TRUE(Settle());
  for (const auto& [name, tip] : {std::pair{"Lbl_025", "Quarter Speed"}, std::pair{"Lbl_50", "Half Speed"},
                                  std::pair{"Lbl_NextMov", "Next Clip"}, std::pair{"Label1", "Quit Show"}}) {
    SCOPED_TRACE(name);
    QWidget* button = RemoteWindow().findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_TRUE(button && button->isVisible());
    ASSERT_FALSE(MayHaveKeyboard(RemoteWindow())) << Keyboard();
    ASSERT_EQ(TipOn(button), tip) << Keyboard();
  }
  EXPECT_TRUE(HasKeyboard(main())) << Keyboard();
}

// Full screen, entered from mini mode; a double click on the toolbar shows the remote control over
// it, and a click on the remote's face gives it the keyboard, as a user's click does: the pointer
// then rests on the toolbar's full-screen switch, which shows "Sizable Mode". The remote starts
// hidden, with "Show Remote Control Unit" unticked: ticked, the full-screen window's activation
// would show it under the full-screen window, where the double click would hide it.
TEST_F(ToolTips, TheFullScreenToolbarShowsItsTipWhileTheRemoteHasTheKeyboard) {
  main().SetChecked(menus::mnu_Easy, false);
  if (RemoteWindowMade()) RemoteControl().Hide();
  main().Lbl_MiniMode_Click();
  ASSERT_TRUE(test::waitFor([&] { return gMiniMode && Shown() && Where(main()).framed(); }, kWaitMs));
  main().Lbl_MinMax_Click();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_TRUE(test::waitFor(
      [&] { return main().WindowState() == 2 && Shown() && Where(main()).inner == screen.topLeft(); }, kWaitMs));
  ASSERT_TRUE(test::waitFor([&] { return InPlace(*main().Img_Toolbar); }, kWaitMs));
  // The window manager hands the full-screen window the keyboard; the double click comes after.
  ASSERT_TRUE(test::waitFor([&] { return ActiveWindow() == xcb_window_t(main().winId()); }, kWaitMs)) << Keyboard();
  ASSERT_TRUE(Settle());
  ASSERT_FALSE(RemoteShown()) << Keyboard();
  const std::optional<QPoint> free = test::FreePlaceOn(main(), *main().Img_Toolbar);
  ASSERT_TRUE(free) << "no free place on the toolbar";
  DoubleClickAt(Where(main()).inner + *free);
  ASSERT_TRUE(test::waitFor([&] { return RemoteShown() && InPlace(RemoteWindow()); }, kWaitMs))
      << "remote shown " << RemoteShown() << "; " << Keyboard();
  const QPoint face = test::FreeFace(RemoteWindow());
  ASSERT_FALSE(face.isNull()) << "no free place on the remote's face";
  ClickAt(ScreenPoint(RemoteWindow(), face));
  ASSERT_TRUE(test::waitFor([&] { return HasKeyboard(RemoteWindow()) && !MayHaveKeyboard(main()); }, kWaitMs))
      << Keyboard();
  ASSERT_EQ(main().Lbl_MinMax->toolTip().toStdString(), "Sizable Mode");
  EXPECT_EQ(TipOn(main().Lbl_MinMax), "Sizable Mode") << Keyboard();
}

}  // namespace
}  // namespace vyro
