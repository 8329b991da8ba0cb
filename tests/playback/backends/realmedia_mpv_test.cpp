// The RealMedia preview of the main window on libmpv, with the generated clip.rm (2 s, 320x240).
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/realplayer/realplayer.h"
#include "playback/show_rm.h"
#include "shell/program_state.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include "support/main_window_fixture.h"
#include "support/wait_for.h"

namespace vyro {
namespace {

// Runs the RealMedia preview and the show window against the real libmpv engine, while dialogs and
// processes stay simulated. SetUp makes clip.rm the one movie and the current row; each test then
// starts it through a window and reads the outcome from that window's player. Seeks finish
// asynchronously, so positions are read only after waitUntilSettled.
class RealMediaOnLibmpv : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    prog_ = dir_.path() / "prog";
    std::filesystem::create_directories(prog_);
    SetProgramFolder(prog_);
    // The null output lets the clip play on a machine without a sound device.
    media::mpvSettings().audioOutput = QStringLiteral("null");
    gRealPlayerAvailable = true;
    gMovies.Clear();
    Movie m;
    m.Path(test::mediaDir().string() + "/");
    m.MovieName("clip.rm");
    m.IsTrueRM(true);
    gMovies.Add(std::move(m));
    MainForm().filList->addItem("clip.rm");
    MainForm().filList->setCurrentRow(0);
  }
  // Both windows go before the collection they show is emptied. The mpv settings are global, so
  // the null output is put back to the default for later tests.
  void TearDown() override {
    UnloadShowRMWindow();
    UnloadMainForm();
    SetMainWindow(nullptr);
    gMovies.Clear();
    media::mpvSettings() = media::MpvSettings{};
  }

  test::TempDir dir_;
  std::filesystem::path prog_;
  dialogs::ScopedSimulation dlg_;
  process::ScopedSimulation proc_;
};

TEST_F(RealMediaOnLibmpv, TheClipStartsCleanlyAndTheFourStepsKeepToTheClip) {
  FrmFileOpen& w = MainForm();
  w.ShowRMFormat(1);
  realplayer::RealPlayer& p = *w.RealAudio1;
  ASSERT_EQ(p.RmSource().toStdString(), test::mediaFile("clip.rm").string()) << p.errorText().toStdString();
  EXPECT_TRUE(p.RmPausable());
  EXPECT_EQ(p.playCount(), 32000);
  EXPECT_FALSE(p.soundOff());
  const int32_t length = p.RmLength();
  // The measured length is kept because steps past the end are expected to land on it, not on a
  // round 2000.
  ASSERT_NEAR(length, 2000, 50);

  struct Case {
    const char* step;
    int32_t from, to;  // ms
  };
  // Targets are capped to the clip: Adv5 from 200 would reach 5200 and stops at length, and Rew1
  // from 600 would reach -400 and stops at 0.
  const Case cases[] = {
      {"Adv1", 200, 1200}, {"Adv5", 200, length}, {"Adv1", 1500, length}, {"Rew5", 1500, 0},
      {"Rew1", 1500, 500}, {"Rew1", 600, 0},
  };
  for (const Case& c : cases) {
    // Paused first, so the position stays at c.from while the seek settles and the step starts
    // from a known place.
    p.RmPause();
    p.RmSeek(c.from);
    ASSERT_TRUE(p.waitUntilSettled(10000));
    const std::string s = c.step;
    if (s == "Adv5") w.RMAdv5secs();
    if (s == "Adv1") w.RMAdv1sec();
    if (s == "Rew5") w.RMRew5Secs();
    if (s == "Rew1") w.RmRew1Sec();
    ASSERT_TRUE(p.waitUntilSettled(10000));
    // Where the seek landed (the clip plays on from there; a step to the end ends it).
    const double landed = p.engine()->position() * 1000.0;
    // A target of 1200 accepts 1159 to 1500; the wider upper side leaves room for play after the
    // landing.
    EXPECT_GE(landed, c.to - 41) << c.step << " from " << c.from;
    EXPECT_LE(landed, c.to + 300) << c.step << " from " << c.from;
  }
  w.ClearRM();
  EXPECT_TRUE(p.RmSource().isEmpty());
  EXPECT_TRUE(dlg_->calls.empty());
}

// The show's window gives the player the clip's natural size and centres it.
TEST_F(RealMediaOnLibmpv, TheShowWindowCentresTheClipAtItsNaturalSize) {
  gMovies.Item(1).Playsize(0);
  ShowRMWindow().ShowRMFile(1);
  realplayer::RealPlayer& p = *ShowRMWindow().RealAudio1;
  EXPECT_EQ(p.size(), QSize(320, 240));
  // The window's rectangle is taken at the origin because the player's geometry is relative to its
  // parent.
  EXPECT_EQ(p.geometry().center(), QRect(QPoint(0, 0), ShowRMWindow().size()).center());
  EXPECT_TRUE(p.RmPausable());
}

}  // namespace
}  // namespace vyro
