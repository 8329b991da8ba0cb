// VyroCDRip: the CD ripper. It reads no command line and keeps no settings.
#include <QApplication>

#include "base/opengl_driver.h"
#include "platform/dialogs/dialogs.h"
#include "ripper/rip_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(vyro::ripper::kProgramTitle);
  vyro::KeepOpenGlDriverLoaded();
  vyro::ripper::Rip window;
  vyro::dialogs::setParentWindow(&window);
  window.show();
  return QApplication::exec();
}
