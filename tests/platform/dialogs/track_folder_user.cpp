// A program that opens CD images where tracks are asked for, in Qt's own dialog, as a user does,
// and then ends in the way its first argument says:
//
//   track_folder_user end <sheet>...      through the dialogs layer's end of the program
//   track_folder_user return <sheet>...   by returning from main
//   track_folder_user stay <sheet>...     not at all: it runs until it is killed
//
// It prints "opened" once the dialog has shown the folder of tracks of each image, else "failed".
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <cstdio>
#include <string>

#include "platform/dialogs/dialogs.h"
#include "support/file_dialog_user.h"
#include "support/wait_for.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) return 2;
  const std::string how = argv[1];
  QStringList sheets;
  for (int i = 2; i < argc; ++i) sheets << QString::fromLocal8Bit(argv[i]);
  bool opened = true;
  vyro::test::WhenFileDialogShown([&](QFileDialog* d) {
    for (const QString& sheet : sheets) {
      const QString folder = QFileInfo(sheet).completeBaseName() + " (CD image)";
      vyro::test::TypeAndEnter(d, sheet);
      opened = opened && vyro::test::waitFor([&] {
        return d->directory().dirName() == folder && vyro::test::ListedNames(d).contains("Track01.cda");
      }, 60000);
    }
    d->reject();
  });
  vyro::dialogs::FileDialogRequest r;
  r.title = "Add Tracks";
  r.filter = "Audio CD Files (*.CDA)|*.CDA";
  r.multiSelect = true;
  vyro::dialogs::current().openFile(r);
  std::printf("%s\n", opened ? "opened" : "failed");
  std::fflush(stdout);
  if (how == "end") vyro::dialogs::EndProgram(0);
  if (how == "stay") return QApplication::exec();
  return 0;
}
