// VyroMovieViewer: shows one file, a picture or a movie, in a window titled
// "<file name> - VyroPlayer Vyro"; Space pauses and plays the movie. What it does is written to
// standard output, one line at a time ("playing", "paused", "picture", "error <text>").
#include "base/opengl_driver.h"
#include "movie_viewer/viewer_window.h"
#include "platform/desktop/desktop.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  vyro::desktop::SelectXcbPlatform();
  // The one argument is the file, whatever it looks like: Qt is not shown it, so a name such as
  // "-style" or "-platform" is never taken for one of Qt's options.
  if (argc != 2) {
    std::fputs("Usage: VyroMovieViewer FILE\nShows one picture or movie; Space pauses and plays.\n", stderr);
    return 2;
  }
  const std::string file = argv[1];
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName("VyroMovieViewer");
  vyro::KeepOpenGlDriverLoaded();

  vyro::movie_viewer::ViewerWindow window;
  window.setReporter([](const QString& line) {
    std::fputs((line + '\n').toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
  });
  // The working folder as the system names it: a relative name is made absolute against its
  // bytes, which need not be UTF-8.
  std::error_code error;
  window.open(file, std::filesystem::current_path(error).string());
  // The window manager places the window; where it would leave part of it off the screen, the
  // window moves in.
  window.winId();
  vyro::desktop::KeepInsideWorkArea(window.windowHandle());
  window.show();
  const int code = QApplication::exec();
  return code != 0 ? code : (window.shows() == vyro::movie_viewer::ViewerWindow::Shows::Message ? 1 : 0);
}
