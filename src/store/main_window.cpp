/*
 * Holds two process-wide pointers, the installed main window and the function that runs pending
 * events; both start null, and setting either frees nothing.
 */
#include "store/main_window.h"

namespace vyro {

namespace {
MainWindow* g_mainWindow = nullptr;
void (*g_runPendingEvents)() = nullptr;
}  // namespace

void SetPendingEventsRunner(void (*run)()) { g_runPendingEvents = run; }

void RunPendingEvents() {
  if (g_runPendingEvents) g_runPendingEvents();
}

MainWindow* SetMainWindow(MainWindow* window) {
  MainWindow* previous = g_mainWindow;
  g_mainWindow = window;
  return previous;
}

MainWindow* TheMainWindow() { return g_mainWindow; }

}  // namespace vyro
