#include "show/show_state.h"

namespace vyro {

bool gAnimsStopped = false;
bool gAnimClipPlaying = false;
bool gWarnNoAnims = false;
int16_t gViewMode = 0;
bool gShowClipDone = false;

void ResetShowState() {
  gAnimsStopped = false;
  gAnimClipPlaying = false;
  gWarnNoAnims = false;
  gViewMode = 0;
  gShowClipDone = false;
}

}  // namespace vyro
