// The main window under a real window manager (openbox on Xvfb), on the real players: the round
// trip from the normal window into mini mode, full screen and back. What is checked is what the
// window system shows: where the window stands, whether the window manager frames it, and the
// shape it is cut to, read from the X server and from the screen's pixels.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "remote/frm_control.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "transport/line_control.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <optional>

namespace vyro {
namespace {

namespace fs = std::filesystem;

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root; }

xcb_atom_t Atom(const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(Connection(), xcb_intern_atom(Connection(), 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return a;
}

std::vector<uint32_t> Cardinals(xcb_window_t w, const char* property, xcb_atom_t type) {
  std::vector<uint32_t> out;
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(Connection(), xcb_get_property(Connection(), 0, w, Atom(property), type, 0, 16), nullptr);
  if (r && r->format == 32) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
    out.assign(v, v + xcb_get_property_value_length(r) / 4);
  }
  free(r);
  return out;
}

// The window as the X server shows it: the top-left corner of its own area on the screen and the
// frame the window manager draws around it (left, right, top, bottom).
struct OnScreen {
  QPoint inner;
  std::vector<uint32_t> frame;
  QPoint outer() const {
    return frame.size() == 4 ? inner - QPoint(int(frame[0]), int(frame[2])) : inner;
  }
  bool framed() const {
    for (uint32_t e : frame)
      if (e) return true;
    return false;
  }
};

OnScreen Where(const QWidget& w) {
  OnScreen s;
  xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
      Connection(), xcb_translate_coordinates(Connection(), xcb_window_t(w.winId()), Root(), 0, 0), nullptr);
  if (r) s.inner = QPoint(r->dst_x, r->dst_y);
  free(r);
  s.frame = Cardinals(xcb_window_t(w.winId()), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
  return s;
}

bool Mapped(const QWidget& w) {
  xcb_get_window_attributes_reply_t* r = xcb_get_window_attributes_reply(
      Connection(), xcb_get_window_attributes(Connection(), xcb_window_t(w.winId())), nullptr);
  const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
  free(r);
  return viewable;
}

// The screen's pixel at a point of the window's own area.
QRgb PixelOf(const QWidget& w, QPoint at) {
  const QPoint p = Where(w).inner + at;
  return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixel(0, 0);
}

// openbox on this test's own X server, for the life of the test program.
class WindowManager {
 public:
  bool start() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty()) return false;
    process_.start(program, {QStringLiteral("--sm-disable")});
    if (!process_.waitForStarted(30000)) return false;
    // A manager announces itself on the root window once it manages the screen, and frames the
    // windows shown from then on: a probe window is shown until it is framed.
    if (!test::waitFor([] { return !Cardinals(Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty(); },
                       30000))
      return false;
    QWidget probe;
    probe.resize(40, 30);
    probe.show();
    return test::waitFor([&] { return Mapped(probe) && Where(probe).framed(); }, 30000);
  }
  ~WindowManager() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
  }

 private:
  QProcess process_;
};

class UnderAWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    if (!wm_) {
      wm_ = new WindowManager;
      if (!wm_->start()) GTEST_SKIP() << "openbox (Debian package openbox) is needed: it frames the windows";
    }
    prog_ = test::UseProgramFolders(dir_.path());
    menus::SetUnknownNameHandler(
        [](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
    for (const char* name : {"clip.mpg", "clip.mp4"}) {
      Movie m;
      m.Path(test::mediaDir().string() + "/");
      m.MovieName(name);
      gMovies.Add(std::move(m));
    }
    gSettings.NoofUses(40);
    gSettings.LoopPreviews(true);
    // On a loaded machine the window manager may take a while to let the window onto the screen.
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()) || test::waitFor([&] { return Settled(); }, 60000))
        << "visible " << f().isVisible() << " exposed " << (f().windowHandle() && f().windowHandle()->isExposed())
        << " mapped " << Mapped(f()) << " " << Trace();
    // The start's own preview of the first entry runs from the event loop: it runs here, first.
    ASSERT_TRUE(SubMain::FinishStart(30000));
  }
  void TearDown() override {
    if (MainFormLoaded()) UnloadMainForm();
    menus::SetUnknownNameHandler({});
    gMovies.Clear();
  }
  FrmFileOpen& f() { return MainForm(); }
  std::string Trace() {
    const OnScreen s = Where(f());
    return "outer " + std::to_string(s.outer().x()) + "," + std::to_string(s.outer().y()) + " inner " +
           std::to_string(s.inner.x()) + "," + std::to_string(s.inner.y()) + " framed " + std::to_string(s.framed()) +
           " place " + std::to_string(f().Left()) + "," + std::to_string(f().Top()) + " pos " +
           std::to_string(f().pos().x()) + "," + std::to_string(f().pos().y());
  }
  bool Settled() { return f().isVisible() && f().windowHandle()->isExposed() && Mapped(f()); }

  static WindowManager* wm_;
  test::TempDir dir_;
  fs::path prog_;
  dialogs::ScopedSimulation dlg_;
};
WindowManager* UnderAWindowManager::wm_ = nullptr;

