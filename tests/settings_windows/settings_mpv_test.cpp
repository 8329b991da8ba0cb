// The media settings window on libmpv with the generated clip.mpg (2 s, 25 frames a second,
// 320 x 240: a zoom base of 4800 twips): zoom, pan, speed, a held Advance 5 and a looped section
// that plays round and round inside its bounds, Done, the entry saved and read back, and the
// preview afterwards looping the same section.
#include "base/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/process/process.h"
#include "settings_windows/custsize.h"
#include "settings_windows/settings_hooks.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/program_state.h"
#include "shell/shell_state.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "store/main_window.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>
#include <mpv/client.h>

#include <cmath>
#include <filesystem>

#include <sys/stat.h>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using settings_windows::Custsize;
using settings_windows::Hooks;

double MpvDouble(media::MediaPlayer* p, const char* name) {
  double v = -1;
  mpv_get_property(static_cast<media::MpvEngine*>(p->engine())->handle(), name, MPV_FORMAT_DOUBLE, &v);
  return v;
}
long EngineFrame(media::MediaPlayer* p) {
  p->waitUntilSettled(5000);
  return std::lround(MpvDouble(p, "time-pos") * 25);
}

// Samples libmpv's position between the window's events until the clip has gone back `times`
// times (or 30 s have passed, however loaded the machine); true when it went back so often. It
// starts once the player has carried out the seek to where it plays from: libmpv seeks on its own
// threads, and until the new picture is there it still reports the place of the one on show.
bool GoesBack(media::MediaPlayer* p, int times, std::vector<double>& samples) {
  if (!p->waitUntilSettled(10000)) return false;
  int wraps = 0;
  double last = -1;
  return test::waitFor(
      [&] {
        const double t = MpvDouble(p, "time-pos");
        if (t < 0) return false;
        samples.push_back(t);
        if (last >= 0 && t < last - 0.3) ++wraps;
        last = t;
        return wraps >= times;
      },
      30000);
}

class SettingsMpvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    media::mpvSettings().audioOutput = QStringLiteral("null");
    media::mpvSettings().pcmFile.clear();
    ResetProgramState();
    prog_ = dir_.path() / "prog";
    const fs::path run = dir_.path() / "run";
    fs::create_directories(prog_);
    fs::create_directories(run);
    ::chmod(run.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run.string()));
    SetProgramFolder(prog_);
    SeedProgramFolder();
    gMovies.Clear();
    gSettings = Vyro2();
    gSettings.NoofUses(100);
    Movie m;
    m.Path(test::mediaDir().string() + "/");
    m.MovieName("clip.mpg");
    m.DurationTime(Variant("2"));
    m.DurationFrames(Variant("50"));
    m.LoopEnd(Variant::Double(2));
    gMovies.Add(std::move(m));
    gEarlyStartup = false;
    f().show();
    SetMainWindow(&f());
    f().filList->addItem("clip.mpg");
    f().filList->setCurrentRow(0);
    f().PreviewMovie(1, true);
    Hooks() = {};
  }
  void TearDown() override {
    Hooks() = {};
    SetMainWindow(nullptr);
    UnloadMainForm();
    gMovies.Clear();
  }
  FrmFileOpen& f() { return MainForm(); }

  test::TempDir dir_;
  fs::path prog_;
  dialogs::ScopedSimulation dlg_;
  process::ScopedSimulation proc_;
};

