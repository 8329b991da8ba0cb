// The program's own windows shown modally.
#include "platform/dialogs/dialogs.h"

#include <QDialog>

namespace vyro::dialogs {

void Backend::runModal(QDialog& window) {
  window.setModal(true);
  if (window.isVisible()) window.hide();
  window.exec();
}

void SimulatedBackend::runModal(QDialog& window) {
  Call c;
  c.kind = "Window";
  c.prompt = window.objectName().toStdString();
  calls.push_back(c);
  window.setModal(true);
  window.show();
  if (onModal) onModal(window);
  if (window.isVisible()) window.hide();
}

void ShowModal(QDialog& window) { current().runModal(window); }

}  // namespace vyro::dialogs
