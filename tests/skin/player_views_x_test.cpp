// The picture in every view that lays a player out, judged by the screen's pixels: the program on
// the real players under a real window manager (openbox on Xvfb), each view reached with the
// pointer through the X server. The clip is one red colour from edge to edge, so wherever the
// player stands on the screen only its red picture, or the black the player leaves around it,
// belongs there; any other pixel is something drawn over the picture. Views: the normal window's
// normal and minimal details, mini mode, full screen, the mini window after full screen, the
// normal window again, and a show. Along the way mini mode's title and size, into full screen and
// back. Then mini mode's Pause after the clip was played again from its end. CTest runs the program
// on a 1280x800 and on a 1024x768 screen.
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "shell/frm_file_open.h"
#include "shell/layout_rules.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "show/frm_cover.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/red_clip.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using namespace test::x11;

using test::Black;
using test::kRedClip;
using test::Red;

constexpr int kWaitMs = 30000;
constexpr int kClipWidth = test::kRedClipWidth, kClipHeight = test::kRedClipHeight;

// What the screen shows where a player stands.
struct PlayerArea {
  int pixels = 0;
  int foreign = 0;        // neither the clip's red nor black
  int fitted = 0;         // pixels of the picture's place: the clip fitted into the player, centred
  int fittedNotRed = 0;   // of those, the ones that do not show the clip
  QRect onScreen;

  bool Clean() const {
    return pixels > 0 && fitted > 0 && foreign * 100 <= pixels && fittedNotRed * 100 <= fitted;
  }
  std::string Text() const {
    std::ostringstream s;
    s << "player at " << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x" << onScreen.height()
      << " on the screen: " << foreign << " of " << pixels << " pixels neither the clip's red nor black, "
      << fittedNotRed << " of the " << fitted << " pixels of the picture's place not red";
    return s.str();
  }
};

// The player `player` of the window `window` as the screen shows it. The picture's place is the
// clip fitted into the player's whole box and centred there, less 4 pixels at each edge; only the
// part on the screen counts.
PlayerArea Judge(const QWidget& window, const QWidget& player) {
  QCoreApplication::processEvents();
  PlayerArea a;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect box(Where(window).inner + player.mapTo(&window, QPoint(0, 0)), player.size());
  a.onScreen = box & screen;
  if (a.onScreen.isEmpty()) return a;
  const QImage shown = QGuiApplication::primaryScreen()
                           ->grabWindow(0, a.onScreen.x(), a.onScreen.y(), a.onScreen.width(), a.onScreen.height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  const QSize fit = QSize(kClipWidth, kClipHeight).scaled(box.size(), Qt::KeepAspectRatio);
  const QRect place =
      QRect(box.topLeft() + QPoint((box.width() - fit.width()) / 2, (box.height() - fit.height()) / 2), fit)
          .adjusted(4, 4, -4, -4);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb c = shown.pixel(x, y);
      ++a.pixels;
      a.foreign += !Red(c) && !Black(c);
      if (place.contains(a.onScreen.topLeft() + QPoint(x, y))) {
        ++a.fitted;
        a.fittedNotRed += !Red(c);
      }
    }
  return a;
}

