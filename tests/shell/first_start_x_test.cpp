// The start as a user sees it under a real window manager (openbox on Xvfb), on the real players:
// the main window's first picture is on the screen before the media library begins to load, and the
// icon window that stands for the main window in the task bar sits minimised from the first start
// on, off the main window's prompt, and plays its busy clock only where it shows. What is checked
// is what the X server shows and what it was asked to map.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"
#include "support/still_screen.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/x_window_manager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

// A connection of its own to the display, usable from any thread: what the X server shows and
// which windows it maps, apart from the program's own connection.
class Observer {
 public:
  Observer() : c_(xcb_connect(nullptr, nullptr)) {}
  ~Observer() { xcb_disconnect(c_); }
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

  // The share of a window's area on the screen that shows something other than `colour`, from a
  // few rows across it; 0 while the window is not on the screen.
  double shownShare(xcb_window_t w, uint32_t colour) {
    auto* attributes = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    auto* geometry = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
    auto* place = xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root(), 0, 0), nullptr);
    double share = 0;
    if (viewable && geometry && place) {
      long shown = 0, all = 0;
      for (int i = 0; i < 5; ++i) {
        const int y = place->dst_y + geometry->height * (2 * i + 1) / 10;
        auto* row = xcb_get_image_reply(
            c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), place->dst_x, int16_t(y), geometry->width, 1, ~0u),
            nullptr);
        if (!row) continue;
        const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(row));
        for (int x = 0; x < xcb_get_image_data_length(row) / 4; ++x, ++all) shown += (pixels[x] & 0xFFFFFF) != colour;
        free(row);
      }
      share = all ? double(shown) / double(all) : 0;
    }
    free(geometry);
    free(place);
    return share;
  }

  // From now on, every time the X server maps `w` is counted (see mapped()).
  void watchMaps(xcb_window_t w) {
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    watched_ = w;
  }
  // How often the watched window was mapped (put on the screen) so far.
  int mapped() {
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY && reinterpret_cast<xcb_map_notify_event_t*>(e)->window == watched_)
        ++maps_;
      free(e);
    }
    return maps_;
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t watched_ = 0;
  int maps_ = 0;
};

class FirstStart : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    if (!SharedWindowManager()) GTEST_SKIP() << "openbox (Debian package openbox) is needed: it manages the windows";
    ResetProgramState();
    prog_ = test::UseProgramFolders(dir_.path());
    gMovies.Clear();
    // Run before: no start-up clip.
    gSettings.NoofUses(40);
  }
  void TearDown() override {
    test::UnloadStartedProgram();
    gMovies.Clear();
  }
  // Starts the program on the collection as set up, and lets the rest of the start run.
  void Start() {
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()));
    ASSERT_TRUE(SubMain::FinishStart(60000));
  }

  test::TempDir dir_;
  fs::path prog_;
  dialogs::ScopedSimulation dlg_;
};

// The root window is painted one colour: a window's area shows it until the window's own picture
// is there.
constexpr uint32_t kMarker = 0xFF00FF;

void PaintRoot() {
  xcb_connection_t* c = Connection();
  const uint32_t colour = kMarker;
  xcb_change_window_attributes(c, Root(), XCB_CW_BACK_PIXEL, &colour);
  xcb_clear_area(c, 0, Root(), 0, 0, 0, 0);
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

TEST_F(FirstStart, TheWindowsFirstPictureIsOnTheScreenBeforeTheMediaLibraryLoads) {
  for (const char* name : {"clip.mpg", "clip.mp4"}) {
    Movie m;
    m.Path(test::mediaDir().string() + "/");
    m.MovieName(name);
    gMovies.Add(std::move(m));
  }
  PaintRoot();
  // The RealMedia probe, as the start runs it: it waits, as every thread that loads libmpv does,
  // until the start lets the libraries load, and first looks at what the screen shows of the main
  // window then.
  auto seen = std::make_shared<std::atomic<double>>(-1);
  const SubMain::BackgroundProbe previous = SubMain::SetBackgroundProbe([seen] {
    const xcb_window_t window = xcb_window_t(MainForm().winId());
    return std::async(std::launch::async, [seen, window] {
             media::waitWhileLibraryLoadsHeld();
             *seen = Observer().shownShare(window, kMarker);
             return media::MpvEngine::libraryReads("rm");
           }).share();
  });
  struct Back {
    SubMain::BackgroundProbe probe;
    ~Back() { SubMain::SetBackgroundProbe(probe); }
  } back{previous};
  Start();
  // Most of the window's area (all but its rounded corners) showed its picture.
  EXPECT_GE(seen->load(), 0.9);
  EXPECT_TRUE(gRealPlayerAvailable);
  EXPECT_EQ(MainForm().iCurMov(), 1);
}

// A new user's first start: an empty collection, the add-media prompt and the remote control. The
// icon window is put in the task bar minimised, as it stands for the main window there; it never
// shows over the prompt.
TEST_F(FirstStart, TheIconWindowSitsMinimisedAndLeavesThePromptUncovered) {
  Observer observer;
  // The icon window's X window, made before the start shows it, so that every map is seen.
  observer.watchMaps(xcb_window_t(IconForm().winId()));
  Start();
  QPointer<FrmFileOpen> f = &MainForm();
  // The user clicks on the main window: it is activated, and puts the icon window in the task bar.
  f->activateWindow();
  ASSERT_TRUE(test::waitFor([&] { return f && IconFormLoaded() && IconForm().isVisible(); }, 30000));
  ASSERT_TRUE(test::waitFor([&] { return WmState(IconForm()) == 3; }, 30000)) << WmState(IconForm());
  ASSERT_TRUE(f);
  EXPECT_TRUE(IconForm().Minimised());
  EXPECT_EQ(IconForm().Caption(), "Vyro - ");
  EXPECT_FALSE(Mapped(IconForm()));
  // The prompt shows on the screen as the main window paints it: nothing stands over it.
  f->Timer2.stop();
  f->lbl_Novid->show();
  const QRect prompt(f->lbl_Novid->mapTo(f.data(), QPoint(0, 0)), f->lbl_Novid->size());
  const QRect onScreen(Where(*f).inner + prompt.topLeft(), prompt.size());
  ASSERT_TRUE(test::waitForStillScreen(onScreen));
  ASSERT_TRUE(f);
  const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(),
                                                                    onScreen.height()).toImage();
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), f->grab(prompt).toImage().convertToFormat(QImage::Format_RGB32));
  // It was never on the screen.
  ASSERT_TRUE(WaitForWindowManager());
  EXPECT_EQ(observer.mapped(), 0);
}

