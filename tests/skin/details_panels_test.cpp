// The details panels on the window: showing and hiding them, the captions' hover highlights, and
// "Show Playlist" laying normal details out again.
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"

#include <QAction>
#include <QListWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace vyro {
namespace {

using DetailsPanels = test::StartedWindowTest;

// The ten captions of the clip details. The tests below count them, so a label added here changes
// the expected totals: 10 captions, 10 values and 7 collection labels make 27.
std::vector<Label*> Captions(FrmFileOpen& f) {
  return {f.Lbl_Zoom,     f.Lbl_Volume, f.Lbl_Res, f.lbl_Bal,  f.Lbl_Active,
          f.Lbl_Duration, f.Lbl_Frames, f.Label14, f.Lbl_Size, f.Lbl_Looped};
}
// The value labels run in the same order as the captions, Label14 pairing with Lbl_Speedo.
std::vector<Label*> Values(FrmFileOpen& f) {
  return {f.Lbl_Zoomo, f.Lbl_Volo,   f.Lbl_Reso,   f.Lbl_Balo,  f.Lbl_Acto,
          f.Lbl_Duro,  f.Lbl_Frameo, f.Lbl_Speedo, f.Lbl_Sizeo, f.Lbl_Loopo};
}
std::vector<Label*> Collection(FrmFileOpen& f) {
  return {f.Label13, f.Label20, f.Label18, f.Label17, f.Label15, f.Label12, f.Label11};
}
// Each visible label adds one. Qt's isVisible() also needs every parent to be visible, so a hidden
// window would give 0 whatever the labels' own state.
int Shown(const std::vector<Label*>& labels) {
  int n = 0;
  for (const Label* l : labels) n += l->isVisible();
  return n;
}

TEST_F(DetailsPanels, HidingTheCollectionDetailsLeavesTheClipDetails) {
  FrmFileOpen& f = MainForm();
  f.CollDetsONOFF(-1);
  EXPECT_EQ(Shown(Captions(f)) + Shown(Values(f)) + Shown(Collection(f)), 27);
  f.CollDetsONOFF(0);
  EXPECT_EQ(Shown(Collection(f)), 0);
  EXPECT_EQ(Shown(Captions(f)), 10);
  EXPECT_EQ(Shown(Values(f)), 10);
  // The clip details alone, with no mode test.
  f.FraDetsONOFF(0);
  EXPECT_EQ(Shown(Captions(f)) + Shown(Values(f)), 0);
  // Only the tick is set, without running mnu_AllDetOff_Click. FraDetsONOFF(-1) still shows all 20
  // labels, whereas CollDetsONOFF(-1) shows none under the same tick in the next test.
  f.SetChecked(menus::mnu_AllDetOff, true);
  f.FraDetsONOFF(-1);
  EXPECT_EQ(Shown(Captions(f)) + Shown(Values(f)), 20);
}

TEST_F(DetailsPanels, MinimalDetailsIgnoreTheCollectionDetailsSwitch) {
  FrmFileOpen& f = MainForm();
  // Both panels are hidden first, so the final count of 0 proves that the call showed nothing.
  f.CollDetsONOFF(0);
  f.FraDetsONOFF(0);
  f.SetChecked(menus::mnu_AllDetOff, true);
  f.CollDetsONOFF(-1);
  EXPECT_EQ(Shown(Captions(f)) + Shown(Values(f)) + Shown(Collection(f)), 0);
}

TEST_F(DetailsPanels, AnEmptyCollectionEmptiesTheClipValuesEitherWay) {
  FrmFileOpen& f = MainForm();
  for (int16_t onOff : {-1, 0}) {
    SCOPED_TRACE(onOff);
    // The old text is put back on each pass; otherwise the second pass would find the values
    // already emptied by the first and prove nothing.
    for (Label* v : Values(f)) v->setText("old");
    gMovies.Clear();
    f.CollDetsONOFF(onOff);
    for (Label* v : Values(f)) EXPECT_EQ(v->text(), "");
  }
}

// ---- Hover highlights ---------------------------------------------------------------------------

constexpr int32_t White = 0xFFFFFF, Grey = 0x808080;

// Starts each hover test with the captions in 0x123456, a colour that is neither White nor Grey,
// so a caption put back to normal can be told from one that is lit or greyed. Label20 is not among
// the captions and has to be coloured separately.
class Hover : public DetailsPanels {
 protected:
  void SetUp() override {
    DetailsPanels::SetUp();
    gCaptionColour = 0x123456;
    for (Label* c : Captions(MainForm())) c->setForeColour(gCaptionColour);
    MainForm().Label20->setForeColour(gCaptionColour);
  }
  // The last five of the ten captions. Zoom, Volume, Resolution, Balance and Active Seq are left
  // out because the two hover handlers treat them differently.
  std::vector<Label*> Timing() {
    FrmFileOpen& f = MainForm();
    return {f.Lbl_Duration, f.Lbl_Frames, f.Label14, f.Lbl_Size, f.Lbl_Looped};
  }
};

TEST_F(Hover, TotalClipsGreysTheCaptionsButResolutionOnceOnly) {
  FrmFileOpen& f = MainForm();
  f.HighlightColldets();
  EXPECT_EQ(f.Label20->foreColour(), White);
  for (Label* c : Captions(f)) EXPECT_EQ(c->foreColour(), c == f.Lbl_Res ? 0x123456 : Grey) << c->objectName().toStdString();
  // The second hover changes nothing.
  f.Lbl_Zoom->setForeColour(0x111111);
  // 0x111111 is a probe: had the second hover coloured the captions again, Zoom would have gone
  // back to Grey.
  f.HighlightColldets();
  EXPECT_EQ(f.Lbl_Zoom->foreColour(), 0x111111);
}

TEST_F(Hover, ATimingCaptionLightsTheTimingCaptionsUnlessACdTrackOrNoRow) {
  FrmFileOpen& f = MainForm();
  // Zoom and Label20 start in highlight colours, so finding 0x123456 afterwards shows that the
  // hover put them back.
  f.Lbl_Zoom->setForeColour(White);
  f.Label20->setForeColour(Grey);
  f.filList->setCurrentRow(0);
  f.Det2MouseOver();
  for (Label* c : Timing()) EXPECT_EQ(c->foreColour(), White);
  EXPECT_EQ(f.Lbl_Zoom->foreColour(), 0x123456);
  EXPECT_EQ(f.Label20->foreColour(), 0x123456);

  // The first hover left these captions white; without this reset the check for no row would fail
  // on old colours.
  for (Label* c : Timing()) c->setForeColour(0x123456);
  f.filList->setCurrentRow(-1);
  f.Det2MouseOver();
  for (Label* c : Timing()) EXPECT_EQ(c->foreColour(), 0x123456);

  // Collection entries count from 1 and playlist rows from 0, so entry 2 is row 1.
  gMovies.Item(2).MovieName("Track02.cda");
  f.filList->setCurrentRow(1);
  f.Lbl_Active->setForeColour(White);
  f.Det2MouseOver();
  for (Label* c : Timing()) EXPECT_EQ(c->foreColour(), 0x123456);
  // For a CD track the hover still takes the white off Active Seq; it only refrains from lighting
  // the timing captions.
  EXPECT_EQ(f.Lbl_Active->foreColour(), 0x123456);
}

TEST_F(Hover, ASettingCaptionLightsZoomAndActiveSeqUnlessACdTrackIsSelected) {
  FrmFileOpen& f = MainForm();
  // No row selected: Zoom and Active Seq turn white.
  f.filList->setCurrentRow(-1);
  // White beforehand, so the hover must put the timing captions back to the caption colour. Unlike
  // Det2MouseOver, Det1MouseOver lights its captions with no row selected.
  for (Label* c : Timing()) c->setForeColour(White);
  f.Det1MouseOver();
  EXPECT_EQ(f.Lbl_Zoom->foreColour(), White);
  EXPECT_EQ(f.Lbl_Active->foreColour(), White);
  EXPECT_EQ(f.Label20->foreColour(), Grey);
  for (Label* c : Timing()) EXPECT_EQ(c->foreColour(), 0x123456);
  // Volume, Resolution and Balance are never lit.
  for (Label* c : {f.Lbl_Volume, f.Lbl_Res, f.lbl_Bal}) EXPECT_EQ(c->foreColour(), 0x123456);

  gMovies.Item(2).MovieName("Track02.cda");
  f.filList->setCurrentRow(1);
  f.Lbl_Zoom->setForeColour(0x111111);
  f.Det1MouseOver();
  // Label20 is still grey from the first hover, so this shows that it is restored for a CD track,
  // while the probe colour on Zoom shows that nothing is lit.
  EXPECT_EQ(f.Label20->foreColour(), 0x123456);
  EXPECT_EQ(f.Lbl_Zoom->foreColour(), 0x111111);
}

TEST_F(Hover, AnEmptyCollectionLightsNothing) {
  FrmFileOpen& f = MainForm();
  gMovies.Clear();
  f.Det1MouseOver();
  f.Det2MouseOver();
  for (Label* c : Captions(f)) EXPECT_EQ(c->foreColour(), 0x123456);
}

// ---- Show Playlist ----------------------------------------------------------------------------

TEST_F(DetailsPanels, ShowPlaylistOnAnEmptyCollectionChangesOnlyTheTick) {
  FrmFileOpen& f = MainForm();
  gMovies.Clear();
  const bool was = f.Checked(menus::mnu_Showfillist), stored = gSettings.ShowPlayList();
  const bool listShown = f.filList->isVisible();
  // Triggering the action flips its tick, which is why the check compares with the earlier state
  // instead of a fixed one.
  f.Action(menus::mnu_Showfillist)->trigger();
  EXPECT_NE(f.Checked(menus::mnu_Showfillist), was);
  EXPECT_EQ(gSettings.ShowPlayList(), stored);
  EXPECT_EQ(f.filList->isVisible(), listShown);
}

TEST_F(DetailsPanels, ShowPlaylistInMinimalDetailsStoresTheTickAndShowsNothing) {
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_AllDetOff, true);
  f.SetChecked(menus::mnu_Showfillist, false);
  f.filList->hide();
  f.Lbl_Name->hide();
  // Cleared just before the click, so the later check shows that storing the playlist setting does
  // not mark the settings as changed.
  gSettings.IsDirty(false);
  f.Action(menus::mnu_Showfillist)->trigger();
  EXPECT_TRUE(f.Checked(menus::mnu_Showfillist));
  EXPECT_TRUE(gSettings.ShowPlayList());
  EXPECT_FALSE(gSettings.IsDirty());
  EXPECT_FALSE(f.filList->isVisible());
  EXPECT_FALSE(f.Lbl_Name->isVisible());
}

