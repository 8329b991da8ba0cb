// The remote control window on the started main window (simulated players, dialogs and mixer):
// its picture and shape, both layouts, the missing picture, the volume buttons, the animation
// selector and its windows, and the commands as they reach the players and the show's flags.
#include "base/twips.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "playback/playback_state.h"
#include "playback/show_rm.h"
#include "remote/effects.h"
#include "remote/frm_control.h"
#include "show/show_state.h"
#include "remote/remote_state.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/controls.h"
#include "show/show_state.h"
#include "support/main_window_fixture.h"
#include "support/wait_for.h"
#include "transport/transport_state.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QImage>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vyro {
namespace {

class RemoteWindowTest : public test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    gSmallFonts = true;
    world_.addClip(QString::fromStdString((prog_ / "Cloud.m1v").string()), {});
  }
  void TearDown() override {
    ResetRemoteWindows();
    SetLargeFonts(false);
    MainWindowTest::TearDown();
  }
  void StartOn(const std::vector<std::string>& media) {
    WriteCollection(media);
    ASSERT_FALSE(Start());
    dlg_->calls.clear();
  }
  uint32_t AddVolume(int32_t min, int32_t max) {
    return mixer_->addControl(mixer::kDstSpeakers, mixer::kVolume, min, max);
  }
  std::vector<int32_t> SetValues() {
    std::vector<int32_t> out;
    for (const auto& s : mixer_->sets) out.push_back(s.value);
    return out;
  }
  QRectF Twips(const std::string& hotSpot) { return shell::TwipsGeometry(RemoteWindow().HotSpot(hotSpot)); }
};

// The remote takes the keyboard when a box over it closes. A key whose press closed the box (Enter,
// Esc) comes up on the remote: that is no command of the remote's, so on an empty collection it
// opens no Add Media.
TEST_F(RemoteWindowTest, AKeyWhosePressClosedABoxIsNoCommandWhereItComesUp) {
  StartOn({});
  FrmControl& r = RemoteWindow();
  r.Show();
  ASSERT_TRUE(r.Visible());
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    dlg_->calls.clear();
    QDialog box;
    box.show();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &press);
    box.hide();
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&r, &release);
    EXPECT_EQ(Count("Open"), 0) << "the release ran a command";
  }
  // Pressed and released on the remote, Enter is its command: with no media, Add Media.
  dlg_->calls.clear();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&r, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&r, &release);
  EXPECT_EQ(Count("Open"), 1);
}

TEST_F(RemoteWindowTest, ThePictureShapesTheWindowWithItsBlackCutAway) {
  StartOn({"clip.mpg", "clip.avi"});
  FrmControl& r = RemoteWindow();
  r.Show();
  ASSERT_TRUE(r.Visible());
  ASSERT_FALSE(r.picBackground.isNull());
  EXPECT_EQ(r.picBackground.size(), QSize(321, 202));
  QRegion opaque;
  const QImage img = r.picBackground.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0) opaque += QRect(x, y, 1, 1);
  EXPECT_EQ(r.mask(), opaque);
  EXPECT_LT(r.mask().boundingRect().width() * r.mask().boundingRect().height(), 321 * 202 + 1);
  EXPECT_NE(r.mask(), QRegion(0, 0, 321, 202));  // the corners are cut away
}

TEST_F(RemoteWindowTest, BothLayoutsPlaceTheSamePictureWidth) {
  StartOn({"clip.mpg", "clip.avi"});
  FrmControl& r = RemoteWindow();
  r.Show();
  EXPECT_EQ(r.width(), 321);
  EXPECT_DOUBLE_EQ(r.GetTwips(RemoteControlWindow::kHeight), 3030);
  EXPECT_EQ(Twips("Lbl_Play"), QRectF(2220, 1320, 435, 375));
  EXPECT_EQ(Twips("Label10"), QRectF(5400, 2640, 696, 312));  // off the face
  EXPECT_EQ(shell::TwipsGeometry(r.Lbl_Tim).topLeft(), QPointF(900, 1470));

  ResetRemoteWindows();
  SetLargeFonts(true);
  gSmallFonts = false;
  FrmControl& large = RemoteWindow();
  large.Left = 300;
  large.Show();
  EXPECT_EQ(large.width(), 321);
  EXPECT_DOUBLE_EQ(large.GetTwips(RemoteControlWindow::kHeight), 2412);
  EXPECT_DOUBLE_EQ(large.Left, 0);
  EXPECT_EQ(Twips("Lbl_Play"), QRectF(1740, 1020, 432, 372));
  EXPECT_EQ(Twips("Label10"), QRectF(720, 1920, 696, 312));
  EXPECT_EQ(Twips("Lbl_Mute"), QRectF(5760, 720, 432, 312));
  EXPECT_EQ(shell::TwipsGeometry(large.Lbl_Tim).topLeft(), QPointF(720, 1020 + 135));
}