// Every start runs the busy indicator (the main window's load, its skin) while the icon window is
// hidden: its clock makes no player there and decodes nothing. Shown as the busy indicator, as a
// skin change shows it, the window plays the clock on the real player; hidden again, the clock
// stands paused.
TEST_F(FirstStart, TheBusyClockPlaysOnlyWhereTheIconWindowShows) {
  Movie m;
  m.Path(test::mediaDir().string() + "/");
  m.MovieName("clip.mpg");
  gMovies.Add(std::move(m));
  Observer observer;
  observer.watchMaps(xcb_window_t(IconForm().winId()));
  Start();
  QPointer<frmIcon> icon = &IconForm();
  ASSERT_TRUE(test::waitFor([&] { return !icon || !icon->ClockStarting(); }, 30000));
  ASSERT_TRUE(icon) << "the icon window went";
  EXPECT_EQ(icon->MediaPlayer1, nullptr) << "a clock player was made while the icon window was hidden";
  ASSERT_TRUE(WaitForWindowManager());
  EXPECT_EQ(observer.mapped(), 0);

  icon->show();
  gSkinLoading = true;
  icon->Connecting(true, false);
  const QString clock = QString::fromStdString((prog_ / "clock.m1v").string());
  // The clock's picture moves on: two positions apart, read while it plays.
  double first = -1;
  ASSERT_TRUE(test::waitFor(
      [&] {
        if (!icon || !icon->MediaPlayer1 || icon->MediaPlayer1->ClipSource() != clock) return false;
        const media::Engine* engine = icon->MediaPlayer1->engine();
        if (engine->paused() || engine->position() <= 0) return false;
        if (first < 0) first = engine->position();
        return engine->position() != first;
      },
      30000))
      << "the clock did not play";
  ASSERT_TRUE(icon) << "the icon window went";
  EXPECT_TRUE(test::waitFor([&] { return icon && Mapped(*icon); }, 30000)) << "the icon window is not on the screen";
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->MediaPlayer1->PlayCount(), 100);
  EXPECT_FALSE(icon->MediaPlayer1->ShowControls());

  // The skin has loaded: the window goes, and with it the clock's playing.
  icon->Connecting(false, false);
  icon->hide();
  gSkinLoading = false;
  EXPECT_TRUE(test::waitFor([&] { return !icon || icon->MediaPlayer1->engine()->paused(); }, 30000));
  ASSERT_TRUE(icon);
  EXPECT_FALSE(icon->MediaPlayer1->Playing());
}

// The remote control's load runs the busy indicator on the icon window that sits minimised in the
// task bar: the indicator restores it, and its resize handler minimises it again at once. The
// window manager is never asked to show it in between.
TEST_F(FirstStart, ARestoreThatAMinimiseFollowsNeverReachesTheWindowManager) {
  Movie m;
  m.Path(test::mediaDir().string() + "/");
  m.MovieName("clip.mpg");
  gMovies.Add(std::move(m));
  Start();
  QPointer<FrmFileOpen> f = &MainForm();
  f->PutIconintaskbar(true);
  ASSERT_TRUE(test::waitFor([&] { return WmState(IconForm()) == 3; }, 30000)) << WmState(IconForm());
  Observer observer;
  observer.watchMaps(xcb_window_t(IconForm().winId()));
  ASSERT_FALSE(gStartupPending);
  ASSERT_FALSE(gSkinLoading);
  IconForm().Connecting(true, false);
  EXPECT_TRUE(IconForm().Minimised());
  ASSERT_TRUE(WaitForWindowManager());
  EXPECT_EQ(observer.mapped(), 0);
  EXPECT_EQ(WmState(IconForm()), 3);
  EXPECT_FALSE(Mapped(IconForm()));
}

}  // namespace
}  // namespace vyro
