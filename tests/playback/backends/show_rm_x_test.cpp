// The show's RealMedia window on a real X server without a window manager (Xvfb): it covers the
// whole screen, black around the picture.
#include "playback/show_rm.h"

#include "base/folders.h"
#include "platform/mediaplayer/simulation.h"
#include "platform/realplayer/realplayer.h"
#include "shell/program_state.h"
#include "store/collection.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include "support/held_widget.h"
#include "support/wait_for.h"

namespace vyro {
namespace {

TEST(ShowRMOnX, TheWindowCoversTheWholeScreenInBlack) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_SKIP() << (qEnvironmentVariableIsSet("VYRO_NO_XVFB")
                         ? "xvfb-run is not installed (Debian package xvfb): no X server to run on"
                         : "needs an X display: run under xvfb-run with QT_QPA_PLATFORM=xcb");
  ResetProgramState();
  media::sim::World world;
  media::sim::Clip c;
  c.duration = 10;
  world.addClip("/media/show.rm", c);
  gMovies.Clear();
  Movie m;
  m.Path("/media/");
  m.MovieName("show.rm");
  m.IsTrueRM(true);
  m.Playsize(3000);
  gMovies.Add(std::move(m));

  ShowRMWindow().ShowRMFile(1);
  // The show unloads this window when it moves on: held, so the waits below cannot outlive it.
  const test::Held<FrmShowRM> w(&ShowRMWindow(), "the RealMedia window");
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect all = screen->geometry();
  ASSERT_TRUE(test::waitFor([&] { return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); }, 10000));
  ASSERT_TRUE(test::waitFor([&] { return w->frameGeometry() == all; }, 10000)) << w->frameGeometry().x() << ","
                                                                            << w->frameGeometry().y() << " "
                                                                            << w->frameGeometry().width() << "x"
                                                                            << w->frameGeometry().height();
  // What the screen shows: black in its corners, around the centred player.
  QImage shot;
  ASSERT_TRUE(test::waitFor(
      [&] {
        shot = screen->grabWindow(0).toImage();
        return shot.pixelColor(2, 2) == QColor(Qt::black) &&
               shot.pixelColor(shot.width() - 3, shot.height() - 3) == QColor(Qt::black);
      },
      10000));
  EXPECT_EQ(w->RealAudio1->geometry().center(), QRect(QPoint(0, 0), all.size()).center());
  UnloadShowRMWindow();
  gMovies.Clear();
}

}  // namespace
}  // namespace vyro
