// Full screen from mini mode and back, as a user meets it: VyroView under a real window manager with
// a real task bar (openbox beside tint2, and IceWM with its own), on the real players, each view
// reached with the pointer through the X server. What is checked is what the program has and what
// the X server and the screen show: the slider's track, thumb and readout stand together clear of
// the picture in mini mode, in full screen and back in the mini window; full screen covers the
// whole screen, task bar and all; the remote control shown before full screen stays under it; and
// the readout does not keep a clip's time once an entry of the outside viewer is chosen. The clip
// is one red colour from edge to edge, so the readout's cyan figures, the track's colour and the
// remote's face are told from the picture by their pixels.
#include "base/twips.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/engine.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "remote/frm_control.h"
#include "shell/frm_file_open.h"
#include "shell/layout_rules.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/red_clip.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_task_bar.h"
#include "support/x_window_manager.h"
#include "transport/line_control.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

constexpr int kWaitMs = 60000;
// The readout's figures while it follows the thumb: cyan on black.
bool ReadoutInk(QRgb c) { return qRed(c) < 80 && qGreen(c) > 200 && qBlue(c) > 200; }
bool Near(QRgb a, QColor b) {
  return std::abs(qRed(a) - b.red()) <= 24 && std::abs(qGreen(a) - b.green()) <= 24 && std::abs(qBlue(a) - b.blue()) <= 24;
}

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The screen's pixels of an area of the screen.
QImage Shot(const QRect& area) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Whether the window manager keeps `state` (by its name after "_NET_WM_STATE_") on the window.
bool HasState(const QWidget& w, const std::string& state) {
  const xcb_atom_t wanted = Atom(("_NET_WM_STATE_" + state).c_str());
  for (uint32_t s : Cardinals(xcb_window_t(w.winId()), "_NET_WM_STATE", XCB_ATOM_ATOM))
    if (s == wanted) return true;
  return false;
}

// Where a window stands in the window manager's stacking, lowest first; -1 when it is not there.
int StackingPlace(const QWidget& w) {
  const std::vector<uint32_t> order = Cardinals(Root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW, 256);
  const auto it = std::find(order.begin(), order.end(), uint32_t(w.winId()));
  return it == order.end() ? -1 : int(it - order.begin());
}

