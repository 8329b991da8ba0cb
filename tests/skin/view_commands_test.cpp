// The Preferences menu's view and preference commands on the window (simulated players and CD
// device): what each stores in the settings, which of them marks the collection changed, Mute on
// every back end, the remote control's commands and the six menus' opening steps.
#include "platform/mci/mci.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "remote/effects.h"
#include "remote/frm_control.h"
#include "remote/remote_layout.h"
#include "remote/remote_state.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/main_window_fixture.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <gtest/gtest.h>

#include <functional>

namespace vyro {
namespace {

class ViewCommands : public test::StartedWindowTest {
 protected:
  // A click on the entry, as the menu gives it: the handler runs after the check flipped back.
  void Click(std::string_view name) { MainForm().Action(name)->trigger(); }
};

// ---- Settings ------------------------------------------------------------------------------------

// Each tick that the settings keep: after every click the setting is the tick.
struct SettingCase {
  const char* menu;
  std::function<bool()> read;
};

TEST_F(ViewCommands, ThePreferencesAreStoredWithoutMarkingTheCollectionChanged) {
  FrmFileOpen& f = MainForm();
  const SettingCase cases[] = {
      {"mnu_LoopCollectionsOnPlayback", [] { return gSettings.LoopCol(); }},
      {"mnu_Movpref", [] { return gSettings.UseWMPfirst(); }},
      {"mnu_HideOnWeb", [] { return gSettings.HideVyroOnWebshow(); }},
      {"mnu_Looping", [] { return gSettings.LoopPreviews(); }},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.menu);
    gSettings.IsDirty(false);
    const bool before = f.Checked(c.menu);
    Click(c.menu);
    EXPECT_NE(f.Checked(c.menu), before);
    EXPECT_EQ(c.read(), f.Checked(c.menu));
    Click(c.menu);
    EXPECT_EQ(f.Checked(c.menu), before);
    EXPECT_EQ(c.read(), before);
    EXPECT_FALSE(gSettings.IsDirty());
  }
  for (const char* level : {"200", "300", "100"}) {
    SCOPED_TRACE(level);
    gSettings.IsDirty(false);
    Click(std::string("mnu_DefZoom") + level);
    EXPECT_EQ(gSettings.DefZoom(), level);
    EXPECT_FALSE(gSettings.IsDirty());
  }
  // The ticks that are their own state store nothing.
  for (const char* menu : {"mnu_SlidNotext", "mnu_StayOnTop", "mnu_ShowSlider"}) {
    SCOPED_TRACE(menu);
    const bool was = f.Checked(menu);
    Click(menu);
    EXPECT_NE(f.Checked(menu), was);
    EXPECT_FALSE(gSettings.IsDirty());
    Click(menu);
  }
}

TEST_F(ViewCommands, MuteAloneMarksTheCollectionChangedAndEveryClickDoes) {
  gSettings.IsDirty(false);
  Click(menus::mnu_Audio);
  EXPECT_TRUE(gSettings.MuteAtStart());
  EXPECT_TRUE(gSettings.IsDirty());
  gSettings.IsDirty(false);
  Click(menus::mnu_Audio);
  EXPECT_FALSE(gSettings.MuteAtStart());
  EXPECT_TRUE(gSettings.IsDirty());
}

TEST_F(ViewCommands, ASaveAndALoadKeepThePreferencesTheCollectionFileHolds) {
  FrmFileOpen& f = MainForm();
  const bool loopCol = gSettings.LoopCol(), wmp = gSettings.UseWMPfirst(), previews = gSettings.LoopPreviews();
  Click(menus::mnu_LoopCollectionsOnPlayback);
  Click(menus::mnu_Movpref);
  Click(menus::mnu_Looping);
  Click(menus::mnu_DefZoom300);
  Click(menus::mnu_Audio);
  ASSERT_TRUE(f.Checked(menus::mnu_Audio));
  ASSERT_TRUE(SubMain::WriteINI(prog_.string() + "/", "VyroView.INI"));
  gSettings = Vyro2();
  SubMain::LoadCollectionIni(prog_.string() + "/VyroView.INI");
  EXPECT_EQ(gSettings.LoopCol(), !loopCol);
  EXPECT_EQ(gSettings.UseWMPfirst(), !wmp);
  EXPECT_EQ(gSettings.LoopPreviews(), !previews);
  EXPECT_EQ(gSettings.DefZoom(), "300");
  EXPECT_TRUE(gSettings.MuteAtStart());
}

// ---- Mute on each back end ---------------------------------------------------------------------

TEST_F(ViewCommands, MuteOnTheMediaPlayerMutesThePreviewAndKeepsTheState) {
  FrmFileOpen& f = MainForm();
  f.filList->setCurrentRow(0);
  world_.clearCalls();
  Click(menus::mnu_Audio);
  EXPECT_TRUE(f.Med_Preview->AudioMuted());
  EXPECT_FALSE(f.RealAudio1->soundOff());
  EXPECT_TRUE(world_.dispatchSets().contains("1089=true"));
  EXPECT_TRUE(gSettings.MuteAtStart());
  Click(menus::mnu_Audio);
  EXPECT_FALSE(f.Med_Preview->AudioMuted());
  EXPECT_FALSE(gSettings.MuteAtStart());
}

TEST_F(ViewCommands, MuteOnARealMediaEntryMutesRealAudio1) {
  FrmFileOpen& f = MainForm();
  gMovies.Item(2).IsTrueRM(true);
  f.filList->setCurrentRow(1);
  f.Med_Preview->setAudioMuted(false);
  Click(menus::mnu_Audio);
  EXPECT_TRUE(f.RealAudio1->soundOff());
  EXPECT_FALSE(f.Med_Preview->AudioMuted());
  EXPECT_TRUE(gSettings.MuteAtStart());
  gSettings.IsDirty(false);
  Click(menus::mnu_Audio);
  EXPECT_FALSE(f.RealAudio1->soundOff());
  EXPECT_FALSE(gSettings.MuteAtStart());
  EXPECT_TRUE(gSettings.IsDirty());
}

TEST_F(ViewCommands, MuteOnACdTrackStopsTheDiscAndUnmuteResumesItStoringNothing) {
  FrmFileOpen& f = MainForm();
  mci::ScopedSimulation cd;
  gMovies.Item(2).MovieName("Track02.cda");
  f.filList->setCurrentRow(1);
  gSettings.MuteAtStart(false);
  gSettings.IsDirty(false);
  dlg_->calls.clear();
  Click(menus::mnu_Audio);
  EXPECT_TRUE(f.Checked(menus::mnu_Audio));
  ASSERT_FALSE(cd->commands().empty());
  EXPECT_EQ(cd->commands().back(), "Stop cd");
  // No disc is open here: the device's failure is shown, as the command asks.
  EXPECT_EQ(Count("MsgBox"), 1);
  Click(menus::mnu_Audio);
  EXPECT_FALSE(f.Checked(menus::mnu_Audio));
  EXPECT_EQ(cd->commands().back(), "play cd");
  EXPECT_EQ(Count("MsgBox"), 2);
  EXPECT_FALSE(gSettings.MuteAtStart());
  EXPECT_FALSE(gSettings.IsDirty());
  EXPECT_FALSE(f.Med_Preview->AudioMuted());
  EXPECT_FALSE(f.RealAudio1->soundOff());
}

TEST_F(ViewCommands, MuteWithNoRowSelectedIsTakenAsACdTrack) {
  FrmFileOpen& f = MainForm();
  mci::ScopedSimulation cd;
  f.filList->setCurrentRow(-1);
  gSettings.IsDirty(false);
  Click(menus::mnu_Audio);
  ASSERT_FALSE(cd->commands().empty());
  EXPECT_EQ(cd->commands().back(), "Stop cd");
  EXPECT_FALSE(gSettings.IsDirty());
}

// ---- Loop Movie Previews --------------------------------------------------------------------------

TEST_F(ViewCommands, LoopMoviePreviewsSetsThePlayCountAndPlaysOnlyALoadedVisiblePreview) {
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_Looping, false);
  f.Med_Preview->setClipSource("");
  world_.clearCalls();
  Click(menus::mnu_Looping);
  EXPECT_EQ(f.Med_Preview->RepeatCount(), media::MediaPlayer::kEndlessRepeat);
  EXPECT_FALSE(world_.called("play"));