TEST_F(RemoteWindowTest, FirstShowingBesideTheMainWindowGoesToTheLeftEdgeLaterOnesStay) {
  StartOn({"clip.mpg", "clip.avi"});
  FrmControl& r = RemoteWindow();
  r.Left = 1500;
  r.Show();
  EXPECT_TRUE(r.FirstActivationDone);
  EXPECT_DOUBLE_EQ(r.Left, 0);
  r.Hide();
  r.Left = 1500;
  r.Show();
  EXPECT_DOUBLE_EQ(r.Left, 1500);
}

// The user's return to the remote (a click on it activates it: the window system sends it the
// activation) runs its activation as a showing does: the repeat mark follows the repeat setting at
// once. The first showing beside the main window moved it to the left edge; this one leaves it.
TEST_F(RemoteWindowTest, TheUsersActivationRefreshesTheRepeatMark) {
  StartOn({"clip.mpg", "clip.avi"});
  // The main window's own activation shows the remote again while "Show Remote Control Unit" is
  // ticked (a showing runs the activation): unticked, only the remote's own activation does.
  MainForm().SetChecked(menus::mnu_Easy, false);
  FrmControl& r = RemoteWindow();
  r.Show();
  EXPECT_EQ(r.Label10->text(), "");
  r.Left = 1500;
  for (bool repeat : {true, false}) {
    SCOPED_TRACE(repeat);
    gRemoteRepeat = repeat;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&r, &activate);
    EXPECT_TRUE(test::waitFor([&] { return r.Label10->text() == (repeat ? "On" : ""); }, 10000));
  }
  EXPECT_DOUBLE_EQ(r.Left, 1500);
}

TEST_F(RemoteWindowTest, AMissingOrUnreadablePictureGivesTheBoxTheLogLineAndAGreyedMenuEntry) {
  for (const bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable ? "unreadable" : "missing");
    StartOn({"clip.mpg", "clip.avi"});
    ResetRemoteWindows();
    std::filesystem::remove(prog_ / "VyroError.Log");
    if (unreadable)
      std::ofstream(prog_ / "RCV.bmp") << "not a picture";
    else
      std::filesystem::remove(prog_ / "RCV.bmp");
    FrmFileOpen& f = MainForm();
    f.SetChecked(menus::mnu_Easy, true);
    RemoteControl().Show();
    EXPECT_FALSE(RemoteControl().Visible());
    ASSERT_EQ(dlg_->calls.size(), 1u);
    EXPECT_EQ(dlg_->calls[0].prompt,
              "The Remote Control bitmap (RCV.BMP) is not present.\nThe Remote Control is therefore not available");
    EXPECT_EQ(dlg_->calls[0].title, "Missing Bitmap");
    EXPECT_EQ(dlg_->calls[0].style, dialogs::Exclamation);
    EXPECT_FALSE(f.Checked(menus::mnu_Easy));
    EXPECT_FALSE(f.MenuEnabled(menus::mnu_Easy));
    EXPECT_NE(test::readFile(prog_ / "VyroError.Log").find("RC Bitmap is missing Error Logged at >> "), std::string::npos);
    // Once per attempt to show it.
    RemoteControl().Show();
    EXPECT_EQ(dlg_->calls.size(), 2u);
    EXPECT_FALSE(RemoteControl().Visible());
    // The mixer was never opened.
    EXPECT_EQ(mixer_->opens, 0);
    UnloadMainForm();
    ResetRemoteWindows();
    std::filesystem::remove(prog_ / "RCV.bmp");
    SeedProgramFolder();
  }
}

