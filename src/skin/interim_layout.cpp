// Layout and view members of the main window that the shell calls. Interim: the least each must
// do for the shell; the layout and view preferences replace them.
#include "skin/skin_part.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/layout_rules.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/windows.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/playlist.h"

#include <QAction>
#include <QListWidget>

namespace vyro::skin {

void SkinPart::FraDetsONOFF(int16_t OnOff) {
  const bool on = OnOff == -1;
  for (Label* l : {w_.Lbl_Zoom, w_.Lbl_Volume, w_.Lbl_Res, w_.lbl_Bal, w_.Lbl_Active, w_.Lbl_Duration, w_.Lbl_Frames,
                   w_.Label14, w_.Lbl_Size, w_.Lbl_Looped, w_.Lbl_Zoomo, w_.Lbl_Volo, w_.Lbl_Reso, w_.Lbl_Balo,
                   w_.Lbl_Acto, w_.Lbl_Duro, w_.Lbl_Frameo, w_.Lbl_Speedo, w_.Lbl_Sizeo, w_.Lbl_Loopo})
    l->setVisible(on);
}

void SkinPart::CollDetsONOFF(int16_t OnOff) {
  if (w_.Checked(menus::mnu_AllDetOff)) return;
  const bool on = OnOff == -1;
  for (Label* l : {w_.Label13, w_.Label20, w_.Label18, w_.Label17, w_.Label15, w_.Label12, w_.Label11})
    l->setVisible(on);
  FraDetsONOFF(OnOff);
}

void SkinPart::Det1MouseOver() {
  if (gMovies.Count() == 0) return;
  const int32_t grey = 0x808080, white = 0xFFFFFF;
  if (w_.filList->currentRow() < 0 || !SubMain::IsSelectedCDTrack()) {
    for (Label* l : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped})
      l->setForeColour(gCaptionColour);
    w_.Label20->setForeColour(grey);
    w_.Lbl_Zoom->setForeColour(white);
    w_.Lbl_Active->setForeColour(white);
  } else {
    for (Label* l : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped, w_.Label20})
      l->setForeColour(gCaptionColour);
  }
}

void SkinPart::Det2MouseOver() {
  if (gMovies.Count() == 0) return;
  for (Label* l : {w_.Lbl_Zoom, w_.Lbl_Active, w_.Label20}) l->setForeColour(gCaptionColour);
  if (!SubMain::IsSelectedCDTrack())
    for (Label* l : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped})
      l->setForeColour(0xFFFFFF);
}

void SkinPart::HighlightColldets() {
  if (w_.Label20->foreColour() == 0xFFFFFF) return;
  for (Label* l : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped, w_.Lbl_Zoom, w_.Lbl_Volume,
                   w_.lbl_Bal, w_.Lbl_Active})
    l->setForeColour(0x808080);
  w_.Label20->setForeColour(0xFFFFFF);
}

void SkinPart::mnu_Easy_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_Easy));
  if (w_.Checked(menus::mnu_Easy)) {
    RemoteControl().Left = 0;
    RemoteControl().Top = w_.Top() - RemoteControl().Height / 1.5;
    RemoteControl().Show();
  } else {
    if (RemoteAnimation().Visible()) RemoteAnimation().Stopit();
    RemoteControl().Hide();
  }
}

void SkinPart::mnu_StayOnTop_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_StayOnTop));
  w_.OnTop(w_.Checked(menus::mnu_StayOnTop) ? -1 : 0);
}

void SkinPart::Mnu_Audio_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_Audio));
  const bool muted = w_.Checked(menus::mnu_Audio);
  w_.Med_Preview->setAudioMuted(muted);
  w_.RealAudio1->RmSoundOff(muted);
  gSettings.MuteAtStart(muted);
}

void SkinPart::Label22_MouseMove() {
  if (!PlayAllLit()) BuildButton("PLAYALLB");
}

// The Preferences menu's check-mark commands: each flips its own mark (the menu flipped it back)
// and, where the settings keep it, stores it.

void SkinPart::mnu_Showfillist_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_Showfillist));
  w_.filList->setVisible(w_.Checked(menus::mnu_Showfillist) && gMovies.Count() > 0);
}

void SkinPart::mnu_LoopCollectionsOnPlayback_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_LoopCollectionsOnPlayback));
  gSettings.LoopCol(w_.Checked(menus::mnu_LoopCollectionsOnPlayback));
}

void SkinPart::mnu_ShowSlider_Click() { w_.ToggleCheck(w_.Action(menus::mnu_ShowSlider)); }

void SkinPart::mnu_SlidNotext_Click() { w_.ToggleCheck(w_.Action(menus::mnu_SlidNotext)); }

void SkinPart::mnu_AniRC_Click() { w_.ToggleCheck(w_.Action(menus::mnu_AniRC)); }

void SkinPart::mnu_Looping_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_Looping));
  gSettings.LoopPreviews(w_.Checked(menus::mnu_Looping));
}

void SkinPart::mnu_Movpref_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_Movpref));
  gSettings.UseWMPfirst(w_.Checked(menus::mnu_Movpref));
}

void SkinPart::defaultZoom(std::string_view name, const char* level) {
  for (std::string_view other : {menus::mnu_DefZoom100, menus::mnu_DefZoom200, menus::mnu_DefZoom300})
    w_.SetChecked(other, other == name);
  gSettings.DefZoom(level);
}

void SkinPart::mnu_DefZoom100_Click() { defaultZoom(menus::mnu_DefZoom100, "100"); }
void SkinPart::mnu_DefZoom200_Click() { defaultZoom(menus::mnu_DefZoom200, "200"); }
void SkinPart::mnu_DefZoom300_Click() { defaultZoom(menus::mnu_DefZoom300, "300"); }

void SkinPart::mnu_HideOnWeb_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_HideOnWeb));
  gSettings.HideVyroOnWebshow(w_.Checked(menus::mnu_HideOnWeb));
}

}  // namespace vyro::skin