  Click(menus::mnu_Looping);
  EXPECT_EQ(f.Med_Preview->RepeatCount(), 1);

  f.Med_Preview->setClipSource(QString::fromStdString((media_ / "clip.mpg").string()));
  f.Med_Preview->show();
  f.Med_Preview->PausePlayback();
  world_.clearCalls();
  Click(menus::mnu_Looping);
  EXPECT_TRUE(world_.called("play"));
  // Cleared while it plays: one play from now on.
  Click(menus::mnu_Looping);
  EXPECT_EQ(f.Med_Preview->RepeatCount(), 1);
}

// ---- The remote control ----------------------------------------------------------------------------

TEST_F(ViewCommands, TheRemoteIsPlacedAboveTheWindowUnclamped) {
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_Easy, false);
  RemoteControl().Hide();
  f.Move(f.Left(), 3000);
  RemoteControl().Height = 3030;
  Click(menus::mnu_Easy);
  EXPECT_TRUE(RemoteControl().Visible());
  EXPECT_EQ(RemoteControl().Left, 0);
  EXPECT_EQ(RemoteControl().Top, 980);
  f.Move(f.Left(), 600);
  Click(menus::mnu_Easy);
  Click(menus::mnu_Easy);
  EXPECT_EQ(RemoteControl().Top, -1420);
}