TEST_F(RemoteWindowTest, VolumeHalvesDownToTheMinimumAndDoublesBackToTheMaximum) {
  const uint32_t id = AddVolume(0, 65535);
  StartOn({"clip.mpg", "clip.avi"});
  FrmControl& r = RemoteWindow();
  r.Show();
  ASSERT_TRUE(r.VolumeControlFound);
  EXPECT_EQ(r.CurrentVolume, 65535);
  for (int i = 0; i < 18; ++i) r.Lbl_AudioMin_Click();
  for (int i = 0; i < 4; ++i) r.Lbl_AudMax_Click();
  EXPECT_EQ(SetValues(), (std::vector<int32_t>{32768, 16384, 8192, 4096, 2048, 1024, 512, 256, 128, 64, 32, 16, 8,
                                               4, 2, 1, 0, 0, 32767, 65534, 65535, 65535}));
  for (const auto& s : mixer_->sets) EXPECT_EQ(s.controlId, id);
}

TEST_F(RemoteWindowTest, WithoutAVolumeControlTheButtonsTouchNothing) {
  mixer_->addControl(mixer::kDstSpeakers, mixer::kPeakMeter, 0, 32768);
  mixer_->addControl(mixer::kSrcWaveOut, mixer::kVolume, 0, 100);  // another line's volume
  StartOn({"clip.mpg", "clip.avi"});
  RemoteWindow().Show();
  RemoteWindow().Lbl_AudioMin_Click();
  RemoteWindow().Lbl_AudMax_Click();
  EXPECT_TRUE(mixer_->sets.empty());
}

TEST_F(RemoteWindowTest, AMixerThatDoesNotOpenGivesOneBoxAndNoSet) {
  AddVolume(0, 65535);
  mixer_->openResult = mixer::kBadDeviceId;
  StartOn({"clip.mpg", "clip.avi"});
  RemoteWindow().Show();
  EXPECT_EQ(dlg_->messages(), (std::vector<std::string>{
                                  "Could not open the mixer Device on the soundcard. Vyro is unable to adjust the volume."}));
  RemoteWindow().Hide();
  RemoteWindow().Show();
  RemoteWindow().Lbl_AudioMin_Click();
  RemoteWindow().Lbl_AudMax_Click();
  EXPECT_EQ(dlg_->calls.size(), 1u);
  EXPECT_TRUE(mixer_->sets.empty());
}

TEST_F(RemoteWindowTest, TheSelectorCyclesNotesCloudsNoneAndPutsTheCommandTimerBack) {
  mixer_->addControl(mixer::kDstSpeakers, mixer::kPeakMeter, 0, 32768);
  StartOn({"tone.mp3", "clip.mpg"});
  FrmFileOpen& f = MainForm();
  FrmControl& r = RemoteWindow();
  r.Show();
  ASSERT_TRUE(f.Timer6.isActive());
  struct Step {
    const char* mode;
    bool sprites, clouds, menu;
  };
  const std::vector<Step> cycle = {{"Notes", true, false, true},  {"Clouds", false, true, true},
                                   {"None", false, false, false}, {"Notes", true, false, true}};
  for (const Step& s : cycle) {
    r.Lbl_AniRC_Click();
    EXPECT_EQ(r.AnimationMode, s.mode);
    EXPECT_EQ(RemoteAnimation().Visible(), s.sprites) << s.mode;
    EXPECT_EQ(Clouds().Visible(), s.clouds) << s.mode;
    EXPECT_EQ(f.Checked(menus::mnu_AniRC), s.menu) << s.mode;
    // The command poll carries hand-overs and clip ends: it runs again once the command is done.
    EXPECT_TRUE(f.Timer6.isActive()) << s.mode;
  }
  EXPECT_EQ(EffectsWindow().Timer2.interval(), 65);
  EXPECT_TRUE(EffectsWindow().Timer2.isActive());
  EXPECT_FALSE(f.Checked(menus::mnu_ShowSlider));
  EXPECT_TRUE(dlg_->calls.empty());
  // The clouds played the program folder's clip.
  EXPECT_TRUE(world_.called("open", QString::fromStdString((prog_ / "Cloud.m1v").string())));
}

