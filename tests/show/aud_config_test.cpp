// The audio animation on the window and the simulated players: its stop, the clips following each
// other beside an audio entry, and the clip list editor opened through its hook.
#include "base/colour.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "playback/playback_state.h"
#include "remote/effects.h"
#include "remote/remote_state.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/store_calls.h"
#include "settings_windows/frm_posit.h"
#include "settings_windows/settings_hooks.h"
#include "settings_windows/settings_rules.h"
#include "shell/windows.h"
#include "show/frm_aud_config.h"
#include "show/show_state.h"
#include "store/audmovies.h"
#include "store/collection.h"
#include "support/main_window_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <gtest/gtest.h>

#include <algorithm>

namespace vyro {
namespace {

class Animation : public test::StartedWindowTest {
 protected:
  void SetUp() override {
    test::StartedWindowTest::SetUp();
    auto pump = [this] {
      world_.advance(10);
      QCoreApplication::processEvents();
    };
    MainForm().SetPreviewClock([this] { return world_.now(); }, pump);
  }
  void TearDown() override {
    if (MainFormLoaded()) {
      MainForm().SetPreviewClock({}, {});
      MainForm().AudConfigHook = {};
    }
    settings_windows::Hooks().modal = {};
    settings_windows::Frm_Posit().Unload();
    gMiniMode = false;
    ResetRemoteWindows();
    test::StartedWindowTest::TearDown();
  }
  void AddAnimationClip(const std::string& name, int playTimeFrames) {
    AudMovies a;
    a.Path(media_.string() + "/");
    a.MovieName(name);
    a.MoviePlayTime(Variant::Long(playTimeFrames));
    a.PlayCount(1);
    a.Playspeed(Variant::Long(1));
    gAudMovies.Add(std::move(a));
  }
  // Two clips beside tone.mp3, previewed as entry 3: the animation runs.
  void PlayAnimationBesideATone() {
    AddAnimationClip("clip.avi", 25);
    AddAnimationClip("clip.mpg", 25);
    PreviewATone();
  }
  // tone.mp3 previewed as entry 3, with the animations shown and started by themselves.
  void PreviewATone() {
    FrmFileOpen& f = MainForm();
    gSettings.ShowVids(true);
    gSettings.CDAutoAnim(true);
    Movie tone;
    tone.Path(media_.string() + "/");
    tone.MovieName("tone.mp3");
    gMovies.Add(std::move(tone));
    f.filList->addItem("tone.mp3");
    f.filList->setCurrentRow(2);
    f.PreviewMovie(3, true);
  }
  // One animation tick, 650 ms of the players' time after the last.
  void AnimationTick() {
    world_.advance(650);
    QCoreApplication::processEvents();
    MainForm().Timer4_Timer();
  }
};

TEST_F(Animation, EndAnimStopsParksAndEmptiesTheClipButLeavesItsPlayingFlag) {
  FrmFileOpen& f = MainForm();
  world_.addClip(QString::fromStdString(media_.string() + "/anim.avi"), {});
  f.Med_AudAnim->setFileName(QString::fromStdString(media_.string() + "/anim.avi"));
  shell::SetLeft(f.Med_AudAnim, 100);
  f.Med_AudAnim->show();
  f.Label2->setText("Anim ON");
  QFont italic = f.Label2->font();
  italic.setItalic(true);
  f.Label2->setFont(italic);
  f.Timer4.start();
  gAnimClipPlaying = true;
  f.EndAnim();
  EXPECT_TRUE(gAnimsStopped);
  EXPECT_EQ(f.Label2->text(), "Anim OFF");
  EXPECT_FALSE(f.Label2->font().italic());
  EXPECT_FALSE(f.Timer4.isActive());
  EXPECT_FALSE(f.Med_AudAnim->isVisible());
  EXPECT_TRUE(f.Med_AudAnim->FileName().isEmpty());
  EXPECT_EQ(shell::Left(f.Med_AudAnim), 20000);
  EXPECT_TRUE(gAnimClipPlaying);
}

TEST_F(Animation, TwoClipsFollowEachOtherMutedBesideAnAudioEntry) {
  FrmFileOpen& f = MainForm();
  PlayAnimationBesideATone();
  ASSERT_TRUE(f.Timer4.isActive());
  std::vector<std::string> clips;
  for (int tick = 0; tick < 20 && clips.size() < 3; ++tick) {
    world_.advance(650);
    QCoreApplication::processEvents();
    f.Timer4_Timer();
    const QString file = f.Med_AudAnim->FileName();
    if (file.isEmpty()) continue;
    EXPECT_TRUE(f.Med_AudAnim->Mute());
    const std::string name = file.mid(file.lastIndexOf('/') + 1).toStdString();
    if (clips.empty() || clips.back() != name) clips.push_back(name);
  }
  EXPECT_EQ(clips, (std::vector<std::string>{"clip.avi", "clip.mpg", "clip.avi"}));
  EXPECT_EQ(f.Label2->text(), "Anim ON");
}

TEST_F(Animation, TheEditorAddsAClipWithItsWholeLengthAndRemovesIt) {
  FrmFileOpen& f = MainForm();
  gSettings.IsDirty(false);
  // A long clip: more frames than a 16-bit bar holds.
  media::sim::Clip longClip;
  longClip.duration = 1400;
  const std::string longName = media_.string() + "/long.avi";
  world_.addClip(QString::fromStdString(longName), longClip);
  dialogs::FileDialogResult chosen;
  chosen.files = {longName};
  dlg_->queueOpen(chosen);
  bool ran = false;
  f.AudConfigHook = [&](show::frm_AudConfig& d) {
    ran = true;
    d.show();
    EXPECT_TRUE(d.Tb_FileTab->isHidden());
    d.Command1_Click();
    ASSERT_EQ(gAudMovies.Count(), 1);
    EXPECT_EQ(d.Tb_FileTab->count(), 1);
    EXPECT_EQ(d.Tb_FileTab->tabText(0).toStdString(), "Clip - 1 long.avi");
    EXPECT_EQ(d.VScroll1->maximum(), 35000);
    EXPECT_EQ(d.Text1->text().toStdString(), "35000");
    EXPECT_EQ(gAudMovies.Item(1).MoviePlayTime().toString(), "35000");
    EXPECT_EQ(d.Label6->text().toStdString(), "1");
    EXPECT_TRUE(gSettings.IsDirty());
    // The speed bar at its top: 0.1.
    d.VScroll3->setValue(1);
    EXPECT_EQ(gAudMovies.Item(1).Playspeed().toString(), "0.1");
    // A typed text that is no number becomes the length again.
    d.Text1->setText("abc");
    d.Text1_LostFocus();
    EXPECT_EQ(d.Text1->text().toStdString(), "35000");
    d.Command2_Click();
    EXPECT_EQ(gAudMovies.Count(), 0);
    EXPECT_TRUE(d.MediaPlayer1->isHidden());
    d.Command4_Click();
  };
  f.mnu_AudConfigure_Click();
  EXPECT_TRUE(ran);
}

TEST_F(Animation, TheEditorRefusesTheTwoHundredFiftyFirstClip) {
  FrmFileOpen& f = MainForm();
  for (int i = 0; i < 250; ++i) AddAnimationClip("clip.avi", 25);
  dialogs::FileDialogResult chosen;
  chosen.files = {media_.string() + "/clip.mpg"};
  dlg_->queueOpen(chosen);
  f.AudConfigHook = [&](show::frm_AudConfig& d) {
    d.Command1_Click();
    EXPECT_EQ(gAudMovies.Count(), 250);
  };
  f.mnu_AudConfigure_Click();
  EXPECT_EQ(Count("MsgBox"), 1);
}

// The editor's two options are changes of the collection like its clips: closing the program
// afterwards asks to save them. Opening the editor, which ticks the boxes from the settings, changes
// nothing.
TEST_F(Animation, TheEditorsOptionsAreChangesThatClosingOffersToSave) {
  struct Case {
    const char* what;
    bool tickRandom, tickAutoLaunch;
  };
  const Case cases[] = {
      {"random order", true, false},
      {"automatic start", false, true},
      {"opened and closed only", false, false},
  };
  FrmFileOpen& f = MainForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gSettings.AnimMovRand(false);
    gSettings.CDAutoAnim(true);
    gSettings.IsDirty(false);
    ASSERT_FALSE(shell::AnyChanged());
    f.AudConfigHook = [&](show::frm_AudConfig& d) {
      d.show();
      EXPECT_FALSE(d.Check2->isChecked());
      EXPECT_TRUE(d.Check4->isChecked());
      if (c.tickRandom) d.Check2->click();
      if (c.tickAutoLaunch) d.Check4->click();
      d.Command4_Click();
    };
    f.mnu_AudConfigure_Click();
    EXPECT_EQ(gSettings.AnimMovRand(), c.tickRandom);
    EXPECT_EQ(gSettings.CDAutoAnim(), !c.tickAutoLaunch);
    const bool changed = c.tickRandom || c.tickAutoLaunch;
    EXPECT_EQ(shell::AnyChanged(), changed);
    if (!changed) continue;
    // Cancel in the save question: the program runs on with the change.
    dlg_->calls.clear();
    dlg_->queueAnswer(dialogs::Cancel);
    EXPECT_FALSE(Ends([&] { f.Label16_Click(); }));
    ASSERT_EQ(Count("MsgBox"), 1);
    EXPECT_EQ(dlg_->calls[0].prompt, "Do you want to save the changes you made to 'VyroView.INI' ?");
  }
}

// A side-menu word holds the playing animation still while its menu is up and plays it on after;
// the File word plays it on only while the animation switch shows too.
TEST_F(Animation, ASideMenuHoldsTheAnimationWhileItsMenuIsUp) {
  struct Case {
    const char* what;
    Label* FrmFileOpen::*word;
    bool switchShown;
    bool playsAfter;
  };
  const Case cases[] = {
      {"Media", &FrmFileOpen::Label5, true, true},
      {"Help, switch hidden", &FrmFileOpen::Label9, false, true},
      {"File", &FrmFileOpen::Label4, true, true},
      {"File, switch hidden", &FrmFileOpen::Label4, false, false},
  };
  FrmFileOpen& f = MainForm();
  PlayAnimationBesideATone();
  for (int tick = 0; tick < 20 && f.Med_AudAnim->FileName().isEmpty(); ++tick) AnimationTick();
  ASSERT_TRUE(f.Med_AudAnim->isVisible());
  media::Engine* anim = f.Med_AudAnim->engine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.Med_AudAnim->StartPlayback();
    ASSERT_FALSE(anim->paused());
    f.Label2->setVisible(c.switchShown);
    std::vector<bool> pausedWhileUp;
    f.PopupHook = [&](QMenu*) { pausedWhileUp.push_back(anim->paused()); };
    emit (f.*c.word)->Click();
    EXPECT_EQ(pausedWhileUp, std::vector<bool>{true});
    EXPECT_EQ(!anim->paused(), c.playsAfter);
  }
  f.PopupHook = {};
}

