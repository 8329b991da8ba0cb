#pragma once
#include "shell/shell_state.h"

#include <cstdint>
#include <functional>
#include <future>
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
// layer. Once the window has painted, the RealMedia probe runs on a thread of its own; the rest of
// the start (the RealMedia warning, the start-up clip or the players and the first preview) needs
// its answer: when the answer is at hand it runs before this returns, otherwise the event loop runs
// it once the answer comes, and until then the program's windows take no input.
void Main(const std::vector<std::string>& args, const std::string& workingFolder);

// The rest of the start is still waiting for the probe's answer (or for the preview's media library),
// or has a slice left (the collection's totals come in one of their own after the first preview).
bool StartPending();
// Waits for the probe's answer (and the start of the preview's media library), letting events run,
// at most `timeoutMs`, then runs the rest of the start here (its end of the program or its failure
// comes out of this call), its slices one after the other. False when the answer did not come in
// time (the rest then still runs from the event loop when it comes).
bool FinishStart(int timeoutMs);

// Where the start puts the RealMedia probe once the main window has painted (by default the
// RealMedia player's probe on a thread of its own); gives back the one it replaces. For tests that
// hold the answer back.
using BackgroundProbe = std::function<std::shared_future<bool>()>;
BackgroundProbe SetBackgroundProbe(BackgroundProbe probe);

// The RealMedia player's probe: sets gRealPlayerAvailable and gRealPlayerVersion. The answer
// may still be coming in when this returns: reading it waits for it.
const PendingTruth& CheckRealPlayer();
// Puts the probe to work beside the event loop (SetBackgroundProbe) while its answer has not been
// asked for: the start asks once its main window is up, the first-run notice as it loads. Nothing
// when the probe runs already or has answered.
void StartRealPlayerProbe();

// Whether a thread that loads a library (a player's media library) may be made now. Not while the
// start builds its first screen, nor while its libraries load (from the window's first picture
// until its players are ready): a thread made then, or a library loaded then, would hold up the
// window's first picture or its thread. It may while the start holds its loads back (the threads
// made then begin with the others), and outside a start.
bool LibraryThreadsMayStart();
// Forgets a start that never finished, the rest it still waited to run among it (program-wide values
// reset between runs, before the windows of the run go).
void ForgetStart();

// The screen's size in pixels and its colour count; the width, " x ", the height and the depth's
// suffix, or "False" when the screen cannot be read.
std::string GetDisplayInfo(int16_t& Width, int16_t& Height, std::string& Colours);

}  // namespace SubMain

// The first-run requirements notice frmreq, shown modally (defined with the window in src/info).
void ShowFirstRunNotice();

// The messenger's mailbox (Frm_WinMsg.Text1), open while the program runs.
singleinstance::Mailbox& Messenger();

// The steps the last start-up went through, by name, in order (for tests and the trace).
const std::vector<std::string>& StartupSteps();

// When VYRO_TRACE_FILE names a file, a line is appended to it for each start-up step and each
// hand-over taken from the mailbox (used by the tests that run the real program): the name, then
// the time on the monotonic clock in milliseconds.
void Trace(const std::string& line);

}  // namespace vyro