TEST_F(RemoteWindowTest, TheSelectorRefusesVideoAndMiniModeAndOnlyStopsDuringACoverShow) {
  StartOn({"clip.mpg", "tone.mp3"});
  FrmFileOpen& f = MainForm();
  FrmControl& r = RemoteWindow();
  r.Show();
  f.SetChecked(menus::mnu_ShowSlider, true);
  r.Lbl_AniRC_Click();
  ASSERT_EQ(dlg_->calls.size(), 1u);
  EXPECT_EQ(dlg_->calls[0].prompt, "Remote control animations are only available\non CD-Audio and MP3 playback.");
  EXPECT_EQ(dlg_->calls[0].title, "Remote Control Animations");
  EXPECT_EQ(dlg_->calls[0].style, dialogs::Information);
  EXPECT_FALSE(f.Checked(menus::mnu_ShowSlider));
  EXPECT_EQ(EffectsWindow().Timer2.interval(), 70);
  EXPECT_FALSE(RemoteAnimation().Visible());
  EXPECT_TRUE(r.AnimationMode.empty());
  EXPECT_TRUE(f.Timer6.isActive());

  f.SetChecked(menus::mnu_Easy, true);  // the preview of the selected entry shows the remote again
  f.filList->setCurrentRow(1);
  QCoreApplication::processEvents();
  r.Show();
  gMiniMode = true;
  r.Lbl_AniRC_Click();
  EXPECT_TRUE(gAnimsStopped);
  EXPECT_FALSE(RemoteAnimation().Visible());
  EXPECT_TRUE(r.AnimationMode.empty());
  gMiniMode = false;

  r.Show();  // the mini-mode layout hid it
  r.Lbl_AniRC_Click();
  ASSERT_TRUE(RemoteAnimation().Visible());
  Cover().Show();
  r.Lbl_AniRC_Click();
  EXPECT_FALSE(RemoteAnimation().Visible());
  EXPECT_EQ(r.AnimationMode, "Notes");
}

TEST_F(RemoteWindowTest, TheSpritesFollowTheMeterAndNeverPassTheLastOne) {
  mixer_->addControl(mixer::kDstSpeakers, mixer::kPeakMeter, 0, 32768);
  mixer_->levels = {999, -25000, 10000};
  StartOn({"tone.mp3", "clip.mpg"});
  Effects& e = EffectsWindow();
  e.Random = [] { return 0.5; };
  e.Form_Load();
  ASSERT_EQ(e.MeterMode, 1);
  struct Expect {
    int speed, count, picture;
  };
  for (const Expect& x : {Expect{0, 0, 4}, Expect{25, 110, 3}, Expect{2, 4, 3}}) {
    e.Timer2_Timer();
    EXPECT_EQ(e.speed, x.speed);
    EXPECT_EQ(e.count, x.count);
    EXPECT_EQ(e.facePicture, x.picture);
  }
  // Sprites that moved drew notes on the surface.
  EXPECT_GT(e.framesDrawn, 0);
  bool lit = false;
  for (int y = 0; y < e.picBackground.height() && !lit; ++y)
    for (int x = 0; x < e.picBackground.width() && !lit; ++x) lit = (e.picBackground.pixel(x, y) & 0xFFFFFF) != 0;
  EXPECT_TRUE(lit);

  // Meter mode 2 with a small input meter: the count stops at the last sprite.
  ResetRemoteWindows();
  mixer_->lines.clear();
  mixer_->addControl(mixer::kSrcWaveOut, mixer::kPeakMeter, 0, 32768);
  mixer_->addControl(mixer::kSrcMicrophone, mixer::kPeakMeter, 0, 150);
  mixer_->levels = {32767};
  Effects& two = EffectsWindow();
  two.Random = [] { return 0.0; };
  two.Form_Load();
  ASSERT_EQ(two.MeterMode, 2);
  EXPECT_EQ(two.Scale, 2);
  two.Timer2_Timer();
  EXPECT_EQ(two.count, 200);

  // No output meter: the first tick switches the timer off.
  ResetRemoteWindows();
  mixer_->lines.clear();
  Effects& none = EffectsWindow();
  none.Form_Load();
  EXPECT_TRUE(gNoLevelMeter);
  none.Timer2.start();
  none.Timer2_Timer();
  EXPECT_FALSE(none.Timer2.isActive());
}

