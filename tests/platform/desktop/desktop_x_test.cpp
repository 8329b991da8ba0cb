// The desktop layer's X backend on a real X server (run under Xvfb): the test's own windows,
// found and raised on a bare server, and with a stand-in window manager made by the test (it
// announces itself on the root as managers do, lists the clients and takes the activation
// requests), so that the manager's client list and its activation request are used.
#include "platform/desktop/desktop.h"
#include "support/stand_in_manager.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace vyro::desktop {
namespace {

#define SKIP_WITHOUT_X()                                                                         \
  if (QGuiApplication::platformName() != "xcb")                                                  \
  GTEST_SKIP() << (qEnvironmentVariableIsSet("VYRO_NO_XVFB")                                     \
                       ? "xvfb-run is not installed (Debian package xvfb): no X server to run on" \
                       : "needs an X display: run under xvfb-run with QT_QPA_PLATFORM=xcb")

struct Shown {
  std::unique_ptr<QWidget> widget;
  WindowId id = 0;
};

Shown showWindow(const char* title, QPoint at) {
  Shown s{std::make_unique<QWidget>(), 0};
  s.widget->setWindowTitle(title);
  s.widget->setGeometry(QRect(at, QSize(200, 150)));
  s.widget->show();
  EXPECT_TRUE(test::waitFor([&] { return s.widget->windowHandle() && s.widget->windowHandle()->isExposed(); }, 10000));
  s.id = WindowId(s.widget->winId());
  return s;
}

std::vector<WindowId> ids(const std::vector<WindowInfo>& windows) {
  std::vector<WindowId> out;
  for (const auto& w : windows) out.push_back(w.id);
  return out;
}

TEST(DesktopOnX, ABareServerGivesTheWindowsUnderTheRootInStackingOrder) {
  SKIP_WITHOUT_X();
  Shown a = showWindow("Window A", {10, 10});
  Shown b = showWindow("Window B ünïcode", {60, 60});
  ASSERT_TRUE(current().available());
  ASSERT_TRUE(test::waitFor([&] { return FindWindow("Window B ünïcode") == b.id; }, 10000));
  EXPECT_EQ(FindWindow("Window A"), a.id);
  EXPECT_EQ(FindWindow("Window"), std::nullopt);
  EXPECT_EQ(FindWindow("window a"), std::nullopt);

  auto order = [&] {
    const auto all = ids(TopLevelWindows());
    const auto pa = std::find(all.begin(), all.end(), a.id), pb = std::find(all.begin(), all.end(), b.id);
    return pa == all.end() || pb == all.end() ? 0 : (pa < pb ? 1 : -1);  // 1: b above a
  };
  ASSERT_TRUE(test::waitFor([&] { return order() == 1; }, 10000));
  ASSERT_TRUE(RaiseWindow(a.id));
  EXPECT_EQ(order(), -1) << "the raised window is not above the other";
  // A window that is gone: nothing raised, nothing sent.
  const WindowId gone = b.id;
  b.widget.reset();
  ASSERT_TRUE(test::waitFor([&] { return !FindWindow("Window B ünïcode"); }, 10000));
  EXPECT_FALSE(RaiseWindow(gone));
  EXPECT_FALSE(SendKey(gone, Key::Space));
}

// A window that counts the Space presses it is given, and those of them taken for a held key's
// repeats.
class SpaceCounter : public QWidget {
 public:
  int presses = 0, repeats = 0;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() != Qt::Key_Space) return;
    ++presses;
    if (e->isAutoRepeat()) ++repeats;
  }
};

// Keys sent one after the other are as many presses, none of them a repeat of the one before,
// also when the window reads them all at once (as a busy program does): a press that follows a
// release of the same key at the same time is what a held key's repeats look like.
TEST(DesktopOnX, KeysSentOneAfterTheOtherAreAsManyPressesAndNoRepeats) {
  SKIP_WITHOUT_X();
  SpaceCounter w;
  w.setWindowTitle("Keys");
  w.setGeometry(40, 40, 200, 150);
  w.show();
  ASSERT_TRUE(test::waitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }, 10000));
  const WindowId id = WindowId(w.winId());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(SendKey(id, Key::Space));
  // Every key is with the window's connection before the window reads the first: a request
  // answered on that connection comes after the events the server sent it before.
  xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  ASSERT_TRUE(test::waitFor([&] { return w.presses == 3; }, 10000)) << w.presses << " presses";
  EXPECT_EQ(w.repeats, 0);
}

