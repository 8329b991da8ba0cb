// The two details panels under the video: showing and hiding them, the hover highlights of their
// captions, and the Preferences command "Show Playlist", which lays normal details out again
// around the playlist.
#include "skin/skin_part.h"

#include "platform/mediaplayer/mediaplayer.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "skin/skin_state.h"
#include "skin/whole_twips.h"
#include "store/collection.h"
#include "store/playlist.h"

#include <QListWidget>

namespace vyro::skin {

namespace {
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Grey = 0x808080;
}  // namespace

std::array<shell::Label*, 10> SkinPart::ClipCaptions() const {
  return {w_.Lbl_Zoom,     w_.Lbl_Volume, w_.Lbl_Res, w_.lbl_Bal,  w_.Lbl_Active,
          w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped};
}

std::array<shell::Label*, 10> SkinPart::ClipValues() const {
  return {w_.Lbl_Zoomo, w_.Lbl_Volo,   w_.Lbl_Reso,   w_.Lbl_Balo,  w_.Lbl_Acto,
          w_.Lbl_Duro,  w_.Lbl_Frameo, w_.Lbl_Speedo, w_.Lbl_Sizeo, w_.Lbl_Loopo};
}

std::array<shell::Label*, 7> SkinPart::CollectionLabels() const {
  return {w_.Label20, w_.Label18, w_.Label17, w_.Label11, w_.Label12, w_.Label15, w_.Label13};
}

void SkinPart::FraDetsONOFF(int16_t OnOff) {
  const bool on = OnOff == -1;
  for (Label* l : ClipCaptions()) l->setVisible(on);
  for (Label* l : ClipValues()) l->setVisible(on);
}

void SkinPart::CollDetsONOFF(int16_t OnOff) {
  if (w_.Checked(menus::mnu_AllDetOff)) return;
  if (OnOff == -1) {
    for (Label* l : CollectionLabels()) l->show();
    for (Label* l : ClipCaptions()) l->show();
    for (Label* l : ClipValues()) l->show();
  } else {
    // Only the collection's labels: the clip details stay as they are.
    for (Label* l : CollectionLabels()) l->hide();
  }
  if (gMovies.Count() == 0)
    for (Label* l : ClipValues()) l->setText("");
}

void SkinPart::HighlightColldets() {
  if (w_.Label20->foreColour() == White) return;
  // Resolution is left as it is.
  for (Label* l : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped, w_.Lbl_Zoom,
                   w_.Lbl_Volume, w_.lbl_Bal, w_.Lbl_Active})
    l->setForeColour(Grey);
  w_.Label20->setForeColour(White);
}

void SkinPart::Det2MouseOver() {
  if (gMovies.Count() == 0) return;
  for (Label* l : {w_.Lbl_Zoom, w_.Lbl_Active, w_.Label20}) l->setForeColour(gCaptionColour);
  // No row selected counts as a CD track: nothing turns white.
  if (!SubMain::IsSelectedCDTrack())
    for (Label* l : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped})
      l->setForeColour(White);
}

void SkinPart::Det1MouseOver() {
  if (gMovies.Count() == 0) return;
  if (w_.filList->currentRow() >= 0 && SubMain::IsSelectedCDTrack()) {
    for (Label* l : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped, w_.Label20})
      l->setForeColour(gCaptionColour);
    return;
  }
  for (Label* l : {w_.Lbl_Duration, w_.Lbl_Frames, w_.Label14, w_.Lbl_Size, w_.Lbl_Looped})
    l->setForeColour(gCaptionColour);
  w_.Label20->setForeColour(Grey);
  w_.Lbl_Zoom->setForeColour(White);
  w_.Lbl_Active->setForeColour(White);
}

void SkinPart::mnu_Showfillist_Click() {
  w_.ToggleCheck(w_.Action(menus::mnu_Showfillist));
  const bool shown = w_.Checked(menus::mnu_Showfillist);
  // With nothing to list only the tick changes, and it is not kept.
  if (gMovies.Count() == 0) return;
  gSettings.ShowPlayList(shown);
  // Minimal details show the playlist again when normal details come back.
  if (w_.Checked(menus::mnu_AllDetOff)) return;
  if (!shown) {
    w_.filList->hide();
    w_.Lbl_Name->hide();
    w_.Lbl_Pos->hide();
    return;
  }
  shell::SetHeight(w_.filList, shell::Height(w_.Med_Preview));
  shell::SetTop(w_.filList, NormalBoxTop);
  w_.filList->show();
  w_.Label1->show();
  w_.Lbl_Name->show();
  shell::SetTop(w_.Lbl_Pos, 3500);
  shell::SetLeft(w_.Lbl_Pos, 4150);
  w_.Lbl_Pos->show();
  shell::SetTop(w_.Lbl_StreamInfo, 3480);
  CollDetsONOFF(-1);
  // The normal-details box, centred between the marker and the right edge, below the name.
  shell::SetHeight(w_.Med_Preview, NormalBoxHeight);
  shell::SetWidth(w_.Med_Preview, NormalBoxWidth);
  const double nameTop = shell::Top(w_.Lbl_Name), nameHeight = shell::Height(w_.Lbl_Name);
  shell::SetTop(w_.Med_Preview, WholeTwips(nameTop + 1.5 * nameHeight));
  const double marker = shell::Left(w_.LblMarker);
  const double left = WholeTwips((w_.Width() - marker) / 2 + marker - shell::Width(w_.Med_Preview) / 2);
  shell::SetLeft(w_.Med_Preview, left);
  shell::SetLeft(w_.Lbl_Name,
                 WholeTwips(left + shell::Width(w_.Med_Preview) / 2 - shell::Width(w_.Lbl_Name) / 2));
  shell::SetHeight(w_.filList, shell::Height(w_.Med_Preview));
  shell::SetTop(w_.filList, NormalBoxTop);
  w_.filList->update();
}

}  // namespace vyro::skin
