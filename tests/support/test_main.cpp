#include "base/opengl_driver.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <unistd.h>

// Every test program runs inside one Qt application, headless unless the caller chose a platform.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // As the program itself: Qt WebEngine's sandbox refuses to start for root.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // As the program itself: Qt WebEngine, opened when the first page is made, shares its OpenGL
  // contexts with the windows'.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // As the programs: the OpenGL driver stays loaded until the process ends.
  vyro::KeepOpenGlDriverLoaded();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
