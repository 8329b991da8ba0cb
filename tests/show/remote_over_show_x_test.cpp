// The remote control over a collection show, as a user meets it: VyroView on libmpv under a real
// window manager (openbox on Xvfb), the keys and the pointer through the X server. With the remote
// shown (Alt+L), Alt+P and Enter on the first-uses tip start the show; the remote then stands over
// the full-screen show window, right clicks on the show hide and show it, and it stays over the show
// window when that one takes the keyboard; Esc typed while the remote has the keyboard ends the show.
// What is checked is what the window system shows: the window manager's stacking order and the
// screen's pixels where the remote stands.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "remote/remote_state.h"
#include "remote/frm_control.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "show/frm_cover.h"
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

#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using show::frmCover;
using show::LoadedShowWindow;
using namespace test::x11;

// The bound of every wait: a show on a loaded machine plays several times slower than its clips.
constexpr int kWaitMs = 60000;

FrmControl& Remote() { return RemoteWindow(); }

// The window manager's stacking order of the windows it manages, lowest first.
std::vector<uint32_t> Stacking() { return Cardinals(Root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW, 256); }

// Where a window stands in that order (-1 when the manager does not list it).
int StackPlace(const QWidget& w) {
  const std::vector<uint32_t> order = Stacking();
  const auto it = std::find(order.begin(), order.end(), uint32_t(w.winId()));
  return it == order.end() ? -1 : int(it - order.begin());
}

// The share of the remote's face (the pixels its shape keeps) that the screen shows as the remote
// draws it.
double FaceOnScreen() {
  FrmControl& r = Remote();
  const QImage face = r.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint at = Where(r).inner;
  const QImage screen = QGuiApplication::primaryScreen()
                            ->grabWindow(0, at.x(), at.y(), r.width(), r.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
  const QRegion shape = r.mask();
  int all = 0, same = 0;
  for (int y = 0; y < face.height() && y < screen.height(); y += 3)
    for (int x = 0; x < face.width() && x < screen.width(); x += 3) {
      if (!shape.isEmpty() && !shape.contains(QPoint(x, y))) continue;
      ++all;
      same += (face.pixel(x, y) & 0xffffff) == (screen.pixel(x, y) & 0xffffff);
    }
  return all ? double(same) / all : 0;
}

class RemoteOverAShow : public test::WindowManagerTest<> {
 protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (IsSkipped()) return;
    media::mpvSettings().audioOutput = QStringLiteral("null");
    media::mpvSettings().pcmFile.clear();
    dlg_->realBoxTitles = {"Vyro - Information"};
    // The first entry loops forever: the show stays on it, whatever the machine's speed.
    Movie looped = Entry("join_red.mpg");
    looped.LoopForever(true);
    gMovies.Add(std::move(looped));
    gMovies.Add(Entry("clip.mpg"));
    // One of the first starts: the show begins with its tip on the remote control.
    gSettings.NoofUses(3);
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()) || test::waitFor([&] { return Settled(); }, kWaitMs));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    ASSERT_TRUE(test::waitFor([&] { return Settled(); }, kWaitMs));
  }
  void TearDown() override {
    // A show still running ends with the test: its window goes, so the next test starts on its own.
    if (MainFormLoaded()) MainForm().TimePlayShow.stop();
    UnloadCover();
    if (MainFormLoaded()) UnloadMainForm();
    ResetRemoteWindows();
    gMovies.Clear();
    media::mpvSettings() = media::MpvSettings{};
    WindowManagerTest::TearDown();
  }

  static Movie Entry(const std::string& name) {
    Movie m;
    m.Path(test::mediaDir().string() + "/");
    m.MovieName(name);
    return m;
  }
  FrmFileOpen& f() { return MainForm(); }
  bool Settled() {
    return f().isVisible() && f().windowHandle() && f().windowHandle()->isExposed() && Mapped(f()) && InPlace(f());
  }

  // The show window on the screen, over the whole of it, playing.
  static bool ShowUp() {
    const frmCover* c = LoadedShowWindow();
    return c && c->isVisible() && c->windowHandle() && c->windowHandle()->isExposed() && Mapped(*c) &&
           Where(*c).inner == QPoint(0, 0) && c->size() == QGuiApplication::primaryScreen()->geometry().size() &&
           !c->Med_Saver->FileName().isEmpty();
  }
  // The remote over the show window: the window manager stacks it above, and the screen shows it.
  static bool RemoteOverShow() {
    const frmCover* c = LoadedShowWindow();
    return c && Remote().isVisible() && Mapped(Remote()) && StackPlace(Remote()) > StackPlace(*c) &&
           FaceOnScreen() > 0.95;
  }
  static std::string Trace() {
    const frmCover* c = LoadedShowWindow();
    return "remote visible " + std::to_string(Remote().isVisible()) + ", stacked at " +
           std::to_string(StackPlace(Remote())) + ", show window at " + (c ? std::to_string(StackPlace(*c)) : "-") +
           " of " + std::to_string(Stacking().size()) + ", face on screen " + std::to_string(FaceOnScreen());
  }
  // A black point of the show window, away from its picture and from the remote.
  static QPoint Black() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return screen.bottomRight() - QPoint(40, 40);
  }

  // With the remote shown (Alt+L in the main window), Alt+P, then Enter on the tip: the show runs.
  void StartShowWithTheRemote() {
    // A click on the playlist's first row gives the main window the keyboard; the window takes keys
    // again once the preview the click starts is over.
    QListWidget* list = f().filList;
    bool previewed = false;
    f().PreviewStepHook = [&](const std::string& step) { previewed = previewed || step == "Timers.Enable"; };
    ClickAt(list->viewport()->mapToGlobal(list->visualItemRect(list->item(0)).center()));
    const bool ready = test::waitFor(
        [&] { return previewed && f().isEnabled() && f().isActiveWindow() && list->hasFocus(); }, kWaitMs);
    f().PreviewStepHook = {};
    ASSERT_TRUE(ready) << "previewed " << previewed << ", window enabled " << f().isEnabled() << ", active "
                       << f().isActiveWindow();
    // Alt+L toggles the menu's check, which a start may leave on while the remote is hidden: then
    // the second Alt+L shows it.
    for (int tries = 0; tries < 2 && !Remote().isVisible(); ++tries) {
      const bool checked = f().Checked(menus::mnu_Easy);
      ASSERT_TRUE(TapKeys({kAlt, 'l'}));
      ASSERT_TRUE(test::waitFor([&] { return f().Checked(menus::mnu_Easy) != checked; }, kWaitMs)) << "Alt+L did nothing";
    }
    // Alt+P works from the main window and from the remote alike: the keyboard stays with one of them.
    ASSERT_TRUE(test::waitFor(
        [&] { return Remote().isVisible() && Mapped(Remote()) && (f().isActiveWindow() || Remote().isActiveWindow()); },
        kWaitMs))
        << "remote visible " << Remote().isVisible() << " mapped " << Mapped(Remote()) << ", main window active "
        << f().isActiveWindow() << ", remote active " << Remote().isActiveWindow();
    bool tipAnswered = false;
    test::WhenShown<QMessageBox>([&](QMessageBox* box) {
      QPointer<QMessageBox> tip = box;
      EXPECT_EQ(tip->windowTitle(), "Vyro - Information");
      test::waitFor([&] { return !tip || tip->isActiveWindow(); }, kWaitMs);
      if (tip && !tip->isActiveWindow()) {
        // A key would go to another window and leave the box up for good: the test fails instead.
        ADD_FAILURE() << "the tip never had the keyboard";
        tip->done(0);
        return;
      }
      // Return goes in once the X server has the keyboard on the tip: the window manager, settling
      // the remote's hide, may hand it to the main window for a moment after the tip came up.
      const bool typed = test::waitFor(
          [&] { return !tip || (tip->isActiveWindow() && TapKeyIfItHasTheKeyboard(*tip, kReturn)); }, kWaitMs);
      tipAnswered = typed && test::waitFor([&] { return !tip || !tip->isVisible(); }, kWaitMs);
      if (!tipAnswered)
        ADD_FAILURE() << "Return " << (typed ? "did not close the tip" : "never found the keyboard on the tip")
                      << ": tip active " << (tip && tip->isActiveWindow())
                      << ", the window manager's active window is the tip "
                      << (tip && ActiveWindow() == xcb_window_t(tip->winId())) << ", the remote "
                      << (ActiveWindow() == xcb_window_t(Remote().winId())) << ", the main window "
                      << (ActiveWindow() == xcb_window_t(f().winId()));
    });
    ASSERT_TRUE(TapKeys({kAlt, 'p'}));
    ASSERT_TRUE(test::waitFor([&] { return tipAnswered && ShowUp(); }, kWaitMs))
        << "tip answered " << tipAnswered << ", show timer " << f().TimePlayShow.isActive();
    EXPECT_TRUE(Remote().isVisible()) << "the remote did not come back for the show";
  }

  test::ScopedRealDialogs dlg_;
};

