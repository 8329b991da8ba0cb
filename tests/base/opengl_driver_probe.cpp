// A program of the OpenGL driver's test: it loads the display's OpenGL driver by making a context
// current, keeps the driver loaded unless told "--unkept", leaks a block on purpose when told
// "--leak", and says whether the driver was mapped during the run ("run: driver") and is still
// mapped once the application object has gone ("exit: driver"), as the leak check sees it.
#include "base/opengl_driver.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

bool DriverMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("/dri/") != std::string::npos) return true;
  return false;
}

void SayAtExit() {
  std::printf("exit: %s\n", DriverMapped() ? "driver" : "no driver");
  std::fflush(stdout);
}

// A block nothing points to once this returns.
[[gnu::noinline]] void LeakOnPurpose() {
  char* volatile block = new char[77];
  std::memset(block, 1, 77);
}

}  // namespace

int main(int argc, char** argv) {
  bool keep = true, leak = false;
  for (int i = 1; i < argc; ++i) {
    keep = keep && std::strcmp(argv[i], "--unkept") != 0;
    leak = leak || std::strcmp(argv[i], "--leak") == 0;
  }
  std::atexit(SayAtExit);
  {
    QApplication app(argc, argv);
    if (keep) vyro::KeepOpenGlDriverLoaded();
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    const bool current = context.create() && context.makeCurrent(&surface);
    std::printf("context: %s\nrun: %s\n", current ? "current" : "none", DriverMapped() ? "driver" : "no driver");
    std::fflush(stdout);
    if (current) context.doneCurrent();
  }
  if (leak) LeakOnPurpose();
  return 0;
}
