// The video area on the window: where PositionAndSize puts the players for a video, a sound and a
// RealMedia entry in normal and minimal details, the switches the players receive, and the prompt
// of an empty area.
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace vyro {
namespace {

using VideoArea = test::StartedWindowTest;

struct Box {
  double left, top, width, height;
};
Box BoxOf(const QWidget* w) { return {shell::Left(w), shell::Top(w), shell::Width(w), shell::Height(w)}; }

// Shows entry `index` as the current one: the playlist row selected, the layout applied.
void Show(FrmFileOpen& f, int index) {
  f.filList->setCurrentRow(index - 1);
  ASSERT_EQ(f.iCurMov(), index);
  f.PositionAndSize(index, false);
}

TEST_F(VideoArea, NormalDetailsCentreTheNaturalBoxBetweenTheMarkerAndTheRightEdge) {
  FrmFileOpen& f = MainForm();
  const double w = f.Width(), marker = shell::Left(f.LblMarker);
  struct Case {
    const char* what;
    int widthPx, heightPx;  // the loaded clip
    double width, height;   // the box it gets
  };
  // 320 x 240 is 4800 x 3600 twips: too large, the whole box. 160 x 120 keeps its size.
  const Case cases[] = {{"clip.mpg", 320, 240, 3700, 2155}, {"small.mpg", 160, 120, 2400, 1800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    media::sim::Clip clip;
    clip.width = c.widthPx;
    clip.height = c.heightPx;
    const QString path = QString::fromStdString((media_ / c.what).string());
    world_.addClip(path, clip);
    f.Med_Preview->dispatchSet(1026, path);
    Show(f, 1);
    const Box b = BoxOf(f.Med_Preview);
    EXPECT_EQ(b.width, c.width);
    EXPECT_EQ(b.height, c.height);
    EXPECT_EQ(b.top, 1076);
    EXPECT_NEAR(b.left, marker + (w - marker) / 2 - c.width / 2, 0.5);
    // The name is centred over the box, the details and the playlist shown.
    EXPECT_NEAR(shell::Left(f.Lbl_Name) + shell::Width(f.Lbl_Name) / 2, b.left + b.width / 2, 1);
    EXPECT_TRUE(f.Lbl_Duration->isVisible());
    EXPECT_TRUE(f.filList->isVisible());
  }
}

TEST_F(VideoArea, TheMediaPlayerReceivesItsSwitchesAndTheEntrysRate) {
  FrmFileOpen& f = MainForm();
  gMovies.Item(1).Playspeed(15);
  f.Med_Preview->setOption(1014, false);
  f.Med_Preview->setOption(1021, true);
  f.Med_Preview->setStartOnLoad(false);
  f.Med_Preview->setRepeatCount(3);
  world_.clearCalls();
  Show(f, 1);
  EXPECT_EQ(f.Med_Preview->PositionUnit(), 0);
  EXPECT_TRUE(f.Med_Preview->option(1014));
  EXPECT_FALSE(f.Med_Preview->option(1021));
  EXPECT_TRUE(f.Med_Preview->StartOnLoad());
  EXPECT_EQ(f.Med_Preview->RepeatCount(), 1);
  EXPECT_DOUBLE_EQ(f.Med_Preview->PlayRate(), 1.5);
}

// The play count is the one a preview gives the entry, also where the layout runs without a
// fresh preview (the minimal-details switch): a looping entry, and every entry while previews
// loop, repeats without end; any other plays once.
TEST_F(VideoArea, ThePlayCountIsTheOneAPreviewGivesTheEntry) {
  FrmFileOpen& f = MainForm();
  struct Case {
    bool entryLoops, previewsLoop, minimal;
    int count;
  };
  for (const Case c : {Case{false, false, false, 1}, Case{true, false, false, 30000}, Case{true, false, true, 30000},
                       Case{false, true, true, 30000}, Case{false, false, true, 1}}) {
    SCOPED_TRACE(::testing::Message() << "entry loops " << c.entryLoops << ", previews loop " << c.previewsLoop
                                      << ", minimal details " << c.minimal);
    gMovies.Item(1).LoopForever(c.entryLoops);
    f.SetChecked(menus::mnu_Looping, c.previewsLoop);
    f.SetChecked(menus::mnu_AllDetOff, c.minimal);
    f.Med_Preview->setRepeatCount(3);
    Show(f, 1);
    EXPECT_EQ(f.Med_Preview->RepeatCount(), c.count);
  }
}

TEST_F(VideoArea, TheMediaPlayersSwitchesArriveInTheTablesOrder) {
  FrmFileOpen& f = MainForm();
  gMovies.Item(1).Playspeed(15);
  struct Case {
    const char* what;
    bool minimal, stream;
    QStringList sets;
  };
  const Case cases[] = {
      {"normal details, local file", false, false,
       {"32=0", "23=false", "1021=false", "1025=false", "1108=false", "27=false", "29=false", "1107=false",
        "1014=true", "1020=false", "1028=1.5", "1017=true", "1030=1", "1025=false"}},
      {"minimal details: no 1021", true, false,
       {"32=0", "23=false", "1025=false", "1108=false", "27=false", "29=false", "1107=false", "1014=true",
        "1020=false", "1028=1.5", "1017=true", "1030=1", "1025=false"}},
      {"a stream: no 1020", false, true,
       {"32=0", "23=false", "1021=false", "1025=false", "1108=false", "27=false", "29=false", "1107=false",
        "1014=true", "1028=1.5", "1017=true", "1030=1", "1025=false"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.SetChecked(menus::mnu_AllDetOff, c.minimal);
    f.filList->setCurrentRow(0);
    world_.clearCalls();
    f.PositionAndSize(1, c.stream);
    EXPECT_EQ(world_.dispatchSets(), c.sets);
  }
  // A RealMedia entry shown on RealAudio1 gets none of the rate and play-count steps.
  gMovies.Item(1).IsTrueRM(true);
  f.SetChecked(menus::mnu_AllDetOff, false);
  world_.clearCalls();
  f.PositionAndSize(1, false);
  EXPECT_TRUE(world_.dispatchSets().isEmpty());
}

TEST_F(VideoArea, MinimalDetailsHideThePanelsAndUseTheMinimalBoxes) {
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_AllDetOff, true);
  const double w = f.Width(), l5 = shell::Left(f.Label5), l5w = shell::Width(f.Label5);

  // A video: the media player's minimal box beside Label5, below the name.
  Show(f, 1);
  Box b = BoxOf(f.Med_Preview);
  EXPECT_EQ(b.left, std::nearbyint(l5 + l5w));
  EXPECT_EQ(b.width, 6660);
  EXPECT_EQ(b.height, 3879);
  EXPECT_FALSE(f.Lbl_Duration->isVisible());
  EXPECT_FALSE(f.filList->isVisible());
  EXPECT_FALSE(f.Lbl_Name->isVisible());

  // A RealMedia entry: paused, hidden, resized, then shown and played again; display call 277.
  gMovies.Item(2).IsTrueRM(true);
  const size_t before = f.RealAudio1->displayCalls().size();
  Show(f, 2);
  b = BoxOf(f.RealAudio1);
  EXPECT_EQ(b.width, 6290);
  EXPECT_EQ(b.height, 4310);
  EXPECT_EQ(b.top, 800);
  EXPECT_NEAR(b.left, w / 2 - 6290 / 2.0 + l5 / 1.5, 0.5);
  EXPECT_TRUE(f.RealAudio1->isVisibleTo(&f));
  ASSERT_EQ(f.RealAudio1->displayCalls().size(), before + 1);
  EXPECT_EQ(f.RealAudio1->displayCalls().back().first, 277);
  EXPECT_TRUE(f.RealAudio1->displayCalls().back().second.toBool());
}

TEST_F(VideoArea, SoundOnlyEntriesParkTheRealMediaPlayer) {
  FrmFileOpen& f = MainForm();
  gMovies.Item(1).MovieName("tone.mp3");
  for (bool minimal : {false, true}) {
    SCOPED_TRACE(minimal);
    f.SetChecked(menus::mnu_AllDetOff, minimal);
    shell::SetLeft(f.RealAudio1, 100);
    Show(f, 1);
    EXPECT_EQ(shell::Left(f.RealAudio1), 20000);
    EXPECT_EQ(f.Lbl_Duration->isVisible(), !minimal);
  }
}

TEST_F(VideoArea, OwnGeometryThatIsNegativeReachesThePlayerAsZero) {
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_AllDetOff, true);
  Movie& m = gMovies.Item(1);
  m.DispChange(true);
  m.Dsize(-500);
  m.XPos(-40);
  m.Ypos(300);
  Show(f, 1);
  const Box b = BoxOf(f.Med_Preview);
  EXPECT_EQ(b.left, -40);
  EXPECT_EQ(b.top, 300);
  EXPECT_EQ(b.width, 0);
  EXPECT_EQ(b.height, 0);
}

TEST_F(VideoArea, ThePromptSitsBesideThePlaylistOrCentred) {
  FrmFileOpen& f = MainForm();
  const double h = shell::Height(f.lbl_Novid);
  f.filList->show();
  f.PosNoVid();
  EXPECT_EQ(shell::Left(f.lbl_Novid), std::nearbyint(shell::Left(f.filList) + shell::Width(f.filList)));
  EXPECT_EQ(shell::Top(f.lbl_Novid), std::nearbyint(f.Height() / 2 - 1.5 * h));
  f.filList->hide();
  f.PosNoVid();
  EXPECT_EQ(shell::Left(f.lbl_Novid), std::nearbyint(f.Width() / 2 - shell::Width(f.lbl_Novid) / 2));
}

// ---- Mini mode ----------------------------------------------------------------------------------

TEST_F(VideoArea, InMiniModeThePlayerFillsTheWindowBelowTheToolbar) {
  FrmFileOpen& f = MainForm();
  gMiniMode = true;
  f.ImageBlob->hide();
  f.SetChecked(menus::mnu_ShowSlider, false);
  shell::SetTop(f.Img_Toolbar, 0);  // mini mode keeps the toolbar along the top edge
  const double th = shell::Height(f.Img_Toolbar), tt = shell::Top(f.Img_Toolbar);

  // A local clip in the media player: refitted under the toolbar, across the whole width, played.
  f.filList->setCurrentRow(0);
  f.Med_Preview->dispatchSet(1026, QString::fromStdString((media_ / "clip.mpg").string()));
  ASSERT_GT(f.Med_Preview->Duration(), 0);
  world_.clearCalls();
  f.ResizeincSlider();
  Box b = BoxOf(f.Med_Preview);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.width, std::nearbyint(f.Width()));
  EXPECT_EQ(b.top, std::nearbyint(th));
  EXPECT_EQ(b.top + b.height, std::nearbyint(f.Height()));  // never below the window
  EXPECT_TRUE(world_.called("play"));

  // A RealMedia entry: the media player lets go and is parked, RealAudio1 fills the space.
  gMovies.Item(1).IsTrueRM(true);
  f.ResizeincSlider();
  EXPECT_EQ(shell::Left(f.Med_Preview), 20000);
  EXPECT_TRUE(f.Med_Preview->ClipSource().isEmpty());
  b = BoxOf(f.RealAudio1);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.width, std::nearbyint(f.Width()));
  EXPECT_EQ(b.top, std::nearbyint(tt + th));
  EXPECT_EQ(b.top + b.height, std::nearbyint(f.Height()));
}

TEST_F(VideoArea, AWindowShorterThanTheToolbarGivesThePlayerNoHeight) {
  FrmFileOpen& f = MainForm();
  gMiniMode = true;
  f.ImageBlob->hide();
  f.filList->setCurrentRow(0);
  gMovies.Item(1).IsTrueRM(true);
  f.SetHeight(shell::Height(f.Img_Toolbar) / 2);
  f.ResizeincSlider();
  EXPECT_EQ(shell::Height(f.RealAudio1), 0);
}

}  // namespace
}  // namespace vyro
