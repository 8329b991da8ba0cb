#include "transport/transport_state.h"

namespace vyro {

bool gPreviewPlaying = false;

void ResetTransportState() {
  gPreviewPlaying = false;
}

}  // namespace vyro
