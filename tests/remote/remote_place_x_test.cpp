// Where the remote control stands after the program has hidden it and shown it again, under a real
// window manager (openbox on Xvfb), on the real players. Each case starts the program afresh with
// the remote shown, moves the remote away from where Alt+L puts it, as a user does (by its face, or
// through the window manager), and then takes one road by which the program hides the remote and
// shows it again by itself: a show of the collection started and ended, the media settings window
// opened and closed, mini mode with the double click on its toolbar that shows the remote there,
// the main menus disabled and enabled again. Alt+L itself places the remote beside the main
// window's top.
// The user works the program through the X server (keys and pointer); what is compared is the
// remote's frame on the screen as the X server and the window manager have it.
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "remote/frm_control.h"
#include "remote/remote_state.h"
#include "settings_windows/custsize.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "show/frm_cover.h"
#include "store/collection.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vyro {
namespace {

using namespace test::x11;

// The bound of every wait: a show on a loaded machine plays several times slower than its clips.
constexpr int kWaitMs = 60000;

// The window that has the keyboard as the X server has it: where the keys typed now go.
xcb_window_t InputFocus() {
  xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr);
  const xcb_window_t focus = r ? r->focus : xcb_window_t(XCB_NONE);
  free(r);
  return focus;
}

// The window has the keyboard for the X server and for the program alike.
bool HasKeyboard(const QWidget& w) { return InputFocus() == xcb_window_t(w.winId()) && w.isActiveWindow(); }

// How the user moves the remote away from where it stands.
enum class Moved {
  ByItsFace,           // the left button pressed on its face and dragged: the remote follows
  ByTheWindowManager,  // Alt and the left button dragged: the window manager moves it
};

// The program started with its remote control shown, and what the user does to it. `Base` is
// ::testing::Test, or ::testing::TestWithParam<...> for a table of cases.
template <class Base>
class RemoteFixture : public test::WindowManagerTest<Base> {
  using Fixture = test::WindowManagerTest<Base>;

 protected:
  void SetUp() override {
    Fixture::SetUp();
    if (this->IsSkipped()) return;
    media::mpvSettings().audioOutput = QStringLiteral("null");
    media::mpvSettings().pcmFile.clear();
  }
  void TearDown() override {
    if (MainFormLoaded()) MainForm().TimePlayShow.stop();
    UnloadCover();
    test::EndProgramRun();
    ResetRemoteWindows();
    gMovies.Clear();
    media::mpvSettings() = media::MpvSettings{};
    Fixture::TearDown();
  }

 public:
  // A start on a collection of one clip that loops (a show stays on it, whatever the machine's
  // speed) and has run often enough to show no start-up clip and no hints. The remote shows: the
  // main window's activation shows it (the menu's check is on), or else Alt+L does.
  void Start() {
    Movie m;
    m.Path(test::mediaDir().string() + "/");
    m.MovieName("join_red.mpg");
    m.LoopForever(true);
    gMovies.Add(std::move(m));
    gSettings.NoofUses(40);
    ASSERT_TRUE(test::StartOnSavedCollection(this->prog_, this->dir_.path()) ||
                test::waitFor([&] { return Shown(); }, kWaitMs));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    main_ = std::make_unique<test::Held<FrmFileOpen>>(&MainForm(), "the main window");
    ASSERT_TRUE(test::waitFor([&] { return Shown() && InPlace(main()); }, kWaitMs));
    // Alt+L toggles the menu's check, which a start may leave on while the remote is hidden: then
    // the second Alt+L shows it.
    for (int tries = 0; tries < 2 && !RemoteShown(); ++tries) {
      const bool checked = main().Checked(menus::mnu_Easy);
      AltL();
      if (this->HasFatalFailure()) return;
      ASSERT_TRUE(test::waitFor([&] { return main().Checked(menus::mnu_Easy) != checked; }, kWaitMs))
          << "Alt+L did nothing";
    }
    ASSERT_TRUE(test::waitFor([&] { return RemoteShown(); }, kWaitMs)) << Frame();
    ASSERT_TRUE(Settle());
  }

