// Linked into every program that links the Qt dialogs (not into the library): makes them the
// real backend before main() runs, and has every window of the program show its tool tips
// whichever window has the keyboard, and every window with a title bar as wide as its title needs,
// from the moment the application object is made.
#include "base/tool_tips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/title_room.h"

#include <QCoreApplication>

namespace vyro::dialogs {

std::unique_ptr<Backend> MakeQtBackend();  // qt_dialogs.cpp
void RunModalWindow(QDialog& window);                                       // modal_window.cpp
void RunSimulatedModalWindow(SimulatedBackend& backend, QDialog& window);  // modal_window.cpp

namespace {
const bool installed = (SetRealBackendMaker(&MakeQtBackend),
                        SetModalRunners(&RunModalWindow, &RunSimulatedModalWindow), true);
}  // namespace

}  // namespace vyro::dialogs

static void ShowToolTipsInEveryWindow() { vyro::ShowToolTipsInEveryWindow(); }
Q_COREAPP_STARTUP_FUNCTION(ShowToolTipsInEveryWindow)

static void MakeRoomForTitlesInEveryWindow() { vyro::dialogs::MakeRoomForTitlesInEveryWindow(); }
Q_COREAPP_STARTUP_FUNCTION(MakeRoomForTitlesInEveryWindow)