TEST_F(UnderAWindowManager, TheRoundTripThroughMiniModeAndFullScreenGivesTheWindowBack) {
  // Normal details with the slider shown, the clip paused on a frame, the remote control shown.
  if (f().Checked(menus::mnu_AllDetOff)) f().mnu_AllDetOff_Click();
  ASSERT_FALSE(f().Checked(menus::mnu_AllDetOff));
  // The slider is refused while the position text shows no length: the status refresh writes it.
  ASSERT_TRUE(test::waitFor(
      [&] { return f().Med_Preview->DurationKnown() && !f().Lbl_Pos->text().endsWith(" 0.00"); }, 30000));
  if (!f().Checked(menus::mnu_ShowSlider)) f().mnu_ShowSliderDummy();
  ASSERT_TRUE(f().Line1->isVisible()) << f().Lbl_Pos->text().toStdString();
  ASSERT_TRUE(test::waitFor([&] { return Settled(); }, 30000));
  const OnScreen before = Where(f());
  EXPECT_FALSE(before.framed());
  // The normal window is cut to its rounded shape from the first showing on: its corner shows
  // what lies behind it (the black screen).
  EXPECT_EQ(qGray(PixelOf(f(), {1, 1})), 0);

  f().Lbl_MiniMode_Click();
  ASSERT_TRUE(gMiniMode);
  // The mini window keeps the corner where the normal window stood, now with a sizable frame.
  EXPECT_TRUE(test::waitFor([&] { return Settled() && Where(f()).framed() && Where(f()).outer() == before.outer(); },
                            30000))
      << Trace();

  f().Lbl_MinMax_Click();
  ASSERT_EQ(f().WindowState(), 2);
  // Full screen: the window's own area covers the screen from its corner, with no frame.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_TRUE(test::waitFor(
      [&] { return Settled() && Where(f()).inner == screen.topLeft() && !Where(f()).framed(); }, 30000))
      << "inner " << Where(f()).inner.x() << "," << Where(f()).inner.y() << " framed " << Where(f()).framed();
  EXPECT_EQ(f().size(), screen.size());

  // The strip's rightmost switch goes back to the normal window.
  f().Lbl_MiniMode_Click();
  ASSERT_FALSE(gMiniMode);
  ASSERT_TRUE(test::waitFor([&] { return Settled() && !Where(f()).framed(); }, 30000));
  // Back from full screen the window is centred (as it started) and cut to its rounded shape.
  EXPECT_TRUE(test::waitFor([&] { return Where(f()).outer() == before.outer(); }, 30000))
      << Trace();
  EXPECT_EQ(qGray(PixelOf(f(), {1, 1})), 0);
  EXPECT_TRUE(f().Checked(menus::mnu_ShowSlider));
  EXPECT_TRUE(f().Line1->isVisible());
  EXPECT_NE(f().Lbl_Duro->text(), "Radio");

  // The second visit to mini mode: the window stands where it stood, uncut by the normal
  // window's rounded shape (the toolbar strip shows in its corner).
  f().Lbl_MiniMode_Click();
  ASSERT_TRUE(gMiniMode);
  EXPECT_TRUE(test::waitFor([&] { return Settled() && Where(f()).framed() && Where(f()).outer() == before.outer(); },
                            30000))
      << Trace();
  EXPECT_TRUE(test::waitFor([&] { return qGray(PixelOf(f(), {1, 1})) > 0; }, 30000));
  f().Lbl_MiniMode_Click();
  EXPECT_TRUE(test::waitFor([&] { return Settled() && Where(f()).outer() == before.outer(); }, 30000))
      << Trace();
}

}  // namespace
}  // namespace vyro
