/*
 * Defines the dropped-file path and the reset that empties it.
 */
#include "editing/editing_state.h"

namespace vyro {

std::string gDroppedFile;

void ResetEditingState() { gDroppedFile.clear(); }

}  // namespace vyro
