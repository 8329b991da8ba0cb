// CorvidBuild: the converter front end. It reads no command line and keeps no settings: every run
// starts from the defaults.
#include <QApplication>

#include "converter/converter_dialog.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(vyro::converter::kProgramTitle);
  return vyro::converter::RunConverter();
}