class PlayerViews : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    if (!SharedWindowManager()) GTEST_SKIP() << "openbox (Debian package openbox) is needed: it frames the windows";
    prog_ = test::UseProgramFolders(dir_.path());
    menus::SetUnknownNameHandler(
        [](std::string_view name) { ADD_FAILURE() << "no menu entry named '" << name << "'"; });
    media::mpvSettings().audioOutput = QStringLiteral("null");
  }
  void TearDown() override {
    if (MainFormLoaded()) test::EndProgramRun();
    menus::SetUnknownNameHandler({});
    gMovies.Clear();
  }

  FrmFileOpen& f() { return MainForm(); }
  // The red clip alone in a saved collection that has been run often enough to show no start-up
  // clip, with the settings the test gave before; the program started on it, its window settled
  // and the preview's length known.
  void StartOnTheRedClip() {
    Movie m;
    m.Path(test::mediaDir().string() + "/");
    m.MovieName(kRedClip);
    gMovies.Add(std::move(m));
    gSettings.NoofUses(40);
    ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()) || test::waitFor([&] { return Settled(); }, 60000));
    ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
    ASSERT_TRUE(test::waitFor([&] { return Settled() && f().Med_Preview->DurationKnown(); }, kWaitMs));
  }
  bool Settled() { return f().isVisible() && f().windowHandle() && f().windowHandle()->isExposed() && Mapped(f()); }
  // A click on a hot spot of the window, where the X server shows it, once the window stands settled.
  void ClickHotSpot(Label* FrmFileOpen::*spot) {
    ASSERT_TRUE(test::waitFor([&] { return Settled() && (f().*spot)->isVisible(); }, kWaitMs))
        << (f().*spot)->objectName().toStdString();
    const Label* s = f().*spot;
    ClickAt(Where(f()).inner + s->mapTo(&f(), s->rect().center()));
  }
  // Waits until the screen shows only the clip where the player that `player` finds stands (looked
  // up afresh at every look, with its window); the screen is kept as `name`-WxH.png either way.
  using Find = std::function<std::pair<const QWidget*, const QWidget*>()>;
  void ExpectThePictureAlone(const Find& player, const std::string& name) {
    const auto judge = [&] {
      const auto [window, p] = player();
      return window && p ? Judge(*window, *p) : PlayerArea{};
    };
    const bool clean = test::waitFor([&] { return judge().Clean(); }, kWaitMs);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QGuiApplication::primaryScreen()
        ->grabWindow(0)
        .save(QString::fromStdString(name + "-" + std::to_string(screen.width()) + "x" +
                                     std::to_string(screen.height()) + ".png"));
    EXPECT_TRUE(clean) << name << ": " << judge().Text();
  }
  void ExpectThePictureAlone(const std::string& name) {
    ExpectThePictureAlone([this] { return std::pair<const QWidget*, const QWidget*>(&f(), f().Med_Preview); }, name);
  }

  test::TempDir dir_;
  fs::path prog_;
  dialogs::ScopedSimulation dlg_;
};

TEST_F(PlayerViews, EveryViewShowsThePictureWithNothingOfTheWindowOverIt) {
  gSettings.LoopPreviews(true);
  StartOnTheRedClip();
  if (HasFatalFailure()) return;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QSize normalSize(TwipsToPixelsX(shell::NormalWidth), TwipsToPixelsY(shell::NormalHeight));

  // The normal window, normal details and then minimal details.
  if (f().Checked(menus::mnu_AllDetOff)) {
    ClickHotSpot(&FrmFileOpen::Lbl_MinDets);
    ASSERT_TRUE(test::waitFor([&] { return !f().Checked(menus::mnu_AllDetOff); }, kWaitMs));
  }
  ExpectThePictureAlone("normal-details");
  ClickHotSpot(&FrmFileOpen::Lbl_MinDets);
  ASSERT_TRUE(test::waitFor([&] { return f().Checked(menus::mnu_AllDetOff); }, kWaitMs));
  ExpectThePictureAlone("minimal-details");

  // Mini mode: the window titled "Vyro Controller", sized for the clip under the toolbar strip.
  ClickHotSpot(&FrmFileOpen::Lbl_MiniMode);
  ASSERT_TRUE(test::waitFor([&] { return gMiniMode && f().WindowState() == 0 && Settled(); }, kWaitMs));
  EXPECT_EQ(f().windowTitle().toStdString(), "Vyro Controller");
  // The clip's size, with the strip (420 twips) and 600 twips more below.
  EXPECT_EQ(f().size(), QSize(kClipWidth, kClipHeight + TwipsToPixelsY(420 + 600)));
  ExpectThePictureAlone("mini-mode");
  // The strip's Pause and Play take their clicks, Pause also after a Play (mini mode draws no play
  // and pause sprites, which mark the preview as playing or not in the normal window).
  ASSERT_FALSE(f().Med_Preview->engine()->paused());
  for (const char* round : {"first", "after a Play"}) {
    SCOPED_TRACE(round);
    ClickHotSpot(&FrmFileOpen::Lbl_PauseGraphic);
    EXPECT_TRUE(test::waitFor([&] { return f().Med_Preview->engine()->paused(); }, kWaitMs)) << "Pause did not pause";
    ClickHotSpot(&FrmFileOpen::Lbl_PlayGraphic);
    EXPECT_TRUE(test::waitFor([&] { return !f().Med_Preview->engine()->paused(); }, kWaitMs)) << "Play did not play";
  }

  // Full screen from mini mode: the window over the whole screen, the picture under the strip.
  ClickHotSpot(&FrmFileOpen::Lbl_MinMax);
  ASSERT_TRUE(test::waitFor([&] { return f().WindowState() == 2 && Settled(); }, kWaitMs));
  EXPECT_TRUE(test::waitFor([&] { return Where(f()).inner == screen.topLeft() && !Where(f()).framed(); }, kWaitMs));
  ExpectThePictureAlone("full-screen");

  // Out of full screen: the mini window at the normal window's size, centred, with mini mode's title.
  ClickHotSpot(&FrmFileOpen::Lbl_MinMax);
  ASSERT_TRUE(test::waitFor([&] { return gMiniMode && f().WindowState() == 0 && Settled(); }, kWaitMs));
  EXPECT_EQ(f().size(), normalSize);
  EXPECT_EQ(f().windowTitle().toStdString(), "Vyro Controller");
  const QPoint centred = screen.center() + QPoint(1, 1) - QPoint(normalSize.width(), normalSize.height()) / 2;
  EXPECT_TRUE(test::waitFor([&] { return (Where(f()).outer() - centred).manhattanLength() <= 1; }, kWaitMs))
      << "the window's corner at " << Where(f()).outer().x() << "," << Where(f()).outer().y();
  ExpectThePictureAlone("mini-after-full-screen");

  // The normal window again (it comes back in minimal details).
  ClickHotSpot(&FrmFileOpen::Lbl_MiniMode);
  ASSERT_TRUE(test::waitFor([&] { return !gMiniMode && Settled() && f().size() == normalSize; }, kWaitMs));
  ExpectThePictureAlone("normal-again");

  // A show, from the Play Collection button: the show window's player over the whole screen.
  ClickHotSpot(&FrmFileOpen::Label22);
  const auto showPlayer = [] {
    const show::frmCover* c = show::LoadedShowWindow();
    const bool playing = c && c->Visible() && Mapped(*c) && !c->Med_Saver->FileName().isEmpty();
    return playing ? std::pair<const QWidget*, const QWidget*>(c, c->Med_Saver)
                   : std::pair<const QWidget*, const QWidget*>(nullptr, nullptr);
  };
  ASSERT_TRUE(test::waitFor([&] { return showPlayer().first != nullptr; }, kWaitMs)) << "no show on the screen";
  ExpectThePictureAlone(showPlayer, "show");
}

