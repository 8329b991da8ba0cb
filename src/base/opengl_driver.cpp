#include "base/opengl_driver.h"

#include <QCoreApplication>

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

namespace vyro {
namespace {

// The libraries of an OpenGL driver: the GLX and EGL vendor libraries, Mesa's dispatch table, and
// the drivers they load from the DRI folder.
bool IsOpenGlDriver(std::string_view path) {
  const std::string_view name = path.substr(path.rfind('/') + 1);
  return path.find("/dri/") != std::string_view::npos || name.starts_with("libGLX_") ||
         name.starts_with("libEGL_") || name.starts_with("libglapi") || name.starts_with("libgallium");
}

void PinLoadedDrivers() {
  // The names are gathered first: the loader's list is locked while it is walked.
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        if (info->dlpi_name && *info->dlpi_name && IsOpenGlDriver(info->dlpi_name))
          static_cast<std::vector<std::string>*>(found)->emplace_back(info->dlpi_name);
        return 0;
      },
      &drivers);
  // Opened again without loading anything, never closed, and marked never to be unloaded.
  for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

void KeepOpenGlDriverLoaded() {
  PinLoadedDrivers();
  // At the application object's end, before its display connection closes: a driver loaded since.
  qAddPostRoutine(PinLoadedDrivers);
}

}  // namespace vyro