class FullScreen : public ::testing::TestWithParam<ManagerKind> {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    const ManagerKind kind = GetParam();
    if (!WindowManager::Installed(kind))
      GTEST_SKIP() << NameOf(kind) << " (Debian package " << (kind == ManagerKind::IceWM ? "icewm" : "openbox")
                   << ") is needed: it frames, places and stacks the windows";
    if (kind == ManagerKind::Openbox && !TaskBar::Installed())
      GTEST_SKIP() << "tint2 (Debian package tint2) is needed: the task bar beside openbox";
    manager_ = std::make_unique<WindowManager>(kind);
    ASSERT_TRUE(manager_->start()) << NameOf(kind) << " did not start";
    if (kind == ManagerKind::Openbox) {
      taskBar_ = std::make_unique<TaskBar>();
      ASSERT_TRUE(taskBar_->start(dir_.path())) << "tint2 did not start";
    }
    prog_ = test::UseProgramFolders(dir_.path());
    menus::SetUnknownNameHandler(
        [](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
    shell::DropKeyReleasesFromOtherWindows();
    media::mpvSettings().audioOutput = QStringLiteral("null");
  }
  void TearDown() override {
    if (MainFormLoaded()) test::EndProgramRun();
    for (long pid : viewers_) ::kill(pid_t(pid), SIGTERM);
    taskBar_.reset();
    manager_.reset();
    menus::SetUnknownNameHandler({});
    gMovies.Clear();
  }

  // The program started as a user starts it on a saved collection of `entries` that has run often
  // enough to show no start-up clip and no hints, previews looping; its window settled and the
  // length of the first entry, the red clip, known.
  void Start(std::vector<Movie> entries) {
    for (Movie& m : entries) gMovies.Add(std::move(m));
    gSettings.NoofUses(40);
    gSettings.LoopPreviews(true);
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()) || test::waitFor([&] { return Settled(); }, kWaitMs));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    main_ = std::make_unique<test::Held<FrmFileOpen>>(&MainForm(), "the main window");
    ASSERT_TRUE(test::waitFor([&] { return Settled() && f().Med_Preview->DurationKnown(); }, kWaitMs));
  }
  static Movie Entry(const fs::path& folder, const std::string& name) {
    Movie m;
    m.Path(folder.string() + "/");
    m.MovieName(name);
    return m;
  }

  FrmFileOpen& f() { return *main_->get(); }
  bool Settled() {
    return MainFormLoaded() && MainForm().isVisible() && MainForm().windowHandle() &&
           MainForm().windowHandle()->isExposed() && Mapped(MainForm());
  }
  // A click on a hot spot of the main window once it stands where the program has it.
  void Click(Label* FrmFileOpen::*spot) {
    ASSERT_TRUE(ClickOn(f().*spot, kWaitMs)) << (f().*spot)->objectName().toStdString() << " never stood in place";
  }
  void EnterMiniMode() {
    ASSERT_TRUE(test::ClipLengthShown(f(), kWaitMs));
    Click(&FrmFileOpen::Lbl_MiniMode);
    ASSERT_TRUE(test::waitFor([&] { return gMiniMode && Settled() && Where(f()).framed(); }, kWaitMs));
  }
  void SwitchFullScreen(int to) {
    Click(&FrmFileOpen::Lbl_MinMax);
    ASSERT_TRUE(test::waitFor([&] { return f().WindowState() == to && Settled(); }, kWaitMs))
        << "the switch did not end: state " << f().WindowState();
  }
  // Keeps the screen as `name`, for the one who reads a failure.
  void Keep(const std::string& name) {
    Shot(QGuiApplication::primaryScreen()->geometry())
        .save(QString::fromStdString(std::string("full-screen-") + NameOf(GetParam()) + "-" + name + ".png"));
  }

  // The main window's slider as the program has it and as the screen shows it: the track, the
  // thumb and the readout shown, inside the window, clear of the player, and together (the thumb's
  // middle on the track's line and between its ends, the readout under the thumb and centred on
  // its left edge); on the screen the track drawn along its line, the thumb not under the picture,
  // the readout's figures where the readout stands and nowhere over the player. Empty when all of
  // that holds; otherwise what stood.
  std::string SliderProblems() {
    FrmFileOpen& w = f();
    const QWidget* track = w.Line1;
    const QWidget* thumb = w.ImageBlob;
    const QWidget* readout = w.Picture4;
    const QWidget* player = w.Med_Preview;
    std::string p;
    for (const auto& [name, c] : {std::pair{"the track", track}, {"the thumb", thumb}, {"the readout", readout}})
      if (!c->isVisible()) p += std::string(name) + " hidden; ";
    if (!p.empty()) return p;
    const auto box = [&](const QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
    const QRect t = box(track), b = box(thumb), r = box(readout), v = box(player), in = w.rect();
    for (const auto& [name, c] : {std::pair{"the track", t}, {"the thumb", b}, {"the readout", r}}) {
      if (!in.contains(c)) p += std::string(name) + " at " + Text(c) + " outside the window " + Text(in) + "; ";
      if (c.intersects(v)) p += std::string(name) + " at " + Text(c) + " over the player at " + Text(v) + "; ";
    }
    if (std::abs(b.center().y() - t.top()) > 1) p += "the thumb's middle off the track's line; ";
    if (b.center().x() < t.left() - b.width() || b.center().x() > t.right() + b.width())
      p += "the thumb beyond the track's ends; ";
    if (std::abs(r.top() - (b.bottom() + 1)) > 1) p += "the readout not under the thumb; ";
    if (std::abs(r.center().x() - b.left()) > 2) p += "the readout not centred on the thumb; ";
    if (!p.empty()) return p + "the track " + Text(t) + ", the thumb " + Text(b) + ", the readout " + Text(r);

    // The screen, read at the same moment as the places.
    const QImage shot = Shot(QRect(Where(w).inner, w.size()));
    int trackPixels = 0, trackDrawn = 0;
    for (int x = t.left() + 2; x <= t.right() - 2; ++x) {
      if (x >= b.left() - 2 && x <= b.right() + 2) continue;  // the thumb stands there
      ++trackPixels;
      trackDrawn += Near(shot.pixel(x, t.top()), w.Line1->Colour());
    }
    if (trackDrawn * 10 < trackPixels * 9)
      p += "the screen shows the track on " + std::to_string(trackDrawn) + " of " + std::to_string(trackPixels) +
           " points of its line; ";
    int thumbRed = 0, figures = 0, figuresOverPlayer = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb c = shot.pixel(x, y);
        const QPoint at(x, y);
        if (b.contains(at)) thumbRed += test::Red(c);
        if (!ReadoutInk(c)) continue;
        figures += r.contains(at);
        figuresOverPlayer += v.contains(at);
      }
    if (thumbRed * 2 > b.width() * b.height()) p += "the picture over the thumb; ";
    if (figures == 0) p += "no figure of the readout on the screen where it stands; ";
    if (figuresOverPlayer > 0) p += std::to_string(figuresOverPlayer) + " pixels of readout figures over the player; ";
    return p;
  }
  void ExpectTheSliderTogether(const std::string& view) {
    std::string last;
    EXPECT_TRUE(test::waitFor([&] { return (last = SliderProblems()).empty(); }, kWaitMs)) << view << ": " << last;
    Keep(view);
  }

  // Full screen as the X server and the screen show it: the window's own area is the whole
  // screen, the window manager holds it full screen, and the screen's lowest row shows the picture
  // (the clip's red, or the black beside it), not the task bar. Empty when so.
  std::string FullScreenProblems() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    std::string p;
    const QRect area = AreaOf(xcb_window_t(f().winId()));
    if (area != screen) p += "the window's area " + Text(area) + " is not the screen " + Text(screen) + "; ";
    if (!HasState(f(), "FULLSCREEN")) p += "the window manager does not hold the window full screen; ";
    const QImage row = Shot(QRect(screen.left(), screen.bottom(), screen.width(), 1));
    int other = 0;
    for (int x = 0; x < row.width(); ++x) other += !test::Red(row.pixel(x, 0)) && !test::Black(row.pixel(x, 0));
    if (other > 0) p += "the screen's lowest row shows " + std::to_string(other) + " pixels that are not the picture; ";
    return p;
  }

  std::unique_ptr<WindowManager> manager_;
  std::unique_ptr<TaskBar> taskBar_;
  std::unique_ptr<test::Held<FrmFileOpen>> main_;
  std::vector<long> viewers_;
  test::TempDir dir_;
  fs::path prog_;
  dialogs::ScopedSimulation dlg_;
};

