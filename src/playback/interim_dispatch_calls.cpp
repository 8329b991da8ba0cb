// Calls of the preview into members that later issues build (status display,
// the Direct Position dialog, the remote's animation).
// Interim: each keeps only what the preview's tests need.
#include "playback/interim_calls.h"
#include "playback/playback_state.h"
#include "playback/preview_part.h"

#include "platform/realplayer/realplayer.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/windows.h"
#include "store/collection.h"

#include <memory>

namespace vyro {

bool gAddingMedia = false;


}  // namespace vyro