// The animation player plays a clip's section, from its start to its play time (in frames), as
// many times as the clip's play count says; then the clip ends and the next one follows.
TEST_F(Animation, AClipPlaysItsSectionAsOftenAsItsPlayCount) {
  FrmFileOpen& f = MainForm();
  AddAnimationClip("clip.avi", 25);  // 1 s of the 4 s clip at 25 frames a second
  gAudMovies.Item(1).PlayCount(2);
  PreviewATone();
  ASSERT_TRUE(f.Timer4.isActive());
  // The test ticks the animation timer itself.
  f.Timer4.setInterval(24 * 3600 * 1000);
  f.Timer4_Timer();
  media::MediaPlayer& p = *f.Med_AudAnim;
  ASSERT_TRUE(p.FileName().endsWith("clip.avi"));
  ASSERT_TRUE(gAnimClipPlaying);
  EXPECT_DOUBLE_EQ(p.SelectionStart(), 0);
  EXPECT_DOUBLE_EQ(p.SelectionEnd(), 1.0);
  EXPECT_EQ(p.PlayCount(), 2);
  // Half way through the second play: back near the section's start, the clip still playing.
  world_.advance(1500);
  QCoreApplication::processEvents();
  EXPECT_NEAR(p.PlayPositionSeconds(), 0.5, 0.05);
  f.Timer4_Timer();
  EXPECT_TRUE(gAnimClipPlaying);
  // After the second play the clip has ended at its play time.
  world_.advance(700);
  QCoreApplication::processEvents();
  EXPECT_FALSE(gAnimClipPlaying);
  EXPECT_NEAR(p.PlayPositionSeconds(), 1.0, 0.05);
}

