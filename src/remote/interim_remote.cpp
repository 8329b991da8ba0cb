// Stand-ins for the remote control's windows until that part of the program is built: they keep
// their visibility and stay-on-top state, which is all the main window reads of them.
#include "remote/remote_state.h"

#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/windows.h"

#include <QAction>

namespace vyro {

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

void RemoteAnimationWindow::Stopit() {
  if (Clouds().Visible()) return;
  Hide();
  if (MainFormLoaded()) MainForm().SetChecked(menus::mnu_AniRC, false);
}

void RemoteControlWindow::Lbl_AniRC_Click() {
  RemoteAnimation().Show();
  if (RemoteControl().Visible() && MainFormLoaded()) MainForm().SetChecked(menus::mnu_AniRC, true);
}

void ResetSubWindows() {
  RemoteControl() = RemoteControlWindow();
  RemoteAnimation() = RemoteAnimationWindow();
  Clouds() = CloudsWindow();
  frmCover() = CoverWindow();
}

// The remote's values are its windows' state for now.
void ResetRemoteState() { ResetSubWindows(); }

}  // namespace vyro