// The remote shown before the show stands over the show window; the first right click on the show
// hides it, the second brings it back; a left click gives the show window the keyboard (the show
// replays its looped entry) and the remote stays over it.
TEST_F(RemoteOverAShow, TheRemoteStandsOverTheShowAndRightClicksHideAndShowIt) {
  StartShowWithTheRemote();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(test::waitFor(RemoteOverShow, kWaitMs)) << "at the show's start: " << Trace();

  ClickAt(Black(), 3);
  EXPECT_TRUE(test::waitFor([] { return !Remote().isVisible() && FaceOnScreen() < 0.2; }, kWaitMs))
      << "the first right click: " << Trace();
  ClickAt(Black(), 3);
  EXPECT_TRUE(test::waitFor(RemoteOverShow, kWaitMs)) << "the second right click: " << Trace();

  const test::Held<frmCover> cover(LoadedShowWindow(), "the show window");
  ASSERT_TRUE(cover);
  ClickAt(Black(), 1);
  ASSERT_TRUE(test::waitFor([&] { return cover->isActiveWindow(); }, kWaitMs)) << "the show window never took the keyboard";
  EXPECT_TRUE(test::waitFor(RemoteOverShow, kWaitMs)) << "with the keyboard on the show window: " << Trace();
  EXPECT_TRUE(f().TimePlayShow.isActive()) << "the show ended";
}

// Esc typed while the remote over the show has the keyboard ends the show, as Esc on the show does.
TEST_F(RemoteOverAShow, EscTypedOnTheRemoteEndsTheShow) {
  StartShowWithTheRemote();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(test::waitFor(RemoteOverShow, kWaitMs)) << Trace();
  const QPoint background = test::FreeFace(Remote());
  ASSERT_FALSE(background.isNull()) << "no face of the remote without a button";
  ClickAt(Remote().mapToGlobal(background));
  ASSERT_TRUE(test::waitFor([] { return Remote().isActiveWindow(); }, kWaitMs)) << "the remote never took the keyboard";
  ASSERT_TRUE(f().TimePlayShow.isActive());
  ASSERT_TRUE(TapKey(kEscape));
  EXPECT_TRUE(test::waitFor([&] { return !f().TimePlayShow.isActive() && f().isVisible(); }, kWaitMs))
      << "the show goes on: show timer " << f().TimePlayShow.isActive();
  EXPECT_EQ(LoadedCover(), nullptr);
}

}  // namespace
}  // namespace vyro
