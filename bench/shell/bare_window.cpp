// The yardstick of the start-up benchmark: a bare Qt window of the main window's size that writes
// "shown" once it has been painted, and ends (with --stay it stays open, so that its picture can be
// seen on the screen; the benchmark ends it). For reference:
//   --text  it also holds one line of text in a label (the font set-up and the first font a window
//           with any text pays);
//   --list  the line of text and a list of the names of the collection's entries, read from the
//           collection file in the data folder with the least parse there is (two keys of each
//           entry), each entry's file looked up as the start does: the least any program pays to
//           show that collection.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/stat.h>

class Bare : public QWidget {
 public:
  bool stay = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::black);
    if (shown_) return;
    shown_ = true;
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
    if (!stay) std::_Exit(0);
  }

 private:
  bool shown_ = false;
};

namespace {

// The value of a "Key = value" line, blanks trimmed.
std::string ValueOf(const std::string& line) {
  const size_t eq = line.find('=');
  const size_t from = eq == std::string::npos ? eq : line.find_first_not_of(' ', eq + 1);
  if (from == std::string::npos) return {};
  return line.substr(from, line.find_last_not_of(" \r") + 1 - from);
}

QStringList EntryNames() {
  QStringList names;
  std::ifstream in((QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/vyro/VyroView.INI")
                       .toStdString());
  std::string name;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("MovieName", 0) == 0) {
      name = ValueOf(line);
    } else if (line.rfind("Path ", 0) == 0) {
      struct stat st {};
      ::stat((ValueOf(line) + name).c_str(), &st);
      names << QString::fromStdString(name);
    }
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  bool list = false, text = false;
  Bare w;
  for (int i = 1; i < argc; ++i) {
    list = list || std::strcmp(argv[i], "--list") == 0;
    text = text || std::strcmp(argv[i], "--text") == 0;
    w.stay = w.stay || std::strcmp(argv[i], "--stay") == 0;
  }
  w.resize(562, 410);
  if (list || text) {
    auto* line = new QLabel(QStringLiteral("Vyro Collection"), &w);
    line->setFont(QFont(QStringLiteral("Arial"), 8));
    line->adjustSize();
  }
  if (list) {
    auto* names = new QListWidget(&w);
    names->setGeometry(80, 70, 150, 180);
    names->setUniformItemSizes(true);
    names->addItems(EntryNames());
  }
  w.show();
  return QApplication::exec();
}
