#include "store/main_window.h"

namespace vyro {

namespace {
MainWindow* g_mainWindow = nullptr;
}

MainWindow* SetMainWindow(MainWindow* window) {
  MainWindow* previous = g_mainWindow;
  g_mainWindow = window;
  return previous;
}

MainWindow* TheMainWindow() { return g_mainWindow; }

}  // namespace vyro