// A remote that was never loaded is loaded by its placing, so its own height places it.
TEST_F(ViewCommands, ARemoteNeverLoadedIsPlacedByItsLoadedHeight) {
  FrmFileOpen& f = MainForm();
  ResetRemoteWindows();
  f.SetChecked(menus::mnu_Easy, false);
  f.Move(f.Left(), 6000);
  Click(menus::mnu_Easy);
  ASSERT_TRUE(RemoteWindow().Loaded());
  EXPECT_TRUE(RemoteControl().Visible());
  EXPECT_EQ(RemoteControl().Left, 0);
  const double height = RemoteControl().Height;
  EXPECT_NEAR(height, gSmallFonts ? remote::kDesignHeight : remote::kLargeHeight, 15);
  EXPECT_NEAR(RemoteControl().Top, 6000 - height / 1.5, 1);
}

// Clearing the command stops the sprites' timer and unloads their window even while the clouds
// clip shows (which the stop leaves alone), and empties and hides the clouds window.
TEST_F(ViewCommands, ClearingAnimateTheRemoteStopsAndUnloadsTheSpritesAndEmptiesTheClouds) {
  FrmFileOpen& f = MainForm();
  RemoteControl().Show();
  Effects& e = EffectsWindow();
  e.Start(false);
  ASSERT_TRUE(e.Timer2.isActive());
  Form1& clouds = CloudsWindowOf();
  clouds.Player()->setFileName(QString::fromStdString((media_ / "clip.mpg").string()));
  clouds.Show();
  f.SetChecked(menus::mnu_AniRC, true);
  Click(menus::mnu_AniRC);
  EXPECT_FALSE(f.Checked(menus::mnu_AniRC));
  EXPECT_FALSE(e.Timer2.isActive());
  EXPECT_FALSE(e.Visible());
  EXPECT_FALSE(e.Loaded());
  EXPECT_FALSE(clouds.Visible());
  EXPECT_TRUE(clouds.MediaPlayer1->FileName().isEmpty());
}

TEST_F(ViewCommands, HidingTheRemoteLeavesAShowingCloudsClip) {
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_Easy, true);
  RemoteControl().Show();
  RemoteAnimation().Show();
  Clouds().Show();
  Click(menus::mnu_Easy);
  EXPECT_FALSE(RemoteControl().Visible());
  EXPECT_TRUE(Clouds().Visible());
  EXPECT_TRUE(RemoteAnimation().Visible());
}

TEST_F(ViewCommands, AnimateTheRemoteInMiniModeOrDuringAShowOnlyStopsTheAnimation) {
  FrmFileOpen& f = MainForm();
  RemoteControl().Show();
  f.SetChecked(menus::mnu_AniRC, false);
  Click(menus::mnu_AniRC);
  EXPECT_TRUE(f.Checked(menus::mnu_AniRC));
  // On a video entry the remote's selector says the animations are for CD audio and MP3 only.
  EXPECT_EQ(Count("MsgBox"), 1);
  EXPECT_FALSE(RemoteAnimation().Visible());
  RemoteAnimation().Show();

  gMiniMode = true;
  Clouds().Show();
  Click(menus::mnu_AniRC);
  // The clouds clip was showing: the stop leaves the animation; the clouds window closes.
  EXPECT_TRUE(f.Checked(menus::mnu_AniRC));
  EXPECT_FALSE(Clouds().Visible());
  Click(menus::mnu_AniRC);
  EXPECT_FALSE(RemoteAnimation().Visible());
  EXPECT_FALSE(f.Checked(menus::mnu_AniRC));  // cleared by the stop, not by the command
  gMiniMode = false;

  // During a collection show the same: an unticked command does not start the animation.
  Cover().Show();
  RemoteAnimation().Show();
  f.SetChecked(menus::mnu_AniRC, false);
  Click(menus::mnu_AniRC);
  EXPECT_FALSE(RemoteAnimation().Visible());
  EXPECT_FALSE(f.Checked(menus::mnu_AniRC));
  Cover().Hide();
  UnloadCover();

  RemoteAnimation().Show();
  f.SetChecked(menus::mnu_AniRC, true);
  Click(menus::mnu_AniRC);
  EXPECT_FALSE(f.Checked(menus::mnu_AniRC));
  EXPECT_FALSE(RemoteAnimation().Visible());
}

