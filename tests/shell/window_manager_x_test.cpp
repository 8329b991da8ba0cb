// The main window under a real window manager (openbox on Xvfb), on the real players: the round
// trip from the normal window into mini mode, full screen and back; the playlist's title after a
// restart; and the volume control a double click on "Volume" starts minimised. What is checked is
// what the window system shows: where the window stands, whether the window manager frames it,
// the shape it is cut to and the state of another program's window, read from the X server and
// from the screen's pixels.
#include "platform/desktop/desktop.h"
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
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"
#include "info/frm_req.h"
#include "info/frm_stream_info.h"
#include "info/frm_view.h"
#include "info/web_opts.h"
#include "settings_windows/custsize.h"
#include "shell/icon_window.h"
#include "show/frm_aud_config.h"
#include "store/message_window.h"
#include "tool_windows/file_join.h"
#include "tool_windows/id3_editor.h"
#include "transport/frm_position.h"
#include "transport/line_control.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

class UnderAWindowManager : public test::WindowManagerTest<> {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (IsSkipped()) return;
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
    gMovies.Clear();
    WindowManagerTest::TearDown();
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

  dialogs::ScopedSimulation dlg_;
};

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
  ASSERT_TRUE(test::waitFor([&] { return Settled() && !Where(f()).framed(); }, 30000))
      << "visible " << f().isVisible() << " exposed " << f().windowHandle()->isExposed() << " mapped "
      << Mapped(f()) << " " << Trace();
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

// The full-screen hot spot clicked while the window manager is slow to take each showing of the
// window (a loaded machine): the window comes back on the screen, full screen and out of it, each
// time: a window manager that takes one showing of the window just as the window is hidden again
// still takes the showing after it, so the window never stays off the screen (unmapped, not managed)
// while the program takes it for shown.
TEST_F(UnderAWindowManager, FullScreenSwitchedWhileTheWindowManagerIsBusyComesBackOnTheScreen) {
  f().Lbl_MiniMode_Click();
  ASSERT_TRUE(test::waitFor([&] { return gMiniMode && Settled() && Where(f()).framed(); }, 30000)) << Trace();
  struct TakenWhenShown : QObject {
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show) {
        // The window manager has taken a window when it has set its WM_STATE (normal, 1).
        const xcb_window_t w = xcb_window_t(static_cast<QWidget*>(o)->winId());
        QElapsedTimer clock;
        clock.start();
        while (!clock.hasExpired(10000)) {
          const std::vector<uint32_t> state = Cardinals(w, "WM_STATE", Atom("WM_STATE"));
          if (!state.empty() && state[0] == 1) break;
        }
      }
      return false;
    }
  } taken;
  f().installEventFilter(&taken);
  for (const int state : {2, 0, 2, 0}) {
    SCOPED_TRACE(state == 2 ? "to full screen" : "to the mini window");
    // The hot spot's middle, where the X server shows the window.
    ClickAt(Where(f()).inner + f().Lbl_MinMax->mapTo(&f(), f().Lbl_MinMax->rect().center()));
    ASSERT_TRUE(test::waitFor([&] { return f().WindowState() == state; }, 30000))
        << "the click was not handled: state " << f().WindowState();
    EXPECT_TRUE(test::waitFor([&] { return Settled(); }, 30000))
        << "visible " << f().isVisible() << " exposed " << f().windowHandle()->isExposed() << " mapped "
        << Mapped(f()) << " " << Trace();
  }
  f().removeEventFilter(&taken);
}

// A restart on the saved collection: the playlist is titled with it, though the window manager
// activated the window while the start was still under way.
TEST_F(UnderAWindowManager, TheRestartedWindowTitlesItsPlaylistWithTheCollection) {
  EXPECT_EQ(f().Label1->text().toStdString(), "VyroView Collection");
  EXPECT_TRUE(f().Label1->isVisible());
}

// A double click on the clip details' "Volume" starts the volume control minimised. The volume
// control is a stand-in found through the process table where it looks first (the program
// folder): a program that shows a window of its own, a picture in the movie viewer.
TEST_F(UnderAWindowManager, ADoubleClickOnVolumeStartsTheVolumeControlMinimised) {
  const fs::path standIn = prog_ / "pavucontrol";
  // The programs lie beside the shipped data folder.
  const fs::path viewer = fs::path(qEnvironmentVariable("VYRO_DATA_DIR").toStdString()).parent_path() / "VyroMovieViewer";
  ASSERT_TRUE(fs::exists(viewer)) << viewer;
  test::writeFile(standIn, "#!/bin/sh\nexec \"" + viewer.string() + "\" \"" + test::mediaFile("picture.jpg").string() +
                               "\"\n");
  ::chmod(standIn.c_str(), 0755);
  const std::string title = "picture.jpg - VyroPlayer Vyro";
  ASSERT_EQ(desktop::FindWindow(title), std::nullopt);
  if (f().Checked(menus::mnu_AllDetOff)) f().mnu_AllDetOff_Click();
  QPointer<Label> volume = f().Lbl_Volume;
  ASSERT_TRUE(volume && volume->isVisible());
  const QPoint middle(volume->width() / 2, volume->height() / 2);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(middle), QPointF(volume->mapToGlobal(middle)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(volume, &e);
  }
  std::optional<desktop::WindowId> id;
  ASSERT_TRUE(test::waitFor([&] { return (id = desktop::FindWindow(title)).has_value(); }, 60000))
      << "the volume control never showed its window";
  long pid = 0;
  for (const desktop::WindowInfo& w : desktop::TopLevelWindows())
    if (w.id == *id) pid = w.pid;
  // Iconic (3) in the window's WM_STATE: the window manager minimised it.
  EXPECT_TRUE(test::waitFor([&] {
    const std::vector<uint32_t> state = Cardinals(*id, "WM_STATE", Atom("WM_STATE"));
    return !state.empty() && state[0] == 3;
  }, 30000)) << "the volume control's window is not minimised";
  EXPECT_TRUE(dlg_->messages().empty());
  if (pid > 0) ::kill(pid_t(pid), SIGTERM);
}

// The program's fixed dialogs ask the window manager for a fixed frame with neither a minimise
// nor a maximise button, and the window manager offers no maximising. (openbox keeps its own
// minimise button on every window whatever the window asks, so that is not read from it.)
TEST_F(UnderAWindowManager, FixedDialogsAskForNoMinimiseOrMaximiseButton) {
  // The main window is read again for each dialog: the checks between them wait on the display.
  EXPECT_EQ(FixedFramesProblems({
                {"FrmFileJoin", [&] { return std::make_unique<tool_windows::FrmFileJoin>(&f()); }},
                {"frmID3Edit", [&] { return std::make_unique<tool_windows::frmID3Edit>(f()); }},
                {"frmView", [&] { return std::make_unique<info::frmView>(&f()); }},
                {"WebOpts", [&] { return std::make_unique<info::WebOpts>(&f()); }},
                {"frmreq", [&] { return std::make_unique<info::frmreq>(&f()); }},
                {"frmStreamInfo", [&] { return std::make_unique<info::frmStreamInfo>(&f()); }},
                {"FrmPosition", [&] { return std::make_unique<transport::FrmPosition>(f()); }},
                {"frm_AudConfig", [&] { return std::make_unique<show::frm_AudConfig>(&f()); }},
                {"frmMsg", [&] { return std::make_unique<frmMsg>(&f()); }},
                {"QuestionFrm", [&] { return std::make_unique<QuestionFrm>(&f()); }},
                {"frmIcon", [] { return std::make_unique<frmIcon>(); }},
            }),
            "");
}

}  // namespace
}  // namespace vyro