TEST_F(SettingsMpvTest, SettingsMadeInTheWindowArePlayedSavedAndReadBack) {
  double panLeft = 0;
  std::vector<long> steps;
  std::vector<double> looped;
  bool loopHeld = false;
  Hooks().modal = [&](QDialog& d) {
    auto& c = dynamic_cast<Custsize&>(d);
    c.Form_Activate();
    ASSERT_EQ(c.BaseWidth, 4800);
    // Zoom 200%.
    c.PresetClick(4);
    EXPECT_EQ(gMovies.Item(1).Playsize(), 9600);
    EXPECT_DOUBLE_EQ(shell::Width(c.Med1), 9600);
    // Pan right by one step.
    const double left = shell::Left(c.Frame1);
    c.PanClick(1, 0);
    EXPECT_DOUBLE_EQ(shell::Left(c.Frame1), left + 768);
    panLeft = shell::Left(c.Frame1);
    // Speed 2x: the engine plays at rate 2.
    c.SpeedPreset_Click(20);
    EXPECT_TRUE(test::waitFor([&] { return MpvDouble(c.Med1, "speed") == 2.0; }, 5000));
    // A held Advance 5 from frame 5: ten frames a tick, each on its frame.
    c.Image8_Click();
    c.Med1->setPlayPositionSeconds(0.2);
    ASSERT_EQ(EngineFrame(c.Med1), 5);
    c.Step_MouseDown(10);
    for (int i = 0; i < 4; ++i) {
      c.Timer2_Timer();
      steps.push_back(EngineFrame(c.Med1));
    }
    c.Step_MouseUp(10);
    // The section 0.5 - 1.5 s, looped.
    c.Label6->setText("0.5");
    c.Label7->setText("1.5");
    c.Option1_Click(2);
    c.Option1_Click(3);
    EXPECT_TRUE(gMovies.Item(1).LoopForever());
    c.Img_Play_Click();
    loopHeld = GoesBack(c.Med1, 3, looped);
    c.Done();
  };
  f().mnu_Settings_Click();
  EXPECT_EQ(steps, (std::vector<long>{15, 25, 35, 45}));
  // The section plays over and over and never leaves its bounds, however busy the machine.
  EXPECT_TRUE(loopHeld) << ::testing::PrintToString(looped);
  for (double t : looped) {
    EXPECT_GE(t, 0.5 - 0.05);
    EXPECT_LE(t, 1.5 + 0.05);
  }
  // The entry holds the settings; saved and read back, they are equal.
  const Movie kept = gMovies.Item(1);
  EXPECT_EQ(kept.Playsize(), 9600);
  EXPECT_EQ(kept.ZoomLevel().toString(), "200.00%");
  EXPECT_EQ(kept.PanLeft(), std::lround(panLeft));
  EXPECT_EQ(kept.Playspeed(), 20);
  EXPECT_DOUBLE_EQ(kept.LoopStart().toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(kept.LoopEnd().toDouble(), 1.5);
  EXPECT_TRUE(kept.LoopForever());
  ASSERT_TRUE(SubMain::WriteINI(prog_.string() + "/", "Saved.INI"));
  gMovies.Clear();
  gSettings = Vyro2();
  SubMain::LoadCollectionIni((prog_ / "Saved.INI").string());
  ASSERT_EQ(gMovies.Count(), 1);
  const Movie& back = gMovies.Item(1);
  EXPECT_EQ(back.Playsize(), kept.Playsize());
  EXPECT_EQ(back.ZoomLevel().toString(), kept.ZoomLevel().toString());
  EXPECT_EQ(back.PanLeft(), kept.PanLeft());
  EXPECT_EQ(back.Playspeed(), kept.Playspeed());
  EXPECT_DOUBLE_EQ(back.LoopStart().toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(back.LoopEnd().toDouble(), 1.5);
  EXPECT_TRUE(back.LoopForever());
  // The preview after the window plays at that speed and inside that section.
  media::MediaPlayer* p = f().Med_Preview;
  f().PreviewMovie(1, true);
  p->StartPlayback();
  EXPECT_TRUE(test::waitFor([&] { return MpvDouble(p, "speed") == 2.0; }, 5000));
  EXPECT_DOUBLE_EQ(p->SelectionStart(), 0.5);
  EXPECT_DOUBLE_EQ(p->SelectionEnd(), 1.5);
  // (It plays the section through at least once and goes back to its start.)
  std::vector<double> previewed;
  EXPECT_TRUE(GoesBack(p, 1, previewed)) << ::testing::PrintToString(previewed);
  for (double t : previewed) {
    EXPECT_GE(t, 0.5 - 0.05);
    EXPECT_LE(t, 1.5 + 0.05);
  }
}

}  // namespace
}  // namespace vyro
