/*
 * Holds three program-wide values that start at zero and return there on reset.
 */
#include "settings_windows/settings_windows_state.h"

namespace vyro {

int16_t gStartupToolFrame = 0;
int16_t gCurMovieIdx = 0;
int16_t gPanStep = 0;

void ResetSettingsWindowsState() {
  gStartupToolFrame = 0;
  gCurMovieIdx = 0;
  gPanStep = 0;
}

}  // namespace vyro
