#include "platform/mci/mcibas.h"

#include "platform/dialogs/dialogs.h"
#include "platform/mci/mci.h"

namespace MCIbas {

namespace {
int32_t& lastResult() {
  static int32_t code = 0;
  return code;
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

}  // namespace MCIbas

namespace vyro::mci {

void StopDisc(QWidget* callbackWindow) {
  MCIbas::SendCommand("pause cd", false, callbackWindow);
  MCIbas::SendCommand("stop cdaudio", false, callbackWindow);
}

}  // namespace vyro::mci
