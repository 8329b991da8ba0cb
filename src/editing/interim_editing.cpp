// The media import the shell calls. Interim: the media import replaces it (classification,
// probing through the players, refusal of unplayable media).
#include "editing/editing_part.h"

#include "base/folders.h"
#include "base/strings.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/store_calls.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "store/playlist.h"

#include <QAction>
#include <QListWidget>

#include <algorithm>
#include <filesystem>

namespace vyro::editing {

}  // namespace vyro::editing