// Mini mode's Pause pauses at the first click whatever way the clip came to play. Here the clip
// has played to its end (previews do not loop) and Play in the normal window plays it again. Then
// mini mode, which leaves the clip playing, and its Pause: the player stands paused before the
// clip's end; its Play plays again.
TEST_F(PlayerViews, MiniModesPauseStopsAClipPlayedAgainAfterItsEnd) {
  gSettings.LoopPreviews(false);
  gSettings.LoopCol(false);
  StartOnTheRedClip();
  if (HasFatalFailure()) return;
  const auto paused = [&] { return f().Med_Preview->engine()->paused(); };

  // The clip (8 s) plays to its end and stands there, the end noted for the command timer.
  ASSERT_TRUE(test::waitFor([&] { return f().PendingCommand == "KILL"; }, 60000)) << "the clip did not end";
  ASSERT_TRUE(paused());
  ClickHotSpot(&FrmFileOpen::Lbl_PlayGraphic);
  ASSERT_TRUE(test::waitFor([&] { return !paused(); }, kWaitMs)) << "Play did not play the clip again";

  ClickHotSpot(&FrmFileOpen::Lbl_MiniMode);
  ASSERT_TRUE(test::waitFor([&] { return gMiniMode && f().WindowState() == 0 && Settled(); }, kWaitMs));
  ASSERT_FALSE(paused()) << "mini mode stopped the clip";
  // Paused, the clip stands where it was; one that plays on stops only at its end.
  int ends = 0;
  QObject counting;  // the count is connected while this test runs
  QObject::connect(f().Med_Preview, &media::MediaPlayer::ClipEnded, &counting, [&] { ++ends; });
  ClickHotSpot(&FrmFileOpen::Lbl_PauseGraphic);
  ASSERT_TRUE(test::waitFor([&] { return paused() || ends > 0; }, kWaitMs));
  EXPECT_TRUE(paused() && ends == 0) << "the first Pause did not pause: the clip played on to its end";
  ClickHotSpot(&FrmFileOpen::Lbl_PlayGraphic);
  EXPECT_TRUE(test::waitFor([&] { return !paused(); }, kWaitMs)) << "Play did not play";
}

}  // namespace
}  // namespace vyro
