// The yardstick of the start-up benchmark: a bare Qt window of the main window's size that writes
// "shown" once it has been painted, and ends. With --text it also holds one line of text in a
// label (the font set-up and the first font a window with any text pays), for reference.
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

class Bare : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::black);
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
    std::_Exit(0);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Bare w;
  w.resize(562, 410);
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    auto* line = new QLabel(QStringLiteral("Vyro Collection"), &w);
    line->setFont(QFont(QStringLiteral("Arial"), 8));
    line->adjustSize();
  }
  w.show();
  return QApplication::exec();
}
