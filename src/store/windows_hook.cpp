// Linked into every program that links the store's windows (not into the library): puts the
// message window behind the store's calls before main() runs.
#include "store/message_calls.h"

namespace vyro {

void ShowFrmMsg(const std::string& message, const std::string& caption, const std::string& heading,
                int16_t modeless);

namespace {
const bool installed = (SetMessageWindowShower(&ShowFrmMsg), true);
}  // namespace

}  // namespace vyro