// Mini mode, the slider switched on from its strip, full screen and back: in each view the slider's
// track, thumb and readout stand together where mini mode lays them, under the toolbar and clear of
// the picture; full screen covers the whole screen and its task bar; back from it the window is
// the sizable mini window again, with its title, at the size full screen leaves it.
TEST_P(FullScreen, TheSliderStandsTogetherOffThePictureInMiniModeFullScreenAndBack) {
  Start({Entry(test::mediaDir(), test::kRedClip)});
  if (HasFatalFailure()) return;
  EnterMiniMode();
  if (HasFatalFailure()) return;
  EXPECT_EQ(f().windowTitle().toStdString(), shell::MiniCaption);
  Click(&FrmFileOpen::Lbl_SliderMiniMode);
  ASSERT_TRUE(test::waitFor([&] { return f().Checked(menus::mnu_ShowSlider); }, kWaitMs)) << "the slider stayed off";
  ExpectTheSliderTogether("mini-mode");

  SwitchFullScreen(2);
  if (HasFatalFailure()) return;
  std::string last;
  EXPECT_TRUE(test::waitFor([&] { return (last = FullScreenProblems()).empty(); }, kWaitMs)) << last;
  ExpectTheSliderTogether("full-screen");

  SwitchFullScreen(0);
  if (HasFatalFailure()) return;
  // The sizable mini window, titled as mini mode titles it, at the normal window's size.
  const QSize normalSize(TwipsToPixelsX(shell::NormalWidth), TwipsToPixelsY(shell::NormalHeight));
  EXPECT_TRUE(test::waitFor([&] { return Where(f()).framed() && AreaOf(xcb_window_t(f().winId())).size() == normalSize; },
                            kWaitMs))
      << "the window's area " << Text(AreaOf(xcb_window_t(f().winId()))) << ", framed " << Where(f()).framed();
  EXPECT_EQ(f().windowTitle().toStdString(), shell::MiniCaption);
  EXPECT_FALSE(HasState(f(), "FULLSCREEN"));
  ExpectTheSliderTogether("back-from-full-screen");
}

