// The position slider on a real X display (run under Xvfb): the track with both section marks, a
// memo point and the thumb, and the digital readout in each of its three inks. The picture goes
// into the build tree as transport-slider.png (three strips: thumb, In mark, Out mark).
#include "base/folders.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/still_screen.h"
#include "transport/line_control.h"
#include "transport/transport_state.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;

QImage GrabSlider(FrmFileOpen& f) {
  QCoreApplication::processEvents();
  const int x = f.x() + TwipsToPixelsX(f.Line1->X1() - 1000), y = f.y() + TwipsToPixelsY(f.Line1->Y1() - 700);
  const int w = TwipsToPixelsX(f.Line1->X2() - f.Line1->X1() + 2000), h = TwipsToPixelsY(1300);
  return f.screen()->grabWindow(0, x, y, w, h).toImage();
}

int CountColour(const QImage& img, QRgb c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xffffff) == (c & 0xffffff);
  return n;
}

TEST(TransportScreenshot, SliderWithMarksMemoPointAndTheReadoutsThreeInks) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  test::TempDir dir;
  const fs::path prog = test::UseProgramFolders(dir.path());
  dialogs::ScopedSimulation dlg;
  const fs::path media = test::mediaDir();
  Movie m;
  m.Path(media.string() + "/");
  m.MovieName("clip.mpg");
  m.LoopStart(Variant::Double(0.4));
  m.LoopEnd(Variant::Double(1.6));
  gMovies.Add(std::move(m));
  gSettings.NoofUses(40);
  ASSERT_TRUE(test::StartOnSavedCollection(prog, dir.path()));
  FrmFileOpen& f = MainForm();
  // The start's own preview of the first entry runs from the event loop once the RealPlayer probe
  // has answered; it lays the slider out again (the memo points go), so it runs here, first.
  ASSERT_TRUE(SubMain::FinishStart(10000));
  // No window manager runs here to keep the icon window minimised in the task bar: the X server
  // shows it as it is, in the middle of the screen, over the slider.
  if (IconFormLoaded()) IconForm().hide();
  f.filList->setCurrentRow(0);
  gMovies.Item(1).DurationTime(Variant("2"));
  gMovies.Item(1).DurationFrames(Variant("50"));
  f.PreviewMovie(1, true);
  f.Med_Preview->PausePlayback();
  f.Med_Preview->setPositionUnit(0);
  f.Med_Preview->setPlayPositionSeconds(1.0);
  f.Med_Preview->waitUntilSettled(5000);
  f.SetChecked(menus::mnu_ShowSlider, true);
  f.SweepDone = true;
  f.GlideDone = true;
  f.ShowSliderStuff(false);
  ASSERT_TRUE(f.Line1->isVisible());
  ASSERT_TRUE(f.Img_MarkIn->isVisible());
  ASSERT_TRUE(f.Img_MarkOut->isVisible());
  f.Timer5.stop();
  f.Timer6.stop();
  f.Lbl_Line_MouseUp(2, 0, shell::Width(f.Lbl_Line) * 0.75, 0);  // memo point 1 (also seeks)
  f.Timer5.stop();
  ASSERT_TRUE(f.Img_Mark1->isVisible());
  // A still picture: paused at 1 s, the thumb at about half the track.
  gPreviewPlaying = false;
  f.Med_Preview->PausePlayback();
  f.Med_Preview->setPlayPositionSeconds(1.0);
  f.Med_Preview->waitUntilSettled(5000);

  std::vector<QImage> strips;
  struct Ink {
    bool in, out;
    QRgb colour;
  } inks[] = {{false, false, qRgb(0, 255, 255)}, {true, false, qRgb(99, 231, 24)}, {false, true, qRgb(228, 227, 28)}};
  for (const Ink& ink : inks) {
    f.MarkInFlag = ink.in;
    f.MarkOutFlag = ink.out;
    f.Timer5_Timer();
    f.Timer5.stop();
    ASSERT_TRUE(f.Picture4->isVisible());
    test::waitForStillScreen(f.frameGeometry());
    strips.push_back(GrabSlider(f));
    EXPECT_GT(CountColour(strips.back(), ink.colour), 20);
  }
  f.MarkInFlag = f.MarkOutFlag = false;
  QImage all(strips[0].width(), strips[0].height() * 3, QImage::Format_RGB32);
  QPainter p(&all);
  for (int i = 0; i < 3; ++i) p.drawImage(0, i * strips[0].height(), strips[size_t(i)]);
  p.end();
  EXPECT_TRUE(all.save("transport-slider.png"));
  UnloadMainForm();
}

}  // namespace
}  // namespace vyro