// A left click on the playing animation: in minimal details or mini mode the position editor opens
// modally (the remote control out of the way); in normal details a box explains how to get there.
TEST_F(Animation, ALeftClickOpensThePositionEditorInMinimalDetailsOrMiniModeAndExplainsOtherwise) {
  struct Case {
    const char* what;
    bool minimal, mini;
    bool editor, box, toolbar;
  };
  const Case cases[] = {
      {"normal details", false, false, false, true, false},
      {"minimal details", true, false, true, false, false},
      {"mini mode", false, true, true, false, true},
  };
  FrmFileOpen& f = MainForm();
  std::vector<std::string> modal;
  settings_windows::Hooks().modal = [&](QDialog& d) { modal.push_back(d.objectName().toStdString()); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modal.clear();
    dlg_->calls.clear();
    f.SetChecked(menus::mnu_AllDetOff, c.minimal);
    gMiniMode = c.mini;
    f.Img_Toolbar->hide();
    RemoteControl().Show();
    emit f.Med_AudAnim->Clicked(1, 0, 0, 0);
    EXPECT_EQ(modal, c.editor ? std::vector<std::string>{"Frm_Posit"} : std::vector<std::string>{});
    EXPECT_EQ(Count("MsgBox"), c.box ? 1 : 0);
    if (c.box) {
      EXPECT_EQ(dlg_->calls.back().title, "Video Animations");
    }
    EXPECT_EQ(RemoteControl().Visible(), !c.editor);
    EXPECT_EQ(!f.Img_Toolbar->isHidden(), c.toolbar);
    settings_windows::Frm_Posit().Unload();
    gMiniMode = false;
  }
  f.SetChecked(menus::mnu_AllDetOff, false);
}

