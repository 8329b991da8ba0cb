/*
 * Holds the program-wide show and animation values and their reset.
 */
#include "show/show_state.h"

namespace vyro {

show::ShowState gShowState;
bool gAnimsStopped = false;
bool gAnimClipPlaying = false;
bool gWarnNoAnims = false;
int16_t gCurAnimIdx = 0;

void ResetShowState() {
  // Assigned in place, so the header's references stay valid.
  gShowState = show::ShowState();
  gAnimsStopped = false;
  gAnimClipPlaying = false;
  gWarnNoAnims = false;
  gCurAnimIdx = 0;
}

}  // namespace vyro
