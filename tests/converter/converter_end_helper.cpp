// The converter front end in a process of its own, for a test that ends it while an encoder runs:
//
//   converter_end_helper <program folder> <input> <output>
//
// starts a conversion of <input> to <output> with the encoder found from <program folder>, says
// "RUNNING" once the encoder's window shows what the encoder writes, and then runs until it is
// killed. Exit codes: 2 bad arguments, 3 the encoder did not show output, 4 not killed in time.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

#include "base/folders.h"
#include "converter/converter_dialog.h"
#include "converter/converter_settings.h"
#include "platform/dialogs/dialogs.h"
#include "support/wait_for.h"

using namespace vyro::converter;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 4) return 2;
  vyro::SetProgramFolder(argv[1]);
  vyro::dialogs::ScopedSimulation boxes;
  auto d = MakeMainDialog();
  d->show();
  d->edit(id::InputAvi)->setText(QString::fromLocal8Bit(argv[2]));
  d->edit(id::OutputMpeg)->setText(QString::fromLocal8Bit(argv[3]));
  d->button(id::StartConversion)->click();
  if (!vyro::test::waitFor([&] {
        const auto windows = d->encoderWindows();
        return windows.size() == 1 && !windows[0]->Console().empty();
      }, 60000))
    return 3;
  std::printf("RUNNING\n");
  std::fflush(stdout);
  QTimer::singleShot(120000, &app, [] { QCoreApplication::exit(4); });
  return QApplication::exec();
}