TEST_F(RemoteWindowTest, StopitLeavesTheCloudsAloneAndStartWithTheRemoteHiddenUnloads) {
  StartOn({"tone.mp3", "clip.mpg"});
  FrmFileOpen& f = MainForm();
  Effects& e = EffectsWindow();
  e.Start(false);  // the remote is hidden
  EXPECT_FALSE(e.Loaded());
  EXPECT_FALSE(e.Visible());
  RemoteWindow().Show();
  e.Start(true);
  ASSERT_TRUE(Clouds().Visible());
  e.Stopit();
  EXPECT_TRUE(Clouds().Visible());
  EXPECT_TRUE(f.Checked(menus::mnu_AniRC));
}

TEST_F(RemoteWindowTest, DraggingTheRemoteStopsTheAnimationAndRestartsItBesideTheNewPlace) {
  StartOn({"tone.mp3", "clip.mpg"});
  FrmControl& r = RemoteWindow();
  r.Show();
  r.Lbl_AniRC_Click();
  r.Lbl_AniRC_Click();  // clouds
  ASSERT_TRUE(Clouds().Visible());
  r.Form_MouseDown(1, 0);
  EXPECT_FALSE(Clouds().Visible());
  EXPECT_TRUE(r.AnimationWasOn);
  r.Left = 3000;
  r.Top = 1500;
  r.Form_MouseUp(1, 0);
  EXPECT_TRUE(Clouds().Visible());
  EXPECT_FALSE(RemoteAnimation().Visible());
  EXPECT_EQ(CloudsWindowOf().pos(), QPoint(TwipsToPixelsX(3000 + 1800), TwipsToPixelsY(1500 + 980)));
}

TEST_F(RemoteWindowTest, StepsOnTheMainPlayerStopAtTheClipsEnds) {
  StartOn({"clip.mpg", "clip.avi"});
  FrmFileOpen& f = MainForm();
  FrmControl& r = RemoteWindow();
  media::MediaPlayer* p = f.Med_Preview;
  ASSERT_FALSE(p->FileName().isEmpty());
  p->setDisplayMode(1);
  const double frames = p->Duration();  // 4 s at 25 frames
  ASSERT_GT(frames, 10);
  p->setCurrentPosition(frames - 1);
  r.Adv1();
  EXPECT_DOUBLE_EQ(p->CurrentPosition(), frames - 1);  // within one unit of the end: not moved
  EXPECT_EQ(p->DisplayMode(), 1);
  p->setCurrentPosition(10);
  r.Adv5();
  EXPECT_DOUBLE_EQ(p->CurrentPosition(), 15);
  r.Rew1();
  EXPECT_DOUBLE_EQ(p->CurrentPosition(), 14);
  p->setCurrentPosition(5);
  r.Rew5();
  EXPECT_DOUBLE_EQ(p->CurrentPosition(), 5);
  EXPECT_FALSE(gPreviewPlaying);
}

TEST_F(RemoteWindowTest, MuteTwiceMutesAndUnmutesWithTheMarkBetween) {
  StartOn({"clip.mpg", "clip.avi"});
  FrmFileOpen& f = MainForm();
  FrmControl& r = RemoteWindow();
  f.SetChecked(menus::mnu_Audio, false);
  r.Lbl_Mute_Click();
  EXPECT_EQ(r.Lbl_Mute->text(), "X");
  EXPECT_TRUE(f.Checked(menus::mnu_Audio));
  EXPECT_TRUE(f.Med_Preview->Mute());
  r.Lbl_Mute_Click();
  EXPECT_EQ(r.Lbl_Mute->text(), "");
  EXPECT_FALSE(f.Checked(menus::mnu_Audio));
  EXPECT_FALSE(f.Med_Preview->Mute());
}

