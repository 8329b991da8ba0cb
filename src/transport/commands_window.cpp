// The transport commands in the main window: play and pause, the step family with hold-to-repeat,
// the speed and volume hot spots, the RealMedia end events, the key table and reverse play.
#include "transport/transport_part.h"

#include "base/strings.h"
#include "platform/desktop/desktop.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/cd_audio.h"
#include "playback/playback_state.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/windows.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/playlist.h"
#include "transport/transport_commands.h"
#include "transport/transport_state.h"

#include <QCoreApplication>
#include <QListWidget>

namespace vyro::transport {

namespace {

Movie* Entry(FrmFileOpen& w) {
  const int i = w.iCurMov();
  if (i < 1 || i > gMovies.Count()) return nullptr;
  return &gMovies.Item(i);
}

bool& HoldFlag(FrmFileOpen& w, StepMember m) {
  switch (m) {
    case StepMember::Adv1: return w.HoldAdv1;
    case StepMember::Adv5: return w.HoldAdv5;
    case StepMember::Rew1: return w.HoldRew1;
    case StepMember::Rew5: break;
  }
  return w.HoldRew5;
}

std::optional<StepMember> MemberOf(FrmFileOpen& w, Label* hotspot) {
  if (hotspot == w.Lbl_F1Dummy) return StepMember::Adv1;
  if (hotspot == w.Lbl_Adv5dummy) return StepMember::Adv5;
  if (hotspot == w.Lbl_Snglfrbackdummy) return StepMember::Rew1;
  if (hotspot == w.Lbl_Rew5d) return StepMember::Rew5;
  return std::nullopt;
}

Label* HotspotOf(FrmFileOpen& w, StepMember m) {
  switch (m) {
    case StepMember::Adv1: return w.Lbl_F1Dummy;
    case StepMember::Adv5: return w.Lbl_Adv5dummy;
    case StepMember::Rew1: return w.Lbl_Snglfrbackdummy;
    case StepMember::Rew5: break;
  }
  return w.Lbl_Rew5d;
}

}  // namespace

// The space keystroke for the outside viewer goes to the viewer's own window, found by its title;
// with no such window nothing is sent (never to whatever window happens to be active).
void TransportPart::SendSpaceToViewer() {
  const Movie* m = Entry(w_);
  if (!m) return;
  for (const std::string& title : ViewerWindowTitles(m->MovieName())) {
    if (auto id = desktop::FindWindow(title)) {
      desktop::SendKey(*id, desktop::Key::Space);
      return;
    }
  }
}

// ---- play and pause -----------------------------------------------------------------------------

void TransportPart::Img_Play_Click() {
  if (gMovies.Count() == 0) return;
  w_.MarkInFlag = w_.MarkOutFlag = false;
  w_.BuildButton("PLAYON");
  if (w_.Lbl_Speedo->isVisible()) w_.Lbl_Speedo->setText("1.0x");
  Movie* m = Entry(w_);
  if (!m) return;
  if (m->IsTrueQT4()) {
    w_.PreviewMovie(w_.iCurMov(), true);
    SendSpaceToViewer();
    return;
  }
  if (m->IsTrueRM()) {
    // A clip the RealMedia player could not play (it let go of it, saying why) is previewed
    // again: it plays now, or the box says why once more.
    realplayer::RealPlayer& rm = *w_.RealAudio1;
    if (rm.RmSource().isEmpty() && !rm.errorText().isEmpty() && !w_.ShowActive) {
      w_.PreviewMovie(w_.iCurMov(), true);
      return;
    }
    if (w_.RealAudio1->RmPlayable()) {
      w_.RealAudio1->RmPlay();
      if (w_.Lbl_Speedo->isVisible()) w_.Lbl_Speedo->setText("1.0x");
    }
    return;
  }
  if (SubMain::IsSelectedCDTrack()) {
    w_.mnu_CDDBIDNow_Click();
    MCIbas::ResumeCD();
    return;
  }
  media::MediaPlayer* p = w_.Med_Preview;
  p->setPlayRate(1.0);
  p->setOption(1018, true);
  p->setPositionUnit(0);
  w_.ShowSliderStuff(true);
  gAnimClipPlaying = false;
  p->StartPlayback();
  if (p->ClipSource().isEmpty()) {
    w_.PreviewMovie(w_.iCurMov(), true);
    w_.Displaymovieinfo(w_.iCurMov());
    p->setPositionUnit(1);
  }
  QCoreApplication::processEvents();
  if (w_.Checked(menus::mnu_ShowSlider)) {
    w_.Timer5.start();
    gPreviewPlaying = true;
  } else if (gMiniMode) {
    // Outside mini mode the play sprite marks the preview as playing; mini mode draws no sprite,
    // so Play marks it here, and the pause/play toggle pauses it next.
    gPreviewPlaying = true;
  }
}

void TransportPart::Image8_Click() {
  if (gMovies.Count() == 0) return;
  if (!gMiniMode) w_.BuildButton("PAUSEON");
  Movie* m = Entry(w_);
  if (m && m->IsTrueRM()) {
    if (w_.RealAudio1->RmPausable()) w_.RealAudio1->RmPause();
    return;
  }
  if (m && SubMain::IsSelectedCDTrack()) {
    shell::Skip([] { MCIbas::PauseCD(); });
    return;
  }
  w_.Med_Preview->PausePlayback();
  gPreviewPlaying = false;
}

// The toggles ask the player itself, not gPreviewPlaying, which only some roads to playing or
// pausing keep: mini mode draws no sprites. Reverse play counts as playing: it holds the player
// paused between its steps, and the toggle's Pause ends it.
bool TransportPart::PreviewPlaying() {
  if (w_.Timer7.isActive()) return true;
  const Movie* m = Entry(w_);
  if (m && m->IsTrueRM()) return w_.RealAudio1->RmPausable();
  return w_.Med_Preview->Playing();
}

void TransportPart::Lbl_PlayGraphic_Click() {
  w_.Timer8.stop();
  w_.MarkInFlag = w_.MarkOutFlag = w_.SlideFlag = false;
  if (gMovies.Count() > 0)
    Img_Play_Click();
  else
    NonLoaded();
}

void TransportPart::Lbl_PauseGraphic_Click() {
  w_.Timer8.stop();
  if (gMovies.Count() == 0) return;
  Movie* m = Entry(w_);
  if (m && m->IsTrueQT4()) {
    w_.PreviewMovie(w_.iCurMov(), true);
    SendSpaceToViewer();
    w_.BuildButton("PAUSEON");
    return;
  }
  if (!SubMain::IsSelectedCDTrack()) {
    if (PreviewPlaying()) {
      Image8_Click();
      w_.Timer7.stop();
    } else {
      Lbl_PlayGraphic_Click();
    }
    return;
  }
  // The drive is asked, as the player is for a clip: mini mode draws no sprites, which keep the
  // CD flag.
  if (MCIbas::CDPlaying()) {
    MCIbas::PauseCD();
    w_.BuildButton("PAUSEON");
  } else {
    MCIbas::ResumeCD();
    w_.BuildButton("PLAYON");
  }
}

// ---- the step family ----------------------------------------------------------------------------

void TransportPart::Step(StepMember member) {
  if (gMovies.Count() == 0) return;
  const StepSpec& spec = Spec(member);
  const bool held = HoldFlag(w_, member);
  if (DrawPressedSprite(held, w_.HoldSpriteDrawn)) w_.BuildButton(spec.pressed);
  if (held) w_.HoldSpriteDrawn = true;
  Movie* m = Entry(w_);
  if (!m) return;
  if (m->IsTrueRM()) {
    w_.BuildButton(spec.released);
    w_.BuildButton("PLAYON");
    // The RealMedia steps move by whole seconds.
    switch (member) {
      case StepMember::Adv1: w_.RMAdv1sec(); break;
      case StepMember::Adv5: w_.RMAdv5secs(); break;
      case StepMember::Rew1: w_.RmRew1Sec(); break;
      case StepMember::Rew5: w_.RMRew5Secs(); break;
    }
    return;
  }
  if (SubMain::IsSelectedCDTrack()) {
    // The CD plays on after the step.
    Label* hotspot = HotspotOf(w_, member);
    shell::Skip([&] { hotspot->setEnabled(false); });
    const int row = w_.filList->currentRow();
    shell::Skip([&] {
      if (spec.cdSeconds > 0)
        MCIbas::ForwardCD(spec.cdSeconds, &w_);
      else
        MCIbas::RewindCD(-spec.cdSeconds, &w_);
    });
    shell::Skip([&] { hotspot->setEnabled(true); });
    if (member == StepMember::Rew5) {
      w_.BuildButton(spec.released);
      w_.BuildButton("PLAYON");
      w_.filList->setCurrentRow(row);
    } else {
      w_.filList->setCurrentRow(row);
      w_.BuildButton(spec.released);
      w_.BuildButton("PLAYON");
    }
    return;
  }
  media::MediaPlayer* p = w_.Med_Preview;
  p->setPositionUnit(1);
  if (spec.pauseBeforeTest) {
    p->PausePlayback();
    for (int i = 0; i < spec.passesBeforeTest; ++i) QCoreApplication::processEvents();
  }
  const double position = p->PlayPosition();
  if (!StepBoundPasses(member, position, p->ClipDuration())) {
    w_.BuildButton(spec.released);
    // A step that cannot move (back on the first frame) leaves a clip that plays playing: its
    // pressed sprite lit pause, which the buttons and the playing flag undo.
    if (p->Playing()) w_.BuildButton("PLAYON");
    return;
  }
  if (member == StepMember::Rew1) {
    p->PausePlayback();
    QCoreApplication::processEvents();
  }
  p->setPlayPosition(position + spec.frames);
  if (!held) w_.BuildButton(spec.released);
  if (member == StepMember::Rew5) {
    p->setPositionUnit(0);
    p->PausePlayback();
  }
}

void TransportPart::StepHotspot_MouseDown(Label* Hotspot) {
  const auto m = MemberOf(w_, Hotspot);
  if (!m) return;
  HoldFlag(w_, *m) = true;
  if (*m == StepMember::Rew1) w_.Timer8.start();
}

void TransportPart::StepHotspot_MouseUp(Label* Hotspot) {
  const auto m = MemberOf(w_, Hotspot);
  if (!m) return;
  HoldFlag(w_, *m) = false;
  w_.HoldSpriteDrawn = false;
  w_.Med_Preview->setPositionUnit(gSavedFrameMode);
}

void TransportPart::StepHotspot_Click(Label* Hotspot) {
  const auto m = MemberOf(w_, Hotspot);
  if (!m) return;
  gSavedFrameMode = int16_t(w_.Med_Preview->PositionUnit());
  if (*m == StepMember::Rew5) {
    Step(*m);
    w_.Timer8.start();
  } else {
    w_.Timer8.start();
    Step(*m);
  }
}

void TransportPart::Timer8_Timer() {
  if (auto m = HeldMember(w_.HoldAdv1, w_.HoldAdv5, w_.HoldRew1, w_.HoldRew5)) Step(*m);
}

// ---- speeds, volume, small commands -------------------------------------------------------------

void TransportPart::SpeedHotspot_Click(Label* Hotspot) {
  const SpeedHotspot h = Hotspot == w_.lbl_Speed025 ? SpeedHotspot::Quarter
                         : Hotspot == w_.Lbl_Speed05 ? SpeedHotspot::Half
                                                     : SpeedHotspot::Double;
  const Movie* m = Entry(w_);
  if (!m) return;
  if (!SpeedAllowed(gMovies.Count() == 0, m->IsTrueRM(), m->MovieName(), SubMain::IsSelectedCDTrack(), m->Path()))
    return;
  const SpeedSpec& s = Spec(h);
  w_.Med_Preview->PausePlayback();
  w_.Med_Preview->setPlayRate(s.rate);
  w_.BuildButton("PAUSEOFF");
  if (w_.Lbl_Speedo->isVisible()) w_.Lbl_Speedo->setText(s.caption);
  w_.Med_Preview->StartPlayback();
}

void TransportPart::Lbl_Volgraphic_Click() { w_.mnu_Volume_Click(); }

void TransportPart::NonLoaded() { w_.Mnu_AddMovie_Click(); }

void TransportPart::ZoomFromRemote() {
  gStartupToolFrame = 1;
  w_.mnu_Settings_Click();
}

void TransportPart::RealAudio1_ClipRewound() {
  // The layer reports the start-up clip's end through this event too.
  if (gStartupClipPlaying) w_.StartupClipEndStep();
  const bool lastRow = w_.iCurMov() >= w_.filList->count();
  const RmEnd e = RealMediaEnd(w_.Checked(menus::mnu_Looping), w_.RealAudio1->RmPosition(), w_.RMEndCount, lastRow);
  if (e.clearViewFlag) w_.RealAudio1->setRmViewFlag(false);
  w_.RMEndCount = e.endCount;
  if (e.advance) {
    w_.filList->setCurrentRow(w_.iCurMov());
    w_.PendingCommand = "REDO";
  }
}

void TransportPart::RealAudio1_ClipFinished() {
  if (!gStartupClipPlaying) return;
  gStartupClipPlaying = false;
  w_.SetChecked(menus::mnu_ShowSlider, false);
  w_.ShowSliderStuff(false);
  shell::SetTop(w_.Lbl_Pos, 3500);
  shell::SetLeft(w_.Lbl_Pos, 4150);
}

// ---- the key table ------------------------------------------------------------------------------

void TransportPart::KeyCommand(int KeyChar) {
  KeyContext ctx;
  ctx.earlyStartup = gEarlyStartup;
  ctx.collectionEmpty = gMovies.Count() == 0;
  ctx.rowSelected = w_.filList->currentRow() >= 0;
  const Movie* m = Entry(w_);
  ctx.isTrueQT4 = m && m->IsTrueQT4();
  const transport::KeyCommand c = KeyCommandFor(KeyChar, ctx);
  RemoteControlWindow& remote = RemoteControl();
  media::MediaPlayer* p = w_.Med_Preview;
  try {
    switch (c) {
      case KeyCommand::Nothing: break;
      case KeyCommand::AddMedia: w_.NonLoaded(); break;
      case KeyCommand::PausePlayToggle:
        if (remote.Playing())
          remote.Lbl_Pause_Click();
        else
          remote.Lbl_Play_Click();
        break;
      case KeyCommand::Rew1: remote.Rew1(); break;
      case KeyCommand::Adv1: remote.Adv1(); break;
      case KeyCommand::DoubleSpeed: remote.Lbl_20_Click(); break;
      case KeyCommand::HalfSpeed: remote.Lbl_50_Click(); break;
      case KeyCommand::QuarterSpeed: remote.Lbl_025_Click(); break;
      case KeyCommand::ToggleRemote: w_.mnu_Easy_Click(); break;
      case KeyCommand::Mute: remote.Lbl_Mute_Click(); break;
      case KeyCommand::NormalSpeed: remote.Lbl_Play_Click(); break;
      case KeyCommand::PreviousEntry: remote.Lbl_PrevMov_Click(); break;
      case KeyCommand::Rew5: remote.Lbl_Rew5_Click(); break;
      case KeyCommand::Adv5: remote.Lbl_5X_Click(); break;
      case KeyCommand::NextEntry:
        if (w_.isVisible())
          w_.NextMovie();
        else
          remote.Lbl_NextMov_Click();
        break;
      case KeyCommand::GoToEnd:
      case KeyCommand::GoToMiddle:
      case KeyCommand::Restart:
        if (p->ClipSource().isEmpty()) break;
        p->PausePlayback();
        p->setPlayPosition(*JumpTarget(c, p->ClipDuration()));
        if (c != KeyCommand::GoToEnd) p->StartPlayback();
        break;
    }
  } catch (const std::exception&) {
    // A failing step of a key's command is passed over.
  }
}

// ---- reverse play -------------------------------------------------------------------------------

void TransportPart::Lbl_PlayGraphic_MouseUp(int, int Shift) {
  const Movie* m = Entry(w_);
  if (m && ReleaseStartsReverse(m->MovieName(), Shift))
    EnableReverse();
  else
    w_.Timer7.stop();
}

void TransportPart::EnableReverse() {
  const Movie* m = Entry(w_);
  if (!m || ReverseRefused(SubMain::IsSelectedCDTrack(), m->IsTrueRM(), m->MovieName())) {
    w_.Timer7.stop();
    return;
  }
  w_.Timer7.setInterval(ReverseIntervalMs(w_.Med_Preview->PlayRate()));
  w_.Timer7.start();
}

void TransportPart::Timer7_Timer() {
  media::MediaPlayer* p = w_.Med_Preview;
  // A player that holds no file ends reverse play.
  if (p->ClipSource().isEmpty()) {
    w_.Timer7.stop();
    return;
  }
  double next = 0;
  if (p->PlayPosition() > 0) {
    p->setPositionUnit(1);
    p->PausePlayback();
    next = ReverseTickStep(p->PlayPosition(), p->ClipDuration()).newPosition;
  } else {
    next = ReverseTickStep(0, p->ClipDuration()).newPosition;
  }
  p->setPlayPosition(next);
  QCoreApplication::processEvents();
}

}  // namespace vyro::transport