TEST(DesktopOnX, UnderAWindowManagerItsClientListAndActivationAreUsed) {
  SKIP_WITHOUT_X();
  // The windows are up before the manager takes over (it maps nothing itself).
  Shown a = showWindow("Managed A", {10, 10});
  Shown b = showWindow("Managed B", {60, 60});
  Shown c = showWindow("Not listed", {110, 110});
  test::StandInManager wm;
  ASSERT_TRUE(wm.managing()) << "another window manager runs on this display";

  // The stacking list is the manager's order (here not the server's), and only listed windows
  // are there.
  wm.setWindows(wm.root(), "_NET_CLIENT_LIST", {a.id});
  wm.setWindows(wm.root(), "_NET_CLIENT_LIST_STACKING", {b.id, a.id});
  EXPECT_EQ(ids(TopLevelWindows()), (std::vector<WindowId>{b.id, a.id}));
  EXPECT_EQ(FindWindow("Managed B"), b.id);
  EXPECT_EQ(FindWindow("Not listed"), std::nullopt);
  // Without the stacking list, the client list.
  wm.remove(wm.root(), "_NET_CLIENT_LIST_STACKING");
  EXPECT_EQ(ids(TopLevelWindows()), std::vector<WindowId>{a.id});
  EXPECT_EQ(FindWindow("Managed B"), std::nullopt);

  // Raising asks the manager to activate the window, as a pager asks.
  ASSERT_TRUE(RaiseWindow(a.id));
  const auto request = wm.nextActivation();
  ASSERT_TRUE(request) << "the manager got no activation request";
  EXPECT_EQ(request->first, a.id);
  EXPECT_EQ(request->second, 2u);

  // A manager that has gone leaves its lists behind: its check window no longer names itself, and
  // the windows under the root count again.
  wm.remove(wm.check(), "_NET_SUPPORTING_WM_CHECK");
  EXPECT_EQ(FindWindow("Not listed"), c.id);
  EXPECT_EQ(FindWindow("Managed B"), b.id);
}

// A window is found by the process that shows it, and minimised through the window manager, also
// as it shows (a program started in a minimised window); with no manager nothing minimises it.
TEST(DesktopOnX, AProcesssWindowIsFoundByItsProcessAndMinimisedThroughTheManager) {
  SKIP_WITHOUT_X();
  Shown a = showWindow("Shown by this process", {10, 10});
  ASSERT_TRUE(test::waitFor([&] { return FindWindowOfProcess(long(::getpid())) == a.id; }, 10000));
  EXPECT_EQ(FindWindowOfProcess(long(::getpid()) + 1), std::nullopt);
  EXPECT_FALSE(MinimiseWindow(a.id)) << "minimised with no window manager";

  test::StandInManager wm;
  ASSERT_TRUE(wm.managing()) << "another window manager runs on this display";
  wm.setWindows(wm.root(), "_NET_CLIENT_LIST", {a.id});
  EXPECT_EQ(FindWindowOfProcess(long(::getpid())), a.id);
  ASSERT_TRUE(MinimiseWindow(a.id));
  auto request = wm.nextChangeState();
  ASSERT_TRUE(request) << "the manager got no request";
  EXPECT_EQ(request->first, a.id);
  EXPECT_EQ(request->second, 3u);  // iconic

  MinimiseWhenShown(long(::getpid()), 10000);
  request = wm.nextChangeState();
  ASSERT_TRUE(request) << "the window that showed was not minimised";
  EXPECT_EQ(request->first, a.id);
}

// A window the program holds hidden stays off the screen: mapped again by another client (as a
// window manager that carries out a restore after the program's hide maps it), it is withdrawn
// again; shown by the program, it stays on the screen.
TEST(DesktopOnX, AHiddenWindowThatAnotherClientMapsIsWithdrawnAgain) {
  SKIP_WITHOUT_X();
  Shown s = showWindow("Held hidden", {30, 30});
  KeepOffTheScreenWhileHidden(s.widget->windowHandle());
  // The other client: a connection of its own.
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> other(xcb_connect(nullptr, nullptr), &xcb_disconnect);
  ASSERT_EQ(xcb_connection_has_error(other.get()), 0);
  auto mapped = [&] {
    xcb_get_window_attributes_reply_t* r = xcb_get_window_attributes_reply(
        other.get(), xcb_get_window_attributes(other.get(), xcb_window_t(s.id)), nullptr);
    const bool on = r && r->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(r);
    return on;
  };
  s.widget->hide();
  ASSERT_TRUE(test::waitFor([&] { return !mapped(); }, 10000));

  // Each look of `mapped` comes after the map on the other client's connection: a window that is not
  // mapped at a look has been withdrawn since.
  xcb_map_window(other.get(), xcb_window_t(s.id));
  EXPECT_TRUE(test::waitFor([&] { return !mapped(); }, 10000)) << "the hidden window stayed on the screen";
  EXPECT_FALSE(s.widget->isVisible());

  s.widget->show();
  ASSERT_TRUE(test::waitFor([&] { return s.widget->windowHandle()->isExposed() && mapped(); }, 10000));
  // Whatever the program still had to hear of the earlier map, the window stays up.
  std::free(xcb_get_input_focus_reply(other.get(), xcb_get_input_focus(other.get()), nullptr));
  QCoreApplication::processEvents();
  EXPECT_TRUE(mapped());
  EXPECT_TRUE(s.widget->isVisible());
}

}  // namespace
}  // namespace vyro::desktop
