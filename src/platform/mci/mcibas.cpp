#include "platform/mci/mcibas.h"

#include "platform/dialogs/dialogs.h"
#include "platform/mci/mci.h"

#include <utility>

namespace MCIbas {

namespace {
int32_t& lastResult() {
  static int32_t code = 0;
  return code;
}
// Read at every stop; a function-local value, so a program may install its step from the
// initialisation of any of its files.
AfterStopCD& afterStop() {
  static AfterStopCD step = nullptr;
  return step;
}
}  // namespace

bool SendCommand(const std::string& Command, bool ShowError, QWidget* CallbackWindow) {
  (void)CallbackWindow;  // no command asks the device to notify a window
  const int32_t code = vyro::mci::SendString(Command);
  lastResult() = code;
  if (ShowError && code != 0) vyro::dialogs::MsgBox(vyro::mci::ErrorText(code), vyro::dialogs::OKOnly);
  return code == 0;
}

int32_t LastResult() { return lastResult(); }

void StopCD() {
  vyro::mci::StopDisc();
  if (AfterStopCD step = afterStop()) step();
}

AfterStopCD SetAfterStopCD(AfterStopCD step) {
  std::swap(afterStop(), step);
  return step;
}

}  // namespace MCIbas

namespace vyro::mci {

void StopDisc(QWidget* callbackWindow) {
  MCIbas::SendCommand("pause cd", false, callbackWindow);
  MCIbas::SendCommand("stop cdaudio", false, callbackWindow);
}

}  // namespace vyro::mci
