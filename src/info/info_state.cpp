#include "info/info_state.h"

namespace vyro {

void ResetInfoState() {}

}  // namespace vyro
