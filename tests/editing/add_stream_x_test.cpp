// File > Add Internet Movie on a real X display (run under Xvfb) and libmpv, with the address of an
// MP4 film (its index behind its pictures, as ffmpeg writes it) on a web server of this machine
// that serves no byte ranges, and on one that does: the main window plays it (in the RealMedia
// control, where the import puts an address of that kind), 3 s of 640 x 360, its picture on the
// screen, and plays on after Pause and Play.
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/mixer/mixer.h"
#include "platform/process/process.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/loopback_http_server.h"
#include "support/main_window_fixture.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QAction>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace vyro {
namespace {


constexpr int kWaitMs = 20000;

// The program on libmpv (no sound output); dialogs, outside programs and the mixer simulated.
class AddStreamOnX : public test::ProgramFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    ProgramFixture::SetUp();
    media::mpvSettings().audioOutput = QStringLiteral("null");
  }
};

TEST_P(AddStreamOnX, AnInternetMovieFromAPlainWebServerPlaysAsTheImportMeasuredIt) {
  test::LoopbackHttpServer server;
  server.route("/film.mp4", {.body = test::readFile(test::mediaFile("film.mp4")),
                             .contentType = "video/mp4",
                             .ranges = GetParam()});
  gSettings.NoofUses(40);
  ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()));
  FrmFileOpen& f = MainForm();
  ASSERT_TRUE(SubMain::FinishStart(kWaitMs));

  const std::string url = server.url("/film.mp4");
  dlg_->queueInput(url);
  f.Action(menus::mnu_Stream)->trigger();
  ASSERT_EQ(gMovies.Count(), 1);
  const Movie& m = gMovies.Item(1);
  EXPECT_EQ(m.MovieName(), url);
  // An address of a kind the import does not list plays in the RealMedia control.
  ASSERT_TRUE(m.IsTrueRM());

  realplayer::RealPlayer* p = f.RealAudio1;
  auto lit = [&] {
    QCoreApplication::processEvents();
    const QRect area(p->mapToGlobal(QPoint(0, 0)), p->size());
    const QImage img = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    int on = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 4)
      for (int x = area.left(); x <= area.right(); x += 4, ++all) on += qGray(img.pixel(x, y)) > 24;
    return all ? double(on) / all : 0.0;
  };
  // It plays: the position runs, the length and the picture are the film's, the picture is on the
  // screen, and the position text follows.
  ASSERT_TRUE(test::waitFor([&] { return p->RmPosition() > 300; }, kWaitMs))
      << "position " << p->RmPosition() << " error " << p->errorText().toStdString();
  EXPECT_NEAR(p->RmLength(), 3000, 100);
  EXPECT_EQ(p->RmNaturalWidth(), 640);
  EXPECT_EQ(p->RmNaturalHeight(), 360);
  EXPECT_TRUE(test::waitFor([&] { return p->isVisible() && lit() > 0.5; }, kWaitMs)) << lit();
  EXPECT_TRUE(test::waitFor([&] { return f.Lbl_Pos->text().endsWith(" of 3.00") && !f.Lbl_Pos->text().startsWith("0.00"); },
                            kWaitMs))
      << f.Lbl_Pos->text().toStdString();
  const QImage shot = f.screen()->grabWindow(0, f.x(), f.y(), f.width(), f.height()).toImage();
  EXPECT_TRUE(shot.save(GetParam() ? "stream-ranges.png" : "stream-no-ranges.png"));
  // Pause, then Play: it plays on (or from its start again, once it has ended).
  f.Image8_Click();
  const int32_t paused = p->RmPosition();
  f.Img_Play_Click();
  EXPECT_TRUE(test::waitFor([&] { return std::abs(p->RmPosition() - paused) > 200; }, kWaitMs));
  EXPECT_TRUE(server.asked("/film.mp4"));
}

INSTANTIATE_TEST_SUITE_P(Servers, AddStreamOnX, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ServesRanges" : "ServesNoRanges"; });

}  // namespace
}  // namespace vyro
