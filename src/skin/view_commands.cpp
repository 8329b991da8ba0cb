// The Preferences menu's view and preference commands. Most flip their own tick; some keep it in
// the settings (only Mute marks the settings changed), some act at once on the players, the
// remote control or the window.
#include "skin/skin_part.h"

#include "platform/mci/mcibas.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/cd_audio.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/windows.h"
#include "show/status_tick.h"
#include "store/collection.h"
#include "store/playlist.h"

#include <QAction>

namespace vyro::skin {

using shell::Skip;

namespace {

// Whether the current entry plays on RealAudio1. An entry that cannot be looked up counts as
// one: a test these commands cannot make counts as passed.
bool CurrentIsTrueRM(FrmFileOpen& w) {
  bool rm = true;
  Skip([&] { rm = gMovies.Item(w.iCurMov()).IsTrueRM(); });
  return rm;
}

}  // namespace

// ---- Simple toggles ---------------------------------------------------------------------------

void SkinPart::mnu_LoopCollectionsOnPlayback_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_LoopCollectionsOnPlayback));
  Skip([&] { gSettings.LoopCol(w_.Checked(menus::mnu_LoopCollectionsOnPlayback)); });
}

void SkinPart::mnu_Movpref_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_Movpref));
  gSettings.UseWMPfirst(w_.Checked(menus::mnu_Movpref));
}

void SkinPart::mnu_HideOnWeb_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_HideOnWeb));
  gSettings.HideVyroOnWebshow(w_.Checked(menus::mnu_HideOnWeb));
}

// The time readout reads the tick.
void SkinPart::mnu_SlidNotext_Click() { w_.ToggleCheck(w_.Action(menus::mnu_SlidNotext)); }

void SkinPart::mnu_StayOnTop_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_StayOnTop));
  w_.OnTop(w_.Checked(menus::mnu_StayOnTop) ? -1 : 0);
}

// The slider's own command flips the tick and shows or hides the slider; until the transport
// builds it, the tick alone changes.
void SkinPart::mnu_ShowSlider_Click() { w_.mnu_ShowSliderDummy(); }

// ---- Default zoom: a group of three ticks ------------------------------------------------------

void SkinPart::defaultZoom(std::string_view name, const char* level) {
  for (std::string_view other : {menus::mnu_DefZoom100, menus::mnu_DefZoom200, menus::mnu_DefZoom300})
    w_.SetChecked(other, other == name);
  gSettings.DefZoom(level);
}

void SkinPart::mnu_DefZoom100_Click() { defaultZoom(menus::mnu_DefZoom100, "100"); }
void SkinPart::mnu_DefZoom200_Click() { defaultZoom(menus::mnu_DefZoom200, "200"); }
void SkinPart::mnu_DefZoom300_Click() { defaultZoom(menus::mnu_DefZoom300, "300"); }

// ---- Commands that act on the players ----------------------------------------------------------

void SkinPart::mnu_Looping_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_Looping));
  if (w_.Checked(menus::mnu_Looping)) {
    Skip([&] { gSettings.LoopPreviews(true); });
    Skip([&] { w_.Med_Preview->dispatchSet(1030, media::MediaPlayer::kEndlessRepeat); });
    Skip([&] {
      if (w_.Med_Preview->isVisibleTo(&w_) && !w_.Med_Preview->dispatchGet(1026).toString().isEmpty())
        w_.Med_Preview->dispatchCall(2001);
    });
  } else {
    // A looping entry goes on repeating.
    Skip([&] {
      const int i = w_.iCurMov();
      const Movie* current = i >= 1 && i <= gMovies.Count() ? &gMovies.Item(i) : nullptr;
      w_.Med_Preview->dispatchSet(1030, show::PreviewPlayCount(false, w_.Med_Preview->PlayCount(), current));
    });
    Skip([&] { gSettings.LoopPreviews(false); });
  }
}

void SkinPart::Mnu_Audio_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_Audio));
  const bool mute = w_.Checked(menus::mnu_Audio);
  // A CD track is stopped and resumed; nothing is kept for it.
  if (SubMain::IsSelectedCDTrack()) {
    if (mute)
      Skip([&] { MCIbas::SendCommand("Stop cd", true, &w_); });
    else
      Skip([] { MCIbas::ResumeCD(); });
    return;
  }
  if (CurrentIsTrueRM(w_))
    Skip([&] { w_.RealAudio1->dispatchCall(229, {mute}); });
  else
    Skip([&] { w_.Med_Preview->dispatchSet(1089, mute); });
  Skip([&] { gSettings.MuteAtStart(mute); });
}

// ---- The remote control ---------------------------------------------------------------------------

void SkinPart::mnu_Easy_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_Easy));
  if (w_.Checked(menus::mnu_Easy)) {
    // Not kept on the screen: a main window near the top puts the remote partly above it.
    RemoteControl().Left = 0;
    RemoteControl().Top = w_.Top() - RemoteControl().Height / 1.5;
    RemoteControl().Show();
  } else {
    if (RemoteAnimation().Visible()) RemoteAnimation().Stopit();
    RemoteControl().Hide();
  }
}

void SkinPart::mnu_AniRC_Click() {
  auto closeClouds = [] {
    if (Clouds().Visible()) {
      Clouds().EmptyPlayer();
      Clouds().Hide();
    }
  };
  // During a show or in mini mode the animation stops and the tick stays.
  if ((LoadedCover() && LoadedCover()->Visible()) || gMiniMode) {
    RemoteAnimation().Stopit();
    closeClouds();
    return;
  }
  w_.ToggleCheck(w_.Action(menus::mnu_AniRC));
  if (w_.Checked(menus::mnu_AniRC)) {
    RemoteControl().Lbl_AniRC_Click();
    return;
  }
  RemoteAnimation().Stopit();
  RemoteAnimation().Hide();
  RemoteAnimation().Unload();
  closeClouds();
}

}  // namespace vyro::skin
