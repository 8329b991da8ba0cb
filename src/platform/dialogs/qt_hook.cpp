// Linked into every program that links the Qt dialogs (not into the library): makes them the
// real backend before main() runs.
#include "platform/dialogs/dialogs.h"

namespace vyro::dialogs {

std::unique_ptr<Backend> MakeQtBackend();  // qt_dialogs.cpp
void RunModalWindow(QDialog& window);                                       // modal_window.cpp
void RunSimulatedModalWindow(SimulatedBackend& backend, QDialog& window);  // modal_window.cpp

namespace {
const bool installed = (SetRealBackendMaker(&MakeQtBackend),
                        SetModalRunners(&RunModalWindow, &RunSimulatedModalWindow), true);
}  // namespace

}  // namespace vyro::dialogs
