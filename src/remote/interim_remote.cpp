// Stand-ins for the remote control's windows until that part of the program is built: they keep
// their visibility and stay-on-top state, which is all the main window reads of them.
#include "remote/remote_state.h"

#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/windows.h"

#include <QAction>
#include <QListWidget>

namespace vyro {

bool gRemoteRepeat = false;

RemoteControlWindow& RemoteControl() {
  static RemoteControlWindow w;
  return w;
}
RemoteAnimationWindow& RemoteAnimation() {
  static RemoteAnimationWindow w;
  return w;
}
CloudsWindow& Clouds() {
  static CloudsWindow w;
  return w;
}

void RemoteAnimationWindow::Start(bool Movie) {
  if (!RemoteControl().Visible()) {
    Hide();
    return;
  }
  Show();
  if (Movie) Clouds().Show();
}

void RemoteAnimationWindow::Stopit() {
  if (Clouds().Visible()) return;
  Hide();
  if (MainFormLoaded()) MainForm().SetChecked(menus::mnu_AniRC, false);
}

// The remote's transport buttons in the main window's case.
void RemoteControlWindow::Lbl_Pause_Click() { MainForm().Image8_Click(); }
void RemoteControlWindow::Lbl_Play_Click() { MainForm().Img_Play_Click(); }
void RemoteControlWindow::Rew1() { MainForm().Rew1(); }
void RemoteControlWindow::Adv1() { MainForm().Adv1(); }
void RemoteControlWindow::Lbl_Rew5_Click() { MainForm().Rew5(); }
void RemoteControlWindow::Lbl_5X_Click() { MainForm().Adv5(); }
void RemoteControlWindow::Lbl_20_Click() { MainForm().SpeedHotspot_Click(MainForm().Lbl_Speed02); }
void RemoteControlWindow::Lbl_50_Click() { MainForm().SpeedHotspot_Click(MainForm().Lbl_Speed05); }
void RemoteControlWindow::Lbl_025_Click() { MainForm().SpeedHotspot_Click(MainForm().lbl_Speed025); }
void RemoteControlWindow::Lbl_Mute_Click() {
  media::MediaPlayer* p = MainForm().Med_Preview;
  p->setAudioMuted(!p->AudioMuted());
}
void RemoteControlWindow::Lbl_PrevMov_Click() {
  FrmFileOpen& f = MainForm();
  const int cur = f.iCurMov();
  if (cur <= 1) return;
  f.filList->setCurrentRow(cur - 2);
  f.PreviewMovie(f.iCurMov(), true);
}
void RemoteControlWindow::Lbl_NextMov_Click() { MainForm().NextMovie(); }
void RemoteControlWindow::Lbl_AniRC_Click() {
  RemoteAnimation().Show();
  if (RemoteControl().Visible() && MainFormLoaded()) MainForm().SetChecked(menus::mnu_AniRC, true);
}

void ResetSubWindows() {
  RemoteControl() = RemoteControlWindow();
  RemoteAnimation() = RemoteAnimationWindow();
  Clouds() = CloudsWindow();
  UnloadCover();
}

// The remote's values are its windows' state for now.
void ResetRemoteState() {
  ResetSubWindows();
  gRemoteRepeat = false;
}

}  // namespace vyro
