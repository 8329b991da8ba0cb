// Linked into every program that links the store's windows (not into the library): puts the
// message window and the event loop's processing behind the store's calls before main() runs.
#include "store/main_window.h"
#include "store/message_calls.h"

namespace vyro {

void ShowFrmMsg(const std::string& message, const std::string& caption, const std::string& heading,
                int16_t modeless);
void RunWindowEvents();  // message_window.cpp

namespace {
const bool installed = (SetMessageWindowShower(&ShowFrmMsg), SetPendingEventsRunner(&RunWindowEvents), true);
}  // namespace

}  // namespace vyro