// The position editor works on the clip the animation last started: one value, gCurAnimIdx.
TEST_F(Animation, ThePositionEditorKeepsThePlaceOfTheClipPlayingNow) {
  FrmFileOpen& f = MainForm();
  settings_windows::Hooks().curAnimIdx = {};
  PlayAnimationBesideATone();
  for (int tick = 0; tick < 20 && gCurAnimIdx != 2; ++tick) {
    AnimationTick();
    EXPECT_EQ(settings_windows::CurAnimIdx(), gCurAnimIdx);
  }
  ASSERT_EQ(gCurAnimIdx, 2);
  ASSERT_TRUE(gAudioDisplayOn);
  f.SetChecked(menus::mnu_AllDetOff, true);
  const int32_t sizeBefore = gAudMovies.Item(1).Size();
  bool done = false;
  settings_windows::Hooks().modal = [&](QDialog&) {
    settings_windows::FrmPosit* w = settings_windows::Frm_Posit().Window();
    ASSERT_NE(w, nullptr);
    shell::SetWidth(f.Med_AudAnim, 2345);
    w->Command2_Click();
    done = true;
  };
  emit f.Med_AudAnim->Clicked(1, 0, 0, 0);
  EXPECT_TRUE(done);
  EXPECT_EQ(gAudMovies.Item(2).Size(), settings_windows::Whole(shell::Width(f.Med_AudAnim)));
  EXPECT_EQ(gAudMovies.Item(1).Size(), sizeBefore);
  f.SetChecked(menus::mnu_AllDetOff, false);
}

