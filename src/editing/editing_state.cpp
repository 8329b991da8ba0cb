#include "editing/editing_state.h"

namespace vyro {

void ResetEditingState() {}

}  // namespace vyro