TEST_F(RemoteWindowTest, NextAndPreviousOnTheMainWindowAndThroughTheKeys) {
  StartOn({"clip.mpg", "clip.avi"});
  FrmFileOpen& f = MainForm();
  FrmControl& r = RemoteWindow();
  f.filList->setCurrentRow(0);
  f.Timer7.start();
  r.Form_KeyUp(remote::kKeyDown, 0);
  EXPECT_EQ(f.iCurMov(), 2);
  EXPECT_FALSE(f.Timer7.isActive());
  EXPECT_TRUE(f.Timer6.isActive() && f.Timer1.isActive() && f.Timer5.isActive());
  // On the last entry Next previews nothing.
  r.Lbl_NextMov_Click();
  EXPECT_EQ(f.iCurMov(), 2);
  r.Form_KeyUp(remote::kKeyUp, remote::kAltMask);
  EXPECT_EQ(f.iCurMov(), 1);
  r.Lbl_PrevMov_Click();
  EXPECT_EQ(f.iCurMov(), 1);
  // Keys are ignored during a RealMedia show.
  gRealShowActive = true;
  r.Form_KeyUp(remote::kKeyDown, 0);
  EXPECT_EQ(f.iCurMov(), 1);
  gRealShowActive = false;
}

TEST_F(RemoteWindowTest, NextAndPreviousDuringShowsSetTheShowsFlagsAndPosition) {
  StartOn({"clip.mpg", "clip.avi"});
  FrmControl& r = RemoteWindow();
  MainForm().hide();
  Cover().Show();
  gShowPos = 2;
  r.Lbl_NextMov_Click();  // the last entry: nothing
  EXPECT_FALSE(gShowClipDone);
  gShowPos = 1;
  r.Lbl_NextMov_Click();
  EXPECT_TRUE(gShowClipDone && gShowUserInput);
  gShowClipDone = gShowUserInput = false;
  gShowPos = 2;
  r.Lbl_PrevMov_Click();
  EXPECT_EQ(gShowPos, 0);  // by 2 on the cover window
  EXPECT_TRUE(gShowClipDone && gShowUserInput);
  Cover().Hide();

  gShowClipDone = gShowUserInput = false;
  ShowRMWindow().show();
  gShowPos = 2;
  r.Lbl_PrevMov_Click();
  EXPECT_EQ(gShowPos, -1);  // by 3 on the RealMedia window
  EXPECT_TRUE(gShowClipDone && gShowUserInput);
  gShowClipDone = gShowUserInput = false;
  r.Lbl_NextMov_Click();
  EXPECT_TRUE(gShowClipDone && gShowUserInput);
  UnloadShowRMWindow();
}

// Space on the remote during a show pauses the show's player and plays it again, as that player
// plays, whatever the preview's flag was left at when the show began.
TEST_F(RemoteWindowTest, SpaceDuringAShowPausesAndPlaysTheShowsPlayer) {
  StartOn({"clip.mpg", "clip.avi"});
  FrmControl& r = RemoteWindow();
  MainForm().filList->setCurrentRow(0);
  MainForm().hide();
  Cover().Show();
  media::MediaPlayer* cover = Cover().Med_Saver;
  ASSERT_NE(cover, nullptr);
  cover->setClipSource(QString::fromStdString((media_ / "clip.mpg").string()));
  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag ? "the flag set" : "the flag clear");
    cover->StartPlayback();
    ASSERT_FALSE(cover->engine()->paused());
    gPreviewPlaying = flag;
    r.Form_KeyUp(' ', 0);
    EXPECT_TRUE(cover->engine()->paused()) << "Space did not pause";
    r.Form_KeyUp(' ', 0);
    EXPECT_FALSE(cover->engine()->paused()) << "Space did not play again";
  }
  Cover().Hide();
}

