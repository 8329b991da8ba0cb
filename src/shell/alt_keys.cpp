// The Alt-letter command table and the main window's key-up handler.
#include "platform/dialogs/dialogs.h"
#include "shell/frm_file_open.h"
#include "shell/keys.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/windows.h"
#include "store/collection.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>

namespace vyro {

void FrmFileOpen::KeyCommandCntrl(int KeycodeIn) {
  if (gEarlyStartup) return;
  // 79 and 111 are the codes of O and o. Loading a collection must work while nothing is loaded;
  // the other letters, A and X among them, need at least one entry and a selected row.
  if (KeycodeIn != 79 && KeycodeIn != 111) {
    if (gMovies.Count() == 0) {
      // The remote control's are-media-loaded check.
      if (isVisible()) NonLoaded();
      return;
    }
    if (filList->currentRow() < 0) return;
  }
  try {
    switch (KeycodeIn) {
      case 'A': Mnu_AddMovie_Click(); break;
      case 'B': mnu_SectionName_Click(); break;
      case 'D': mnu_RetMovie_Click(); break;
      case 'F': mnu_Dummy_Click(); break;
      case 'H': mnu_VyroHlp_Click(); break;
      case 'I': mnu_Advmovie_Click(); break;
      case 'L': mnu_Easy_Click(); break;
      case 'M': mnu_Settings_Click(); break;
      case 'N': mnu_New_Click(); break;
      case 'O': mnu_LoadShow_Click(); break;
      case 'P': Label22_Click(); break;
      case 'R': mnu_Remove_Click(); break;
      case 'S': mnu_SaveShow_Click(); break;
      // T only flips the check mark of the entry whose click L runs.
      case 'T': ToggleCheck(Action(menus::mnu_Easy)); break;
      case 'U': Mnu_Audio_Click(); break;
      case 'V': mnu_Volume_Click(); break;
      case 'W': mnu_Dummy353_Click(); break;
      case 'X': Mnu_Exit_Click(); break;
      default: break;
    }
  } catch (const dialogs::ProgramEnded&) {
    // Stands before the general handler so that the program's end travels on to the callers and is
    // not treated as a failed command.
    throw;
  } catch (const std::exception&) {
    // A command that fails ends that key's work.
  }
}

void FrmFileOpen::Form_KeyUp(int KeyCode, int Shift) {
  // Route and code are settled together here; OpenCollection goes straight to its command, without
  // the checks in KeyCommandCntrl.
  const shell::Routed r = shell::RouteMainKeyUp(KeyCode, Shift, filList->count() == 0);
  switch (r.route) {
    case shell::KeyRoute::OpenCollection: mnu_LoadShow_Click(); break;
    case shell::KeyRoute::AltTable: KeyCommandCntrl(r.code); break;
    case shell::KeyRoute::KeyTable: KeyCommand(r.code); break;
  }
}

void FrmFileOpen::keyReleaseEvent(QKeyEvent* e) {
  // A held key can send repeated releases; without this test one long press would run its command
  // again and again.
  if (e->isAutoRepeat()) return;
  // A key that has no code here yields an empty optional and is ignored.
  if (const auto code = shell::KeyCodeOf(e)) Form_KeyUp(*code, shell::ShiftOf(e->modifiers()));
}

}  // namespace vyro
