#include "info/info_state.h"

namespace vyro {

std::string gWebURL;
bool gWebFromNotice = false;
std::string gInfoViewMode;

// ResetInfoState is beside the web window (frm_vyro_web.cpp): it unloads the window too.

}  // namespace vyro