  FrmFileOpen& main() { return *main_->get(); }
  bool Shown() { return MainFormLoaded() && MainForm().isVisible() && Mapped(MainForm()); }
  static FrmControl& Remote() { return RemoteWindow(); }
  static bool RemoteShown() { return RemoteWindowMade() && Remote().isVisible() && Mapped(Remote()); }
  // The remote's frame on the screen, its top left corner.
  static QPoint FrameAt() { return Where(Remote()).outer(); }
  static std::string Frame() {
    if (!RemoteWindowMade()) return "no remote control";
    const QPoint p = FrameAt();
    return "the remote's frame at " + std::to_string(p.x()) + "," + std::to_string(p.y()) + ", shown " +
           std::to_string(Remote().isVisible()) + ", mapped " + std::to_string(Mapped(Remote()));
  }

  // Once the main window has the keyboard (the X server hands it the keys) and takes Alt with a
  // letter (its playlist has its current row), the user types Alt with `letter` there.
  void AltWith(char letter) {
    if (!HasKeyboard(main())) {
      // As a user gives it the keyboard: a click on the desktop, then one on its background.
      const QRect screen = QGuiApplication::primaryScreen()->geometry();
      ClickAt(screen.bottomRight() - QPoint(4, 4));
      ASSERT_TRUE(test::waitFor(
          [&] { return !main().isActiveWindow() && InputFocus() != xcb_window_t(main().winId()); }, kWaitMs))
          << Keyboard();
      const std::optional<QPoint> at = test::BackgroundNearTheMiddle(main());
      ASSERT_TRUE(at) << "no background to click";
      ClickAt(ScreenPoint(main(), *at));
    }
    ASSERT_TRUE(test::waitFor(
        [&] { return HasKeyboard(main()) && main().isEnabled() && main().filList->currentRow() >= 0; }, kWaitMs))
        << "the main window never had the keyboard: " << Keyboard();
    ASSERT_TRUE(TapWith(kAlt, xcb_keysym_t(letter)));
  }
  // Which window has the keyboard, for the X server and for the program.
  static std::string Keyboard() {
    const xcb_window_t focus = InputFocus();
    std::string x = std::to_string(focus), qt = "none";
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->internalWinId() && xcb_window_t(w->internalWinId()) == focus) x = w->objectName().toStdString();
      if (w->isActiveWindow()) qt = w->objectName().toStdString();
    }
    std::string out = "the X server's focus on " + x + ", the program's active window " + qt;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->internalWinId()) {
        const QPoint at = Where(*w).outer();
        out += "; " + w->objectName().toStdString() + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) +
               " size " + std::to_string(w->width()) + "x" + std::to_string(w->height()) +
               (Mapped(*w) ? "" : " (not on the screen)");
      }
    return out;
  }
  void AltL() { AltWith('l'); }

  // The user drags the remote, in steps as a hand moves, until its frame stands at `to`.
  void MoveRemote(Moved how, QPoint to) {
    ASSERT_TRUE(test::waitFor([&] { return RemoteShown() && InPlace(Remote()); }, kWaitMs)) << Frame();
    const QPoint face = test::FreeFace(Remote());
    ASSERT_FALSE(face.isNull()) << "no face of the remote without a button";
    const QPoint before = FrameAt(), from = ScreenPoint(Remote(), face), by = to - before;
    const xcb_keycode_t alt = KeyOf(kAlt);
    ASSERT_NE(alt, 0);
    // A window manager busy on a loaded machine now and then drops an Alt+drag as a whole (the
    // frame has not moved once it has answered everything sent after the release): the user drags
    // again, at most three times in all. A drag of the face is the program's own, done once.
    for (int attempt = 0; attempt == 0 || (how == Moved::ByTheWindowManager && attempt < 3 && FrameAt() == before);
         ++attempt) {
      if (how == Moved::ByTheWindowManager) FakeInput(XCB_KEY_PRESS, alt);
      MovePointer(from);
      PressButton();
      Sync();
      if (how == Moved::ByTheWindowManager) {
        ASSERT_TRUE(WaitForWindowManager());
      }
      constexpr int kSteps = 10;
      for (int step = 1; step <= kSteps; ++step) {
        MovePointer(from + by * step / kSteps);
        Sync();
        QCoreApplication::processEvents();
      }
      ReleaseButton();
      if (how == Moved::ByTheWindowManager) FakeInput(XCB_KEY_RELEASE, alt);
      Sync();
      ASSERT_TRUE(Settle());
    }
    ASSERT_TRUE(test::waitFor([&] { return FrameAt() == before + by && InPlace(Remote()); }, kWaitMs))
        << "dragged from " << before.x() << "," << before.y() << " by " << by.x() << "," << by.y() << ": " << Frame();
    ASSERT_TRUE(Settle());
  }

 public:
  dialogs::ScopedSimulation dlg_;

 private:
  std::unique_ptr<test::Held<FrmFileOpen>> main_;
};

