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

void SkinPart::Label22_MouseMove() {
  if (!PlayAllLit()) BuildButton("PLAYALLB");
}

}  // namespace vyro::skin