// The remote control, shown over the mini window with a double click on the toolbar, is covered by
// the full-screen window: the window manager stacks the full-screen window above it, and the screen
// shows none of the remote's face where it stands. It stays under the picture until the user asks
// for it on the full-screen toolbar: a double click hides it (it is shown), the next shows it over
// the picture, with the keyboard.
TEST_P(FullScreen, TheRemoteShownBeforeFullScreenStaysUnderItUntilTheToolbarBringsItOver) {
  Start({Entry(test::mediaDir(), test::kRedClip)});
  if (HasFatalFailure()) return;
  EnterMiniMode();
  if (HasFatalFailure()) return;
  ASSERT_FALSE(f().Checked(menus::mnu_ShowSlider));
  // The clip stands paused: played to its end and previewed again, mini mode would lay the player
  // out anew and hide the remote, as it does on every fit of the player.
  Click(&FrmFileOpen::Lbl_PauseGraphic);
  ASSERT_TRUE(test::waitFor([&] { return f().Med_Preview->engine()->paused(); }, kWaitMs)) << "Pause did not pause";
  const std::optional<QPoint> strip = test::FreePlaceOn(f(), *f().Img_Toolbar);
  ASSERT_TRUE(strip) << "the toolbar strip has no free place";
  DoubleClickAt(Where(f()).inner + *strip);
  ASSERT_TRUE(test::waitFor([&] { return RemoteWindowMade() && RemoteWindow().isVisible() && Mapped(RemoteWindow()); },
                            kWaitMs))
      << "the double click showed no remote control";
  test::Held<FrmControl> remote(&RemoteWindow(), "the remote control");

  SwitchFullScreen(2);
  if (HasFatalFailure()) return;
  // The share of the remote's face whose pixels the screen shows where the remote stands.
  const auto faceShown = [&] {
    const QImage own = remote->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRegion face = remote->mask().isEmpty() ? QRegion(remote->rect()) : remote->mask();
    const QImage shown = Shot(QRect(Where(*remote).inner, remote->size()));
    int counted = 0, same = 0;
    for (int y = 0; y < own.height(); y += 3)
      for (int x = 0; x < own.width(); x += 3) {
        const QRgb c = own.pixel(x, y);
        if (!face.contains(QPoint(x, y)) || test::Red(c) || test::Black(c)) continue;
        ++counted;
        same += shown.pixel(x, y) == c;
      }
    return counted ? double(same) / counted : 1.0;
  };
  // The screen shows none of the remote's face: the remote stands under the full-screen window (or,
  // where a fit of the player on the way hid it, is not shown at all).
  double shownShare = 1;
  EXPECT_TRUE(test::waitFor(
      [&] {
        shownShare = faceShown();
        const bool under = remote->isVisible() && StackingPlace(f()) > StackingPlace(*remote) && StackingPlace(*remote) >= 0;
        return (under || (!remote->isVisible() && StackingPlace(*remote) < 0)) && shownShare < 0.1;
      },
      kWaitMs))
      << "stacking: the full-screen window at " << StackingPlace(f()) << ", the remote at " << StackingPlace(*remote)
      << "; the screen shows " << int(shownShare * 100) << "% of the remote's face";
  Keep("remote-under-full-screen");

  const std::optional<QPoint> bar = test::FreePlaceOn(f(), *f().Img_Toolbar);
  ASSERT_TRUE(bar) << "the full-screen toolbar has no free place";
  if (remote->isVisible()) {
    // Shown under the picture: the first double click hides it.
    DoubleClickAt(Where(f()).inner + *bar);
    ASSERT_TRUE(test::waitFor([&] { return !remote->isVisible() && StackingPlace(*remote) < 0; }, kWaitMs))
        << "the double click did not hide the remote under the picture";
  }
  DoubleClickAt(Where(f()).inner + *bar);
  EXPECT_TRUE(test::waitFor(
      [&] {
        shownShare = faceShown();
        return remote->isVisible() && StackingPlace(*remote) > StackingPlace(f()) && shownShare > 0.9 &&
               ActiveWindow() == xcb_window_t(remote->winId());
      },
      kWaitMs))
      << "stacking: the full-screen window at " << StackingPlace(f()) << ", the remote at " << StackingPlace(*remote)
      << "; the screen shows " << int(shownShare * 100) << "% of the remote's face; the active window "
      << ActiveWindow() << " (the remote " << remote->winId() << ")";
  Keep("remote-over-full-screen");
}

