/*
 * Passes the remote's reset on to ResetSubWindows and keeps no state here.
 */
#include "remote/remote_state.h"

#include "shell/windows.h"

namespace vyro {

void ResetRemoteState() { ResetSubWindows(); }

}  // namespace vyro
