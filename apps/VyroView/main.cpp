// VyroView: the player.
#include "base/folders.h"
#include "base/opengl_driver.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/dialogs.h"
#include "shell/controls.h"
#include "shell/startup.h"
#include "art/art.h"

#include <QApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

// With VYRO_QUIT_WHEN_SHOWN set (the start-up benchmark), the program writes "shown" once its main
// window has first been painted, and ends.
class ShownProbe : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && watched->objectName() == "FrmFileOpen") {
      std::fputs("shown\n", stdout);
      std::fflush(stdout);
      std::_Exit(0);
    }
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // On an X display (XWayland on a Wayland desktop) the program runs on X unless the user chose
  // a platform, as the outside viewer does.
  vyro::desktop::SelectXcbPlatform();
  // The web window's engine runs its pages in a sandbox that cannot start for the root user; for
  // root alone it runs without one.
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // Qt WebEngine draws through contexts shared with the windows'. Asked for here, on an X display
  // the shared context would load the OpenGL driver (and its compiler) before the first window
  // shows: there the web pages make it when the first one is made. Elsewhere (offscreen, where no
  // context can be made) Qt WebEngine needs the request made before the application.
  if (qgetenv("QT_QPA_PLATFORM") != "xcb") QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vyro Viewer");
  QApplication::setQuitOnLastWindowClosed(false);
  // The OpenGL driver, loaded when the first picture or page needs it, stays until the end.
  vyro::KeepOpenGlDriverLoaded();
  // A key whose press closed a box is no command of the window that gets its release.
  vyro::shell::DropKeyReleasesFromOtherWindows();
  // The pictures are painted beside the start-up; the program never ends while they are.
  vyro::art::PaintAhead();
  vyro::dialogs::BeforeEnd(vyro::art::FinishPaintingAhead);
  struct PaintingDone {
    ~PaintingDone() { vyro::art::FinishPaintingAhead(); }
  } paintingDone;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string seedError;
  vyro::SeedProgramFolder(&seedError);
  ShownProbe probe;
  const bool benchmark = qEnvironmentVariableIsSet("VYRO_QUIT_WHEN_SHOWN");
  if (benchmark) app.installEventFilter(&probe);
  try {
    // The working folder as the system names it: names on the command line are made absolute
    // against its bytes, which need not be UTF-8.
    std::error_code error;
    vyro::SubMain::Main(args, std::filesystem::current_path(error).string());
  } catch (const vyro::dialogs::ProgramEnded& e) {
    return e.code();
  }
  // The program ends by leaving the loop: its windows go with the application object, here.
  return vyro::dialogs::RunEventLoop();
}
