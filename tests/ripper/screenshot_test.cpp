// The ripper window on a real X display (run under Xvfb): with its jobs, and while a track records.
// The screenshots go into the build tree (tests/screenshots/).
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

#include "ripper/select_cd_to_wav.h"
#include "ripper_fixture.h"
#include "support/wait_for.h"

namespace vyro::ripper::test {
namespace {

namespace fs = std::filesystem;

QImage grab(QWidget& w) {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  return w.grab().toImage();
}

// The share of sampled pixels that differ from the top-left one: a drawn window has many.
double detail(const QImage& img) {
  int varied = 0, all = 0;
  const QRgb first = img.pixel(0, 0);
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3, ++all) varied += img.pixel(x, y) != first;
  return double(varied) / all;
}

TEST_F(RipperTest, TheWindowWithJobsAndWhileRecording) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
  const fs::path shots = fs::current_path() / "screenshots";
  fs::create_directories(shots);
  addDrive("/dev/sr0/", {205 * 75 + 40, 125 * 75, 61 * 75});
  gJobs.Add(job("/dev/sr0/Track01.cda", 205));
  gJobs.Add(job("/dev/sr0/Track02.cda", 125, "22050", "8", false));
  gJobs.Add(job("/dev/sr0/Track03.cda", 61));
  Rip rip;
  rip.Label2->setText(QString::fromStdString(outDir.path().string() + "/"));
  rip.RebuildJobList();
  rip.show();
  ASSERT_TRUE(vyro::test::waitFor([&] { return rip.isVisible(); }, 5000));
  rip.Form_Activate();
  const QImage jobs = grab(rip);
  ASSERT_TRUE(jobs.save(QString::fromStdString((shots / "ripper_jobs.png").string())));
  EXPECT_GT(detail(jobs), 0.05);

  rip.Cmd_StartEnc_Click();
  ASSERT_TRUE(run(rip, 120, [&] { return rip.Lbl_PctTrackComplete->text() == "40%"; }));
  const QImage recording = grab(rip);
  ASSERT_TRUE(recording.save(QString::fromStdString((shots / "ripper_recording.png").string())));
  EXPECT_NE(jobs, recording);
  rip.Command2_Click();

  SelectCDtoWAV dialog(&rip);
  dialog.show();
  dialog.Form_Activate();
  ASSERT_TRUE(dialog.grab().toImage().save(QString::fromStdString((shots / "ripper_tracks.png").string())));
}

}  // namespace
}  // namespace vyro::ripper::test