class RemotePlace;

struct Road {
  const char* name;
  Moved moved;
  // Hides the remote and shows it again, as the user's commands do; checks on the way.
  std::function<void(RemotePlace&)> hideAndShow;
};

void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

class RemotePlace : public RemoteFixture<::testing::TestWithParam<Road>> {};
class RemotePlaceAltL : public RemoteFixture<::testing::Test> {};

// Where the user puts the remote: at the screen's lower left, clear of the main window's middle.
constexpr QPoint kPut(40, 520);

// Where Alt+L puts the remote: at the screen's left edge, above the main window's top by two thirds
// of its own height, as the program reckons it in twips.
QPoint AltLPlace(const FrmFileOpen& main, const FrmControl& remote) {
  const double top = PixelsToTwipsY(Where(main).outer().y()) - PixelsToTwipsY(remote.height()) / 1.5;
  return {0, TwipsToPixelsY(top)};
}

TEST_P(RemotePlace, ComesBackWhereTheUserPutIt) {
  Start();
  if (HasFatalFailure()) return;
  // Away from Alt+L's place, on the screen, clear of the main window's middle.
  MoveRemote(GetParam().moved, kPut);
  if (HasFatalFailure()) return;
  const QPoint put = FrameAt();
  ASSERT_NE(put, AltLPlace(main(), Remote()));
  GetParam().hideAndShow(*this);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(test::waitFor([&] { return RemoteShown(); }, kWaitMs)) << Frame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(FrameAt(), put) << Frame();
}

// A show of the collection: Alt+P hides the remote as the show starts and shows it again over the
// show window, where it stood; Esc on the show ends it, and the remote comes back with the main
// window.
void AShowStartedAndEnded(RemotePlace& t) {
  const QPoint put = t.FrameAt();
  t.AltWith('p');
  if (t.HasFatalFailure()) return;
  auto showUp = [] {
    const show::frmCover* c = show::LoadedShowWindow();
    return c && c->isVisible() && Mapped(*c) && !c->Med_Saver->FileName().isEmpty();
  };
  ASSERT_TRUE(test::waitFor([&] { return showUp() && RemotePlace::RemoteShown(); }, kWaitMs)) << RemotePlace::Frame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(RemotePlace::FrameAt(), put) << "over the show: " << RemotePlace::Frame();
  // A click on the show's black gives the show window the keyboard; Esc there ends the show.
  const test::Held<show::frmCover> cover(show::LoadedShowWindow(), "the show window");
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ClickAt(screen.bottomRight() - QPoint(40, 40));
  ASSERT_TRUE(test::waitFor([&] { return HasKeyboard(*cover); }, kWaitMs)) << "the show window never had the keyboard";
  ASSERT_TRUE(TapKey(kEscape));
  ASSERT_TRUE(test::waitFor([&] { return !t.main().TimePlayShow.isActive() && t.Shown(); }, kWaitMs))
      << "the show goes on";
}

// The "Done" button of the media settings window's toolbar.
QWidget* DoneButton(settings_windows::Custsize& window) {
  for (QAction* a : window.Toolbar1->actions())
    if (a->text() == QLatin1String("Done")) return window.Toolbar1->widgetForAction(a);
  return nullptr;
}

