// The remote control on a real X display (run under Xvfb) beside the program's main window, with a
// clip playing on the real players: shaped by its picture, the note sprites flying beside it, and
// its Pause and Step hot spots steering the preview. The screenshots go into the build tree.
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mixer/mixer.h"
#include "remote/effects.h"
#include "remote/frm_control.h"
#include "remote/remote_state.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/mouse.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/still_screen.h"
#include "transport/transport_state.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using test::Click;

QImage Screen() {
  QCoreApplication::processEvents();
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(RemoteScreenshot, ShapedRemoteWithSpritesSteersThePreview) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  ASSERT_TRUE(fs::exists(prog / "RCV.bmp"));
  dialogs::ScopedSimulation dlg;
  // The sound level comes from a scripted meter: Xvfb machines have no sound card.
  mixer::ScopedSimulation mix;
  mix->addControl(mixer::kDstSpeakers, mixer::kPeakMeter, 0, 32768);
  mix->levels = {25000};
  const fs::path media = test::mediaDir();
  for (const char* name : {"clip.mpg", "tone.mp3"}) {
    Movie m;
    m.Path(media.string() + "/");
    m.MovieName(name);
    gMovies.Add(std::move(m));
  }
  gSettings.NoofUses(40);
  // "Loop Movie Previews": the preview plays its two-second clip again and again. Without it the
  // end of the clip moves the preview on to the next entry, the sound-only tone, which a slow build
  // can reach before the clicks below: the frame seek and step then have no frames to count.
  gSettings.LoopPreviews(true);
  ASSERT_TRUE(test::StartOnSavedCollection(prog, dir.path()));
  // The rest of the start previews the first entry: it is let finish before the test plays it,
  // pauses and steps it (under X it also waits for the display's OpenGL driver to load).
  ASSERT_TRUE(SubMain::FinishStart(20000));
  FrmFileOpen& f = MainForm();
  f.Move(4000, 2000);
  media::MediaPlayer* p = f.Med_Preview;
  ASSERT_TRUE(test::waitFor([&] { return !p->FileName().isEmpty(); }, 10000));
  p->StartPlayback();
  ASSERT_TRUE(test::waitFor([&] { return p->PlayPositionSeconds() > 0.3; }, 10000));

  FrmControl& r = RemoteWindow();
  r.Show();
  r.Left = 300;
  r.Top = 300;
  ASSERT_TRUE(test::waitFor([&] { return r.windowHandle() && r.windowHandle()->isExposed(); }, 10000));
  // The shape: exactly the picture's pixels that are not black.
  QRegion opaque;
  for (int y = 0; y < r.picBackground.height(); ++y)
    for (int x = 0; x < r.picBackground.width(); ++x)
      if ((r.picBackground.pixel(x, y) & 0xFFFFFF) != 0) opaque += QRect(x, y, 1, 1);
  EXPECT_EQ(r.mask(), opaque);

  // The sprites beside the remote, as the main window starts them after a preview.
  EffectsWindow().Timer2.setInterval(40);
  RemoteAnimation().Start(false);
  ASSERT_TRUE(RemoteAnimation().Visible());
  const int before = EffectsWindow().framesDrawn;
  ASSERT_TRUE(test::waitFor([&] { return EffectsWindow().framesDrawn > before + 10; }, 30000));
  EXPECT_EQ(EffectsWindow().count, 110);

  ASSERT_TRUE(test::waitFor([&] { return EffectsWindow().windowHandle() && EffectsWindow().windowHandle()->isExposed(); }, 10000));
  test::waitForStillScreen();
  const QImage shot = Screen();
  EXPECT_TRUE(shot.save("remote-screen.png"));
  const QRect face = r.frameGeometry();
  const QImage remoteShot = shot.copy(face.adjusted(0, 0, 120, 80));
  EXPECT_TRUE(remoteShot.save("remote-shaped.png"));
  // On screen the remote's cut-away corner over the main window shows the main window (the
  // picture is black there), and its face shows the picture.
  const QPoint corner(face.right() - 1, face.bottom() - 1);
  ASSERT_TRUE(f.frameGeometry().contains(corner));
  EXPECT_EQ(r.picBackground.pixel(face.width() - 2, face.height() - 2) & 0xFFFFFF, 0u);
  EXPECT_NE(shot.pixel(corner) & 0xFFFFFF, 0u);
  EXPECT_EQ(shot.pixel(face.left() + 60, face.top() + 30) & 0xFFFFFF, r.picBackground.pixel(60, 30) & 0xFFFFFF);

  // Pause and Step hot spots reach the preview player.
  Click(r.HotSpot("Lbl_Pause"));
  ASSERT_TRUE(test::waitFor([&] { return !gPreviewPlaying; }, 5000));
  // The engine carries the pause out on its own time: the position then holds still.
  double paused = -1;
  const bool still = test::waitFor([&] {
    const double a = p->PlayPositionSeconds();
    test::waitFor([] { return false; }, 250);
    paused = p->PlayPositionSeconds();
    return a == paused;
  }, 20000);
  EXPECT_TRUE(still) << "the preview went on playing after Pause";
  ASSERT_TRUE(p->FileName().endsWith("clip.mpg")) << "the preview moved on to " << p->FileName().toStdString();
  p->setPositionUnit(1);
  // A slow build can have played to the last frame before the pause: step from a frame inside.
  p->setPlayPosition(10);
  p->waitUntilSettled(5000);
  const double frame = p->PlayPosition();
  Click(r.HotSpot("Lbl_1X"));
  EXPECT_TRUE(test::waitFor([&] { return p->PlayPosition() == frame + 1; }, 5000))
      << "at frame " << p->PlayPosition() << " after a step from " << frame;
  p->waitUntilSettled(5000);
  std::printf("paused at %.3f s (frame %.0f), stepped to frame %.0f\n", paused, frame, p->PlayPosition());

  ResetRemoteWindows();
  UnloadMainForm();
}

}  // namespace
}  // namespace vyro