TEST_F(RemoteWindowTest, RepeatOnTheCoverPlayerAndQuitShow) {
  StartOn({"clip.mpg", "clip.avi"});
  FrmControl& r = RemoteWindow();
  r.Show();
  r.Label10_Click();  // the main window is visible: the hot spot goes grey, nothing else
  EXPECT_FALSE(r.Label10->isEnabled());
  EXPECT_FALSE(gRemoteRepeat);
  MainForm().hide();
  Cover().Show();
  media::MediaPlayer* cover = Cover().Med_Saver;
  ASSERT_NE(cover, nullptr);
  gCurMovieIdx = 1;
  r.Label10_Click();
  EXPECT_TRUE(r.Label10->isEnabled());
  EXPECT_EQ(r.Label10->text(), "On");
  EXPECT_TRUE(gRemoteRepeat);
  EXPECT_EQ(cover->PlayCount(), 10000);
  EXPECT_TRUE(gMovies.Item(1).RemoteRepeat());
  r.Label10_Click();
  EXPECT_EQ(r.Label10->text(), "");
  EXPECT_FALSE(gRemoteRepeat);
  EXPECT_EQ(cover->PlayCount(), 1);
  EXPECT_FALSE(gMovies.Item(1).LoopForever());

  gShowSavedLoop = true;
  r.Label1_Click();
  EXPECT_TRUE(gShowStop && gShowUserInput && gShowClipDone);
  EXPECT_TRUE(gMovies.Item(1).LoopForever());
  EXPECT_FALSE(r.Visible());
}

TEST_F(RemoteWindowTest, ShiftReleaseOverPlayStartsReversePlayOnVideoOnly) {
  StartOn({"clip.avi", "tone.mp3"});
  FrmFileOpen& f = MainForm();
  FrmControl& r = RemoteWindow();
  f.filList->setCurrentRow(0);
  r.Lbl_Play_MouseUp(1, remote::kShiftMask);
  EXPECT_TRUE(f.Timer7.isActive());
  r.Lbl_Play_MouseUp(1, 0);
  EXPECT_FALSE(f.Timer7.isActive());
  f.filList->setCurrentRow(1);
  f.Timer7.start();
  r.Lbl_Play_MouseUp(1, remote::kShiftMask);
  EXPECT_FALSE(f.Timer7.isActive());
}

TEST_F(RemoteWindowTest, OnAnEmptyCollectionTheTransportButtonsOpenTheAddDialog) {
  StartOn({});
  FrmControl& r = RemoteWindow();
  for (auto command : {&FrmControl::Lbl_Play_Click, &FrmControl::Lbl_Pause_Click, &FrmControl::Adv1,
                       &FrmControl::Lbl_20_Click}) {
    dlg_->calls.clear();
    (r.*command)();
    EXPECT_EQ(Count("Open"), 1);
  }
}

TEST_F(RemoteWindowTest, ShowSliderWithoutAShowTogglesOnlyTheMainSliderAndTheReadoutStopsItself) {
  StartOn({"clip.mpg", "clip.avi"});
  FrmFileOpen& f = MainForm();
  FrmControl& r = RemoteWindow();
  r.Show();
  EXPECT_TRUE(r.Timer1.isActive());
  r.Timer1_Timer();  // no show on the cover window: the readout switches itself off
  EXPECT_FALSE(r.Timer1.isActive());
  const bool slider = f.Checked(menus::mnu_ShowSlider);
  r.Lbl_ShowSlider_Click();
  EXPECT_EQ(f.Checked(menus::mnu_ShowSlider), !slider);
  EXPECT_FALSE(r.Timer1.isActive());
  EXPECT_FALSE(r.Lbl_Tim->isVisible());
  // During a cover show the readout and its timer switch together.
  Cover().Show();
  r.Lbl_ShowSlider_Click();
  EXPECT_TRUE(r.Timer1.isActive());
  EXPECT_TRUE(r.Lbl_Tim->isVisible());
  r.Lbl_ShowSlider_Click();
  EXPECT_FALSE(r.Timer1.isActive());
  EXPECT_FALSE(r.Lbl_Tim->isVisible());
}

}  // namespace
}  // namespace vyro
