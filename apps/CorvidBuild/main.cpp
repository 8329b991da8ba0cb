// CorvidBuild: the converter front end. It reads no command line and keeps no settings: every run
// starts from the defaults.
#include <QApplication>

#include "base/opengl_driver.h"
#include "converter/converter_dialog.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(vyro::converter::kProgramTitle);
  vyro::KeepOpenGlDriverLoaded();
  return vyro::converter::RunConverter();
}