// From a clip with the slider and its readout on the screen to an entry of the outside viewer: the
// player gives up the clip, and the readout, which would show that clip's time, goes with the
// slider; the screen shows none of its figures where it stood.
TEST_P(FullScreen, TheReadoutGoesWhenAViewerEntryFollowsAClip) {
  // The viewer, where the program looks for it first.
  const fs::path viewer = fs::path(qEnvironmentVariable("VYRO_DATA_DIR").toStdString()).parent_path() / "VyroMovieViewer";
  ASSERT_TRUE(fs::exists(viewer)) << viewer;
  fs::create_symlink(viewer, prog_ / "VyroMovieViewer");
  const fs::path media = dir_.path() / "media";
  fs::create_directories(media);
  fs::copy_file(test::mediaFile("clip.mp4"), media / "movie.mov");
  Movie movie = Entry(media, "movie.mov");
  movie.IsTrueQT4(true);
  Start({Entry(test::mediaDir(), test::kRedClip), std::move(movie)});
  if (HasFatalFailure()) return;
  if (f().Checked(menus::mnu_AllDetOff)) Click(&FrmFileOpen::Lbl_MinDets);
  ASSERT_TRUE(test::waitFor([&] { return !f().Checked(menus::mnu_AllDetOff); }, kWaitMs));
  // The slider is refused while the position text shows no length: the status refresh writes it.
  ASSERT_TRUE(test::waitFor([&] { return !f().Lbl_Pos->text().endsWith(" 0.00"); }, kWaitMs));
  if (!f().Checked(menus::mnu_ShowSlider)) f().mnu_ShowSliderDummy();
  // Where the readout stands on the screen, and how many pixels of its figures the screen shows there.
  const auto stood = [&] { return QRect(Where(f()).inner + f().Picture4->mapTo(&f(), QPoint(0, 0)), f().Picture4->size()); };
  const auto figures = [&] {
    const QImage shot = Shot(stood());
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) n += ReadoutInk(shot.pixel(x, y));
    return n;
  };
  ASSERT_TRUE(test::waitFor([&] { return f().Picture4->isVisible() && figures() > 0; }, kWaitMs))
      << "the clip's readout never showed";

  // The viewer entry's row of the playlist, clicked.
  QListWidget* list = f().filList;
  ASSERT_TRUE(test::waitFor([&] { return InPlace(*list->viewport()) && list->count() == 2; }, kWaitMs));
  ClickAt(ScreenPoint(*list->viewport(), list->visualItemRect(list->item(1)).center()));
  ASSERT_TRUE(test::waitFor([&] { return f().PreviewedEntry == 2 && f().Med_Preview->ClipSource().isEmpty(); }, kWaitMs))
      << "the viewer entry was not previewed";
  EXPECT_TRUE(test::waitFor([&] { return !f().Picture4->isVisible() && figures() == 0; }, kWaitMs))
      << "the readout is " << (f().Picture4->isVisible() ? "shown" : "hidden") << "; the screen shows " << figures()
      << " pixels of its figures at " << Text(stood());
  Keep("viewer-entry");
  // The viewer this start opened ends with the test.
  std::optional<desktop::WindowId> id;
  if (test::waitFor([&] { return (id = desktop::FindWindow("movie.mov - VyroPlayer Vyro")).has_value(); }, kWaitMs))
    for (const desktop::WindowInfo& w : desktop::TopLevelWindows())
      if (w.id == *id && w.pid > 0) viewers_.push_back(w.pid);
}

INSTANTIATE_TEST_SUITE_P(UnderEachWindowManager, FullScreen, ::testing::Values(ManagerKind::Openbox, ManagerKind::IceWM),
                         [](const ::testing::TestParamInfo<ManagerKind>& info) { return std::string(NameOf(info.param)); });

}  // namespace
}  // namespace vyro
