// The yardstick of the start-up benchmark: a bare Qt window of the main window's size that writes
// "shown" once it has been painted, and ends.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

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
  w.show();
  return QApplication::exec();
}
