#pragma once
#include <cstdint>
#include <string>

class QWidget;

// The program's module for CD command strings: the members every program shares. The CD routines
// of the main window and of the ripper are built on them.
namespace MCIbas {

// Sends `Command` (no reply is read) and keeps its result code as the last result. When
// `ShowError` is true and the command failed, the failure's text is shown in an OK box under the
// program's title. True when the command succeeded. `CallbackWindow` is the window the device
// would notify; no command asks for a notification.
bool SendCommand(const std::string& Command, bool ShowError, QWidget* CallbackWindow = nullptr);

// The result code of the last command sent through SendCommand (0: success).
int32_t LastResult();

// The CD stop: "pause cd", then "stop cdaudio" (the device type, not the alias), neither with a
// box, every failure ignored; the device stays open. Then the program's own step after a stop, when
// it installed one (SetAfterStopCD): the main program clears its CD-playing flags there, the ripper
// keeps none.
void StopCD();

// Installs the step StopCD runs after its two commands (nullptr: none) and gives back the one it
// replaces.
using AfterStopCD = void (*)();
AfterStopCD SetAfterStopCD(AfterStopCD step);

}  // namespace MCIbas
