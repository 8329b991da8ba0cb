// The opening steps of the main window's six menus: they end a drag and stop the remote control's
// animations; the File menu also stops the prompt, reverse-play and command timers, and the
// Preferences menu enables the menus for the collection.
#include "skin/skin_part.h"

#include "shell/frm_file_open.h"
#include "shell/shell_state.h"
#include "shell/skip.h"
#include "shell/windows.h"

namespace vyro::skin {

using shell::Skip;

void SkinPart::MenuOpening() {
  gWindowDragging = false;
  // Also while the animation window is hidden: its stop clears "Animate the Remote Control". A
  // clip animation in the clouds window is left alone (the stop does nothing then).
  Skip([&] { RemoteAnimation().Stopit(); });
}

void SkinPart::mnu_Dummy_Click() {
  Skip([&] {
    w_.Timer2.stop();
    w_.Timer7.stop();
    commandPollHeld_ = commandPollHeld_ || w_.Timer6.isActive();
    w_.Timer6.stop();
  });
  gWindowDragging = false;
  Skip([&] { w_.StopAnimations(true); });
}

// The command poll holds still while the File menu is open and goes on once it closes (before
// the command picked in it runs, which switches the poll off itself where it must): a clip that
// ended meanwhile has left its next entry pending, and that entry is previewed then.
void SkinPart::FileMenuClosed() {
  if (!commandPollHeld_) return;
  commandPollHeld_ = false;
  Skip([&] { w_.Timer6.start(); });
}

void SkinPart::mnu_Dummy353_Click() {
  MenuOpening();
  Skip([&] { w_.EnabledMenus(); });
  w_.Timer2.stop();
}

}  // namespace vyro::skin
