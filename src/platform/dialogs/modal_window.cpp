// The program's own windows shown modally, by the real and by the simulated backend.
#include "platform/dialogs/dialogs.h"

#include <QDialog>

namespace vyro::dialogs {

void RunModalWindow(QDialog& window) {
  window.setModal(true);
  if (window.isVisible()) window.hide();
  window.exec();
}

void RunSimulatedModalWindow(SimulatedBackend& backend, QDialog& window) {
  SimulatedBackend::Call c;
  c.kind = "Window";
  c.prompt = window.objectName().toStdString();
  backend.calls.push_back(c);
  window.setModal(true);
  window.show();
  if (backend.onModal) backend.onModal(window);
  if (window.isVisible()) window.hide();
}

}  // namespace vyro::dialogs
