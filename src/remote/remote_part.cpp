/*
 * Ends and resets the remote's windows and flags, and stops running animations for the main
 * window, whose StopAnimations member forwards to RemotePart. The clean-up of the windows can also
 * be registered to run when the application ends.
 */
#include "remote/remote_part.h"

#include "platform/dialogs/dialogs.h"
#include "remote/effects.h"
#include "remote/frm_control.h"
#include "remote/remote_state.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/windows.h"

namespace vyro {

bool gRemoteRepeat = false;
bool gNoLevelMeter = false;

void ResetRemoteWindows() {
  DropAnimationWindows();
  DropRemoteWindow();
}

void RemoteWindowsEndWithTheApplication() { dialogs::AtApplicationEnd(&ResetRemoteWindows); }

void ResetRemoteState() {
  ResetRemoteWindows();
  gRemoteRepeat = false;
  gNoLevelMeter = false;
  UnloadCover();
}

}  // namespace vyro

namespace vyro::remote {

RemotePart::RemotePart(FrmFileOpen& window) : w_(window) {}

void RemotePart::Connect() {}

void RemotePart::StopAnimations(bool animationMenuChecked) {
  // Asking whether the window was made comes first, so stopping never calls RemoteAnimation()
  // without one.
  if (EffectsWindowMade() && RemoteAnimation().Visible()) {
    RemoteAnimation().Stopit();
    // Set after Stopit, so the caller's value for the menu's check mark is the one written last.
    w_.SetChecked(menus::mnu_AniRC, animationMenuChecked);
  }
  if (CloudsWindowMade() && Clouds().Visible()) {
    Clouds().EmptyPlayer();
    Clouds().Hide();
  }
}

}  // namespace vyro::remote

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::StopAnimations(bool animationMenuChecked) { remote_->StopAnimations(animationMenuChecked); }

}  // namespace vyro