// The toggle's look at design; the switch-on makes it italic, and the next tick turns its caption to
// "Anim ON" leaving the italics, which only the stop clears.
TEST_F(Animation, TheToggleKeepsItsItalicsFromTheSwitchOnUntilTheStop) {
  FrmFileOpen& f = MainForm();
  Label* t = f.Label2;
  // Its design look (the start's stop took the italics and wrote "Anim OFF").
  EXPECT_EQ(t->foreColour(), Rgb(0xff, 0, 0));
  EXPECT_EQ(t->font().family(), "Arial");
  EXPECT_EQ(t->font().pointSizeF(), 7.5);
  EXPECT_TRUE(t->font().bold());
  EXPECT_EQ(t->toolTipText(), "Click to switch the Audio Animations ON/OFF");
  PlayAnimationBesideATone();
  ASSERT_TRUE(f.Timer4.isActive());
  f.EndAnim();
  EXPECT_FALSE(t->font().italic());
  t->setText("Anim OFF");
  f.Label2_Click();
  EXPECT_EQ(t->text(), "Anim OFF");
  EXPECT_TRUE(t->font().italic());
  AnimationTick();
  EXPECT_EQ(t->text(), "Anim ON");
  EXPECT_TRUE(t->font().italic());
  AnimationTick();
  EXPECT_TRUE(t->font().italic());
  f.EndAnim();
  EXPECT_EQ(t->text(), "Anim OFF");
  EXPECT_FALSE(t->font().italic());
}