TEST_F(ViewCommands, StayOnTopPutsTheWindowAndTheRemotesWindowsOnTopAndBack) {
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_StayOnTop, false);
  Click(menus::mnu_StayOnTop);
  EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(RemoteControl().OnTop());
  EXPECT_TRUE(RemoteAnimation().OnTop());
  Click(menus::mnu_StayOnTop);
  EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(RemoteControl().OnTop());
  EXPECT_FALSE(RemoteAnimation().OnTop());
}

TEST_F(ViewCommands, ADefaultZoomAlreadyTickedStaysTickedAndIsStoredAgain) {
  FrmFileOpen& f = MainForm();
  Click(menus::mnu_DefZoom200);
  gSettings.DefZoom("junk");
  Click(menus::mnu_DefZoom200);
  EXPECT_TRUE(f.Checked(menus::mnu_DefZoom200));
  EXPECT_FALSE(f.Checked(menus::mnu_DefZoom100));
  EXPECT_FALSE(f.Checked(menus::mnu_DefZoom300));
  EXPECT_EQ(gSettings.DefZoom(), "200");
}

// ---- The menus' opening steps -------------------------------------------------------------------

TEST_F(ViewCommands, OpeningAMenuEndsADragAndStopsTheRemotesAnimation) {
  FrmFileOpen& f = MainForm();
  for (std::string_view menu : {menus::mnu_Media, menus::Mnu_Dummy46, menus::mnu_Extractor, menus::mnu_Help}) {
    SCOPED_TRACE(std::string(menu));
    gWindowDragging = true;
    RemoteAnimation().Show();
    f.SetChecked(menus::mnu_AniRC, true);
    f.Timer2.start();
    emit f.Action(menu)->menu()->aboutToShow();
    EXPECT_FALSE(gWindowDragging);
    EXPECT_FALSE(RemoteAnimation().Visible());
    EXPECT_FALSE(f.Checked(menus::mnu_AniRC));
    EXPECT_TRUE(f.Timer2.isActive());
    // With the animation window already hidden the stop still clears the tick.
    f.SetChecked(menus::mnu_AniRC, true);
    emit f.Action(menu)->menu()->aboutToShow();
    EXPECT_FALSE(f.Checked(menus::mnu_AniRC));
    // A clouds clip is left alone.
    Clouds().Show();
    RemoteAnimation().Show();
    emit f.Action(menu)->menu()->aboutToShow();
    EXPECT_TRUE(RemoteAnimation().Visible());
    Clouds().Hide();
  }
}

TEST_F(ViewCommands, TheFileMenuStopsItsTimersAndTheAnimationButKeepsTheTick) {
  FrmFileOpen& f = MainForm();
  gWindowDragging = true;
  RemoteAnimation().Show();
  f.SetChecked(menus::mnu_AniRC, true);
  for (QTimer* t : {&f.Timer2, &f.Timer6, &f.Timer7}) t->start();
  emit f.mnu_Dummy->aboutToShow();
  EXPECT_FALSE(gWindowDragging);
  EXPECT_FALSE(f.Timer2.isActive());
  EXPECT_FALSE(f.Timer6.isActive());
  EXPECT_FALSE(f.Timer7.isActive());
  EXPECT_FALSE(RemoteAnimation().Visible());
  EXPECT_TRUE(f.Checked(menus::mnu_AniRC));
}

TEST_F(ViewCommands, ThePreferencesMenuStopsThePromptAndEnablesTheMenusFirst) {
  FrmFileOpen& f = MainForm();
  gWindowDragging = true;
  f.Timer2.start();
  f.Action(menus::mnu_AllDetOff)->setEnabled(false);
  emit f.mnu_Dummy353->aboutToShow();
  EXPECT_FALSE(gWindowDragging);
  EXPECT_FALSE(f.Timer2.isActive());
  EXPECT_TRUE(f.MenuEnabled(menus::mnu_AllDetOff));  // two entries: enabled again
}

}  // namespace
}  // namespace vyro
