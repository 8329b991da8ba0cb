/*
 * Defines the shared skin values; their initialisers and the reset must stay equal.
 */
#include "skin/skin_state.h"

namespace vyro {

bool gSkinLoading = false;
std::string gSkinName;
int32_t gCaptionColour = 0;
int32_t gStripColour = 0;

void ResetSkinState() {
  gSkinLoading = false;
  gSkinName.clear();
  gCaptionColour = 0;
  gStripColour = 0;
}

}  // namespace vyro