// A clip too large for its place in minimal details shows the green "Anim Oversize" warning over
// the fall-back box, where a click on it explains and moves on to the next clip.
TEST_F(Animation, AnOversizedClipShowsTheWarningWhoseClickExplainsAndMovesOn) {
  FrmFileOpen& f = MainForm();
  Label* l = f.Lbl_Oversize;
  EXPECT_EQ(l->text(), "Anim Oversize");
  EXPECT_EQ(l->foreColour(), Rgb(0, 0xff, 0));
  EXPECT_EQ(l->font().family(), "Arial");
  EXPECT_EQ(l->font().pointSizeF(), 7.5);
  EXPECT_TRUE(l->font().bold());
  EXPECT_TRUE(l->font().italic());
  EXPECT_EQ(l->toolTipText(), "Anim is Oversized or positioned off screen for this display mode");
  PlayAnimationBesideATone();
  for (int i = 1; i <= gAudMovies.Count(); ++i) gAudMovies(i).Size(20000);
  f.SetChecked(menus::mnu_AllDetOff, true);
  for (int tick = 0; tick < 5 && l->isHidden(); ++tick) AnimationTick();
  ASSERT_FALSE(l->isHidden());
  ASSERT_TRUE(gAnimClipPlaying);
  // The label is what a click at its middle reaches, and the click explains.
  const QPoint middle = l->geometry().center();
  QWidget* reached = f.childAt(middle);
  ASSERT_EQ(reached, l) << (reached ? reached->objectName().toStdString() : "nothing");
  dlg_->calls.clear();
  const QPointF at(l->width() / 2.0, l->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, l->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, l->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(l, &press);
  QCoreApplication::sendEvent(l, &release);
  ASSERT_EQ(Count("MsgBox"), 1);
  EXPECT_EQ(dlg_->calls.back().title, "Vyro - Animation Oversize Warning");
  EXPECT_FALSE(gAnimClipPlaying);
  f.SetChecked(menus::mnu_AllDetOff, false);
}

// The editor entry rests the remote's sprite animation only while its timer runs: a sprite window
// that shows without its timer (no level meter) stays.
TEST_F(Animation, TheEditorEntryStopsTheRemotesAnimationOnlyWhileItsTimerRuns) {
  FrmFileOpen& f = MainForm();
  f.AudConfigHook = [](show::frm_AudConfig&) {};
  Effects& e = EffectsWindow();
  RemoteControl().Show();
  e.Start(false);
  ASSERT_TRUE(e.Visible());
  ASSERT_TRUE(e.Timer2.isActive());
  f.mnu_AudConfigure_Click();
  EXPECT_FALSE(e.Visible());
  EXPECT_FALSE(e.Timer2.isActive());
  e.Start(false);
  e.Timer2.stop();
  ASSERT_TRUE(e.Visible());
  f.mnu_AudConfigure_Click();
  EXPECT_TRUE(e.Visible());
}

// The Add dialog's file types as the editor writes them.
TEST_F(Animation, TheAddDialogOffersTheEditorsFileTypes) {
  FrmFileOpen& f = MainForm();
  dlg_->queueOpen(std::nullopt);
  f.AudConfigHook = [](show::frm_AudConfig& d) { d.Command1_Click(); };
  f.mnu_AudConfigure_Click();
  const auto open = std::find_if(dlg_->calls.begin(), dlg_->calls.end(), [](const auto& c) { return c.kind == "Open"; });
  ASSERT_NE(open, dlg_->calls.end());
  EXPECT_EQ(open->request.title, "Add Animation Clip.");
  EXPECT_NE(open->request.filter.find("|Avi Files(*.Avi)|*.Avi|M1v Files(*.M1v)|*.M1v|"), std::string::npos)
      << open->request.filter;
}

// The bars' change events run when the editor sets them, as when the user moves them: a stored
// play time of 12.7 becomes the bar's 13, in the box and the clip; a speed of 1.25 the bar's 1.2.
// The play-time bar's new range alone stores nothing: a shorter clip's tab keeps its play time.
TEST_F(Animation, TheBarsSetByTheEditorRunTheirChangeEvents) {
  FrmFileOpen& f = MainForm();
  media::sim::Clip longClip;
  longClip.duration = 100;
  world_.addClip(QString::fromStdString(media_.string() + "/long.avi"), longClip);
  AddAnimationClip("long.avi", 25);
  AddAnimationClip("clip.mpg", 3);  // 4 s long
  gAudMovies(1).MoviePlayTime(Variant::Double(12.7));
  gAudMovies(1).Playspeed(Variant::Double(1.25));
  bool ran = false;
  f.AudConfigHook = [&](show::frm_AudConfig& d) {
    ran = true;
    d.show();
    EXPECT_EQ(d.VScroll1->value(), 13);
    EXPECT_EQ(d.Text1->text().toStdString(), "13");
    EXPECT_EQ(gAudMovies(1).MoviePlayTime().toString(), "13");
    EXPECT_EQ(d.VScroll3->value(), 12);
    EXPECT_EQ(d.Label6->text().toStdString(), "1.2");
    EXPECT_EQ(gAudMovies(1).Playspeed().toString(), "1.2");
    // A typed play time takes the bar's whole number the same way.
    d.Text1->setText("20.4");
    d.Text1_LostFocus();
    EXPECT_EQ(d.VScroll1->value(), 20);
    EXPECT_EQ(d.Text1->text().toStdString(), "20");
    EXPECT_EQ(gAudMovies(1).MoviePlayTime().toString(), "20");
    d.Tb_FileTab->setCurrentIndex(1);
    EXPECT_EQ(d.VScroll1->maximum(), 4);
    EXPECT_EQ(d.Text1->text().toStdString(), "3");
    EXPECT_EQ(gAudMovies(2).MoviePlayTime().toString(), "3");
    EXPECT_EQ(gAudMovies(1).MoviePlayTime().toString(), "20");
    d.Command4_Click();
  };
  f.mnu_AudConfigure_Click();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace vyro