TEST_F(DetailsPanels, ShowPlaylistHidesTheListAndLaysNormalDetailsOutAgain) {
  FrmFileOpen& f = MainForm();
  f.filList->setCurrentRow(0);
  f.PositionAndSize(1, false);
  ASSERT_TRUE(f.Checked(menus::mnu_Showfillist));
  // Taken after PositionAndSize has laid out the first entry, to compare with the box once the
  // list is hidden.
  const QRectF box = shell::TwipsGeometry(f.Med_Preview);
  f.Action(menus::mnu_Showfillist)->trigger();
  EXPECT_FALSE(gSettings.ShowPlayList());
  EXPECT_FALSE(f.filList->isVisible());
  EXPECT_FALSE(f.Lbl_Name->isVisible());
  EXPECT_FALSE(f.Lbl_Pos->isVisible());
  EXPECT_EQ(shell::TwipsGeometry(f.Med_Preview), box);  // the video box stays

  // Ticked again: the list beside the normal box, the name centred over it.
  shell::SetTwipsGeometry(f.Med_Preview, 100, 100, 6660, 3879);
  // The box was just given the wrong place and size and the collection labels are now hidden, so
  // the checks below pass only if ticking the menu lays everything out again.
  f.CollDetsONOFF(0);
  f.Action(menus::mnu_Showfillist)->trigger();
  EXPECT_TRUE(gSettings.ShowPlayList());
  EXPECT_TRUE(f.filList->isVisible());
  EXPECT_TRUE(f.Label1->isVisible());
  EXPECT_TRUE(f.Lbl_Name->isVisible());
  EXPECT_TRUE(f.Lbl_Pos->isVisible());
  EXPECT_EQ(Shown(Collection(f)), 7);
  EXPECT_EQ(shell::Height(f.filList), 2155);
  EXPECT_EQ(shell::Top(f.filList), 1076);
  EXPECT_EQ(shell::Left(f.Lbl_Pos), 4150);
  EXPECT_EQ(shell::Top(f.Lbl_Pos), 3500);
  EXPECT_EQ(shell::Top(f.Lbl_StreamInfo), 3480);
  const double marker = shell::Left(f.LblMarker);
  EXPECT_EQ(shell::Width(f.Med_Preview), 3700);
  EXPECT_EQ(shell::Height(f.Med_Preview), 2155);
  // The box is centred between the marker and the window's right edge; 1850 is half its width of
  // 3700. With the marker at 4000 in a window 10000 wide, left is 3000 + 4000 - 1850 = 5150.
  EXPECT_EQ(shell::Left(f.Med_Preview), std::nearbyint((f.Width() - marker) / 2 + marker - 1850));
  // The box starts one and a half name heights below the name's top: a name at 500 and 300 high
  // gives 950.
  EXPECT_EQ(shell::Top(f.Med_Preview), std::nearbyint(shell::Top(f.Lbl_Name) + 1.5 * shell::Height(f.Lbl_Name)));
  EXPECT_NEAR(shell::Left(f.Lbl_Name) + shell::Width(f.Lbl_Name) / 2, shell::Left(f.Med_Preview) + 1850, 1);
}

}  // namespace
}  // namespace vyro
