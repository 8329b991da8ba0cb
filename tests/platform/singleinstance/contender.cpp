// One start of a program that wants the hand-over mailbox, for the tests of starts at the same
// moment. It says "ready", waits for one byte on its input (the signal to go), then either takes
// the mailbox ("first") or hands its process number over to the program that has it ("handed",
// "none" or "failed"). The one that took it says "got <text>" for each hand-over and ends when its
// input closes.
#include "platform/singleinstance/singleinstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace si = vyro::singleinstance;

namespace {

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  const std::string caption = argv[1];
  Say("ready");
  char go = 0;
  if (::read(STDIN_FILENO, &go, 1) != 1) return 2;

  si::Mailbox box;
  if (box.open(caption)) {
    Say("first");
    QObject::connect(&box, &si::Mailbox::arrived, [&] {
      while (!box.empty()) Say("got " + box.take());
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
      char c = 0;
      if (::read(STDIN_FILENO, &c, 1) <= 0) app.quit();
    });
    return app.exec();
  }
  switch (si::SendText(caption, std::to_string(::getpid()), 10000)) {
    case si::SendResult::Delivered: Say("handed"); break;
    case si::SendResult::NoInstance: Say("none"); break;
    case si::SendResult::Failed: Say("failed"); break;
  }
  return 0;
}
