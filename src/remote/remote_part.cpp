#include "remote/remote_part.h"

#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/windows.h"

namespace vyro::remote {

RemotePart::RemotePart(FrmFileOpen& window) : w_(window) {}

void RemotePart::Connect() {}

void RemotePart::StopAnimations(bool animationMenuChecked) {
  if (RemoteAnimation().Visible()) {
    RemoteAnimation().Stopit();
    w_.SetChecked(menus::mnu_AniRC, animationMenuChecked);
  }
  if (Clouds().Visible()) {
    Clouds().EmptyPlayer();
    Clouds().Hide();
  }
}

}  // namespace vyro::remote

namespace vyro {

// ---- The window's members ------------------------------------------------------------------------

void FrmFileOpen::StopAnimations(bool animationMenuChecked) { remote_->StopAnimations(animationMenuChecked); }

}  // namespace vyro
