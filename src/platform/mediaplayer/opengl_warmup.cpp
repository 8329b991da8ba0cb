// The display's OpenGL driver loaded ahead of its first use, on a thread of its own.
#include "platform/mediaplayer/video_view.h"

#include "platform/mediaplayer/mpv_engine.h"

#include <QGuiApplication>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <system_error>
#include <vector>

namespace vyro::media {

namespace {

// Loading the display's OpenGL driver (Mesa with LLVM: a few dozen libraries, a good part of a
// second of processor time) is done once per process. prepareOpenGL does it on a thread of its
// own, through a display connection of its own, so that the window's thread finds the libraries
// loaded when it first makes a context. Its result is the renderer's name (GL_RENDERER).
std::future<std::string>& WarmUp() {
  static std::future<std::string> warmUp;
  return warmUp;
}

// What the warm-up found, once it has been waited for (on the window's thread).
std::string& FoundRenderer() {
  static std::string renderer;
  return renderer;
}

// The libraries loaded so far, by file name.
std::vector<std::string> LoadedLibraries() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

template <class F>
F Symbol(void* library, const char* name) {
  return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

// Makes a GLX context current on a small pbuffer of the display Qt uses, reads the renderer's name,
// then frees it all again. The driver unloads itself when the connection closes: every library the
// context brought in is kept.
std::string WarmUpGlx(Display* qtDisplay) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  auto displayString = Symbol<decltype(&XDisplayString)>(x11, "XDisplayString");
  void* glx = dlopen("libGLX.so.0", RTLD_NOW | RTLD_LOCAL);
  auto openDisplay = Symbol<decltype(&XOpenDisplay)>(x11, "XOpenDisplay");
  auto closeDisplay = Symbol<decltype(&XCloseDisplay)>(x11, "XCloseDisplay");
  auto xFree = Symbol<decltype(&XFree)>(x11, "XFree");
  auto chooseConfig = Symbol<decltype(&glXChooseFBConfig)>(glx, "glXChooseFBConfig");
  auto createContext = Symbol<decltype(&glXCreateNewContext)>(glx, "glXCreateNewContext");
  auto createPbuffer = Symbol<decltype(&glXCreatePbuffer)>(glx, "glXCreatePbuffer");
  auto makeCurrent = Symbol<decltype(&glXMakeContextCurrent)>(glx, "glXMakeContextCurrent");
  auto destroyPbuffer = Symbol<decltype(&glXDestroyPbuffer)>(glx, "glXDestroyPbuffer");
  auto destroyContext = Symbol<decltype(&glXDestroyContext)>(glx, "glXDestroyContext");
  auto procAddress = Symbol<decltype(&glXGetProcAddress)>(glx, "glXGetProcAddress");
  if (!displayString || !openDisplay || !closeDisplay || !xFree || !chooseConfig || !createContext || !createPbuffer ||
      !makeCurrent || !destroyPbuffer || !destroyContext || !procAddress)
    return {};
  const std::vector<std::string> before = LoadedLibraries();
  Display* display = openDisplay(qtDisplay ? displayString(qtDisplay) : nullptr);
  if (!display) return {};
  std::string renderer;
  const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_RED_SIZE, 8,
                            GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
  int count = 0;
  if (GLXFBConfig* configs = chooseConfig(display, DefaultScreen(display), attributes, &count)) {
    if (count > 0) {
      if (GLXContext context = createContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True)) {
        const int size[] = {GLX_PBUFFER_WIDTH, 16, GLX_PBUFFER_HEIGHT, 16, None};
        const GLXPbuffer surface = createPbuffer(display, configs[0], size);
        if (surface && makeCurrent(display, surface, surface, context)) {
          using GetString = const GLubyte* (*)(GLenum);
          auto getString = reinterpret_cast<GetString>(procAddress(reinterpret_cast<const GLubyte*>("glGetString")));
          if (const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr)
            renderer = reinterpret_cast<const char*>(name);
          makeCurrent(display, None, None, nullptr);
        }
        if (surface) destroyPbuffer(display, surface);
        destroyContext(display, context);
      }
    }
    xFree(configs);
  }
  for (const std::string& library : LoadedLibraries())
    if (std::find(before.begin(), before.end(), library) == before.end())
      dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  closeDisplay(display);
  return renderer;
}

// Waits for the warm-up to end (a bounded wait: past it the window's thread goes on, and the
// driver's own locks keep the two apart).
void FinishWarmUp() {
  std::future<std::string>& warmUp = WarmUp();
  if (warmUp.valid() && warmUp.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
    FoundRenderer() = warmUp.get();
}

}  // namespace

void finishOpenGLWarmUp() { FinishWarmUp(); }

QString warmUpRenderer() {
  FinishWarmUp();
  return QString::fromStdString(FoundRenderer());
}

bool openGLWarmingUp() {
  std::future<std::string>& warmUp = WarmUp();
  return warmUp.valid() && warmUp.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void prepareOpenGL() {
  static bool started = false;
  if (started || !QGuiApplication::instance() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
  if (!integration.isEmpty() && integration != "xcb_glx") return;
  started = true;
  // Qt's own connection names the display; its name is read on the worker, as everything that
  // loads a library there (the dynamic loader's lock may be held by another thread for long).
  Display* qtDisplay = nullptr;
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) qtDisplay = x11->display();
  try {
    WarmUp() = std::async(std::launch::async, [qtDisplay] {
      waitWhileLibraryLoadsHeld();
      return WarmUpGlx(qtDisplay);
    });
  } catch (const std::system_error&) {
    return;  // no thread to be had: the window's thread loads the driver when it needs it
  }
  // The program does not end while the driver is half loaded.
  QObject::connect(qGuiApp, &QCoreApplication::aboutToQuit, [] { FinishWarmUp(); });
}

}  // namespace vyro::media
