#include "info/info_state.h"

namespace vyro {

std::string gWebURL;

// ResetInfoState is beside the web window's stand-in (interim_web_window.cpp).

}  // namespace vyro
