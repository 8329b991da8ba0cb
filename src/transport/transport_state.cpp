/*
 * Defines two shared transport values and resets them to their initial values.
 */
#include "transport/transport_state.h"

namespace vyro {

bool gPreviewPlaying = false;
int16_t gSavedFrameMode = 0;

void ResetTransportState() {
  gPreviewPlaying = false;
  gSavedFrameMode = 0;
}

}  // namespace vyro
