// Paints the remote control's face, "RCV.bmp", into the folder given as the argument.
#include "remote/remote_art.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_remote_art <data folder>\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString file = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/RCV.bmp");
  if (!vyro::remote::PaintRemoteFace().save(file, "BMP")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return 1;
  }
  return 0;
}
