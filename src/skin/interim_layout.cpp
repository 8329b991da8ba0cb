// Layout and view members of the main window that the shell calls. Interim: the least each must
// do for the shell; the layout and view preferences replace them.
#include "base/numeric.h"
#include "base/strings.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/layout_rules.h"
#include "shell/shell_state.h"
#include "shell/windows.h"
#include "skin/skin_state.h"
#include "store/collection.h"
#include "store/playlist.h"

#include <QAction>
#include <QListWidget>

namespace vyro {

void FrmFileOpen::FraDetsONOFF(int16_t OnOff) {
  const bool on = OnOff == -1;
  for (Label* l : {Lbl_Zoom, Lbl_Volume, Lbl_Res, lbl_Bal, Lbl_Active, Lbl_Duration, Lbl_Frames, Label14, Lbl_Size,
                   Lbl_Looped, Lbl_Zoomo, Lbl_Volo, Lbl_Reso, Lbl_Balo, Lbl_Acto, Lbl_Duro, Lbl_Frameo, Lbl_Speedo,
                   Lbl_Sizeo, Lbl_Loopo})
    l->setVisible(on);
}

void FrmFileOpen::CollDetsONOFF(int16_t OnOff) {
  if (Checked(menus::mnu_AllDetOff)) return;
  const bool on = OnOff == -1;
  for (Label* l : {Label13, Label20, Label18, Label17, Label15, Label12, Label11}) l->setVisible(on);
  FraDetsONOFF(OnOff);
}

void FrmFileOpen::PosNoVid() {
  const double h = shell::Height(lbl_Novid);
  if (filList->isVisible() && gMovies.Count() > 0)
    shell::SetLeft(lbl_Novid, shell::Left(filList) + shell::Width(filList) + 120);
  else
    shell::SetLeft(lbl_Novid, (Width() - shell::Width(lbl_Novid)) / 2 + 210);
  shell::SetTop(lbl_Novid, Height() / 2 - 1 - 1.5 * h);
}

void FrmFileOpen::CollectionTotTime() {
  double seconds = 0, frames = 0;
  for (const Movie& m : gMovies) {
    seconds += Val(m.DurationTime().toString());
    frames += Val(m.DurationFrames().toString());
  }
  Label15->setText(QString::number(gMovies.Count()));
  const long s = long(seconds + 0.5);
  Label12->setText(QString("%1:%2:%3")
                       .arg(s / 3600)
                       .arg((s / 60) % 60, 2, 10, QChar('0'))
                       .arg(s % 60, 2, 10, QChar('0')));
  Label11->setText(QString::number(long(frames)));
}

void FrmFileOpen::Det1MouseOver() {
  if (gMovies.Count() == 0) return;
  const int32_t grey = 0x808080, white = 0xFFFFFF;
  if (filList->currentRow() < 0 || !SubMain::IsSelectedCDTrack()) {
    for (Label* l : {Lbl_Duration, Lbl_Frames, Label14, Lbl_Size, Lbl_Looped}) l->setForeColour(gCaptionColour);
    Label20->setForeColour(grey);
    Lbl_Zoom->setForeColour(white);
    Lbl_Active->setForeColour(white);
  } else {
    for (Label* l : {Lbl_Duration, Lbl_Frames, Label14, Lbl_Size, Lbl_Looped, Label20})
      l->setForeColour(gCaptionColour);
  }
}

void FrmFileOpen::Det2MouseOver() {
  if (gMovies.Count() == 0) return;
  for (Label* l : {Lbl_Zoom, Lbl_Active, Label20}) l->setForeColour(gCaptionColour);
  if (!SubMain::IsSelectedCDTrack())
    for (Label* l : {Lbl_Duration, Lbl_Frames, Label14, Lbl_Size, Lbl_Looped}) l->setForeColour(0xFFFFFF);
}

void FrmFileOpen::HighlightColldets() {
  if (Label20->foreColour() == 0xFFFFFF) return;
  for (Label* l : {Lbl_Duration, Lbl_Frames, Label14, Lbl_Size, Lbl_Looped, Lbl_Zoom, Lbl_Volume, lbl_Bal, Lbl_Active})
    l->setForeColour(0x808080);
  Label20->setForeColour(0xFFFFFF);
}

void FrmFileOpen::mnu_AllDetOff_Click() {
  if (gMovies.Count() == 0) return;
  if (Checked(menus::mnu_AllDetOff)) {
    SetChecked(menus::mnu_AllDetOff, false);
    FraDetsONOFF(-1);
    CollDetsONOFF(-1);
    if (Checked(menus::mnu_Showfillist)) {
      filList->show();
      Label1->show();
    }
    Lbl_Name->show();
    Lbl_Pos->show();
    if (!gMiniMode && shell::Left(Med_Preview) < 20000)
      shell::SetTwipsGeometry(Med_Preview, 3540 + (Width() - 3540) / 2 - 3700 / 2.0, 1076, 3700, 2155);
    Lbl_MinDets->setToolTipText("Minimum Details Mode - dbl click to Position");
    return;
  }
  const int cur = iCurMov();
  if (cur >= 1 && cur <= gMovies.Count() && gMovies.Item(cur).IsHTML()) return;
  FraDetsONOFF(0);
  for (Label* l : {Label13, Label20, Label18, Label17, Label15, Label12, Label11}) l->hide();
  filList->hide();
  Label1->hide();
  Lbl_Name->hide();
  Lbl_Pos->hide();
  if (!gMiniMode && shell::Left(Med_Preview) < 20000)
    shell::SetTwipsGeometry(Med_Preview, shell::Left(Label5) + shell::Width(Label5) + 200, 700, 6660, 3879);
  SetChecked(menus::mnu_AllDetOff, true);
  Lbl_MinDets->setToolTipText("Normal Details Mode");
}

void FrmFileOpen::ResizeincSlider() {
  if (!gMiniMode) return;
  const int cur = iCurMov();
  const bool rm = cur >= 1 && cur <= gMovies.Count() && gMovies.Item(cur).IsTrueRM();
  const double top = shell::Top(Img_Toolbar) + shell::Height(Img_Toolbar);
  QWidget* player = rm ? static_cast<QWidget*>(RealAudio1) : static_cast<QWidget*>(Med_Preview);
  shell::SetTwipsGeometry(player, 0, top, Width(), Height() - top);
  if (RemoteControl().Visible()) {
    RemoteControl().Hide();
    SetChecked(menus::mnu_Easy, false);
  }
  update();
}

void FrmFileOpen::mnu_Easy_Click() {
  ToggleCheck(Action(menus::mnu_Easy));
  if (Checked(menus::mnu_Easy)) {
    RemoteControl().Left = 0;
    RemoteControl().Top = Top() - RemoteControl().Height / 1.5;
    RemoteControl().Show();
  } else {
    if (RemoteAnimation().Visible()) RemoteAnimation().Stopit();
    RemoteControl().Hide();
  }
}

void FrmFileOpen::mnu_StayOnTop_Click() {
  ToggleCheck(Action(menus::mnu_StayOnTop));
  OnTop(Checked(menus::mnu_StayOnTop) ? -1 : 0);
}

void FrmFileOpen::Mnu_Audio_Click() {
  ToggleCheck(Action(menus::mnu_Audio));
  const bool muted = Checked(menus::mnu_Audio);
  Med_Preview->setAudioMuted(muted);
  RealAudio1->RmSoundOff(muted);
  gSettings.MuteAtStart(muted);
}

}  // namespace vyro
