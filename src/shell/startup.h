#pragma once
#include "shell/shell_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vyro {

namespace singleinstance {
class Mailbox;
}

namespace SubMain {

// The entry point of the player: probes the RealMedia player, hands the command line to a running
// instance and ends, or loads the collection and shows the first screen. `args` are the program's
// arguments (without its own path); relative names are made absolute against `workingFolder`.
// Returns with the first screen up; the roads that end the program end it through the dialogs
// layer.
void Main(const std::vector<std::string>& args, const std::string& workingFolder);

// The RealMedia player's probe: sets gRealPlayerAvailable and gRealPlayerVersion. The answer
// may still be coming in when this returns: reading it waits for it.
const PendingTruth& CheckRealPlayer();

// The screen's size in pixels and its colour count; the width, " x ", the height and the depth's
// suffix, or "False" when the screen cannot be read.
std::string GetDisplayInfo(int16_t& Width, int16_t& Height, std::string& Colours);

}  // namespace SubMain

// The first-run requirements notice (interim until the information windows are built: one box).
void ShowFirstRunNotice();

// The messenger's mailbox (Frm_WinMsg.Text1), open while the program runs.
singleinstance::Mailbox& Messenger();

// The steps the last start-up went through, by name, in order (for tests and the trace).
const std::vector<std::string>& StartupSteps();

// When VYRO_TRACE_FILE names a file, a line is appended to it for each start-up step and each
// hand-over taken from the mailbox (used by the tests that run the real program).
void Trace(const std::string& line);

}  // namespace vyro