// The media settings window (Alt+M), a modal window: the remote goes while it is open, and the
// user's click on "Done" closes it.
void TheMediaSettingsOpenedAndClosed(RemotePlace& t) {
  bool opened = false, closed = false;
  test::WhenShown<settings_windows::Custsize>([&](settings_windows::Custsize* window) {
    const test::Held<settings_windows::Custsize> settings(window, "the media settings window");
    QWidget* done = DoneButton(*settings);
    opened = done && test::waitFor([&] { return settings && Mapped(*settings) && InPlace(*done); }, kWaitMs);
    EXPECT_FALSE(RemotePlace::RemoteShown()) << "the remote stays over the window";
    if (opened) closed = ClickOn(done);
    // A window the test cannot close would hold the test for good.
    if (!closed && settings) settings->Done();
  });
  t.AltWith('m');
  if (t.HasFatalFailure()) return;
  ASSERT_TRUE(
      test::waitFor([&] { return opened && closed && !QApplication::activeModalWidget() && t.Shown(); }, kWaitMs))
      << "the window opened " << opened << ", closed " << closed;
}

// Mini mode hides the remote; there a double click on the toolbar shows it again, as mini mode's
// hint tells the user.
void MiniModeAndADoubleClickOnTheToolbar(RemotePlace& t) {
  ASSERT_TRUE(test::ClipLengthShown(t.main(), kWaitMs)) << RemotePlace::Frame();
  ASSERT_TRUE(ClickOn(t.main().Lbl_MiniMode));
  ASSERT_TRUE(test::waitFor([&] { return gMiniMode && t.Shown() && InPlace(t.main()) && !RemotePlace::RemoteShown(); },
                            kWaitMs))
      << RemotePlace::Frame();
  ASSERT_TRUE(Settle());
  const std::optional<QPoint> at = test::FreePlaceOn(t.main(), *t.main().Img_Toolbar);
  ASSERT_TRUE(at) << "no free place on the toolbar";
  DoubleClickAt(ScreenPoint(t.main(), *at));
}

// The main menus disabled, as a stream's preview does while it connects, and enabled again.
void TheMenusDisabledAndEnabled(RemotePlace& t) {
  t.main().DisableMainMenus(-1);
  ASSERT_TRUE(test::waitFor([&] { return !RemotePlace::RemoteShown(); }, kWaitMs)) << RemotePlace::Frame();
  ASSERT_TRUE(Settle());
  t.main().DisableMainMenus(0);
}

// Each road: the remote comes back where the user last moved it (by its face or through the window
// manager), not where it stood before that move.
INSTANTIATE_TEST_SUITE_P(Roads, RemotePlace,
                         ::testing::Values(Road{"AShow", Moved::ByItsFace, AShowStartedAndEnded},
                                           Road{"MediaSettings", Moved::ByItsFace, TheMediaSettingsOpenedAndClosed},
                                           Road{"MiniMode", Moved::ByItsFace, MiniModeAndADoubleClickOnTheToolbar},
                                           Road{"MenusDisabled", Moved::ByItsFace, TheMenusDisabledAndEnabled},
                                           Road{"AShowAfterTheWindowManagerMovedIt", Moved::ByTheWindowManager,
                                                AShowStartedAndEnded},
                                           Road{"MediaSettingsAfterTheWindowManagerMovedIt", Moved::ByTheWindowManager,
                                                TheMediaSettingsOpenedAndClosed},
                                           Road{"MiniModeAfterTheWindowManagerMovedIt", Moved::ByTheWindowManager,
                                                MiniModeAndADoubleClickOnTheToolbar}),
                         [](const ::testing::TestParamInfo<Road>& i) { return std::string(i.param.name); });

// Alt+L twice: off, and on again, which places the remote at the screen's left edge, above the
// main window by two thirds of its own height, wherever it stood before.
TEST_F(RemotePlaceAltL, AltLTwicePutsItAboveTheMainWindowsTop) {
  Start();
  if (HasFatalFailure()) return;
  MoveRemote(Moved::ByItsFace, kPut);
  if (HasFatalFailure()) return;
  AltL();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(test::waitFor([&] { return !RemoteShown() && !main().Checked(menus::mnu_Easy); }, kWaitMs)) << Frame();
  ASSERT_TRUE(Settle());
  AltL();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(test::waitFor([&] { return RemoteShown() && main().Checked(menus::mnu_Easy); }, kWaitMs)) << Frame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(FrameAt(), AltLPlace(main(), Remote()))
      << Frame() << "; the main window's frame at " << Where(main()).outer().y();
}

}  // namespace
}  // namespace vyro
