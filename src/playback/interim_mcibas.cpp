/*
 * Sends the CD resume command, passing the main window only when it is loaded.
 */
#include "playback/interim_mcibas.h"

#include "platform/mci/mcibas.h"
#include "shell/frm_file_open.h"

namespace MCIbas {

void ResumeCD() {
  QWidget* window = vyro::MainFormLoaded() ? &vyro::MainForm() : nullptr;
  SendCommand("play cd", true, window);
}

}  // namespace MCIbas
