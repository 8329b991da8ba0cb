#pragma once

// The CD routines of the main window that other parts call. Interim: the player back ends build
// them; until then each sends its command string through MCIbas::SendCommand.
namespace MCIbas {

// The disc plays on from where it stopped: "play cd", failures shown in a box.
void ResumeCD();

}  // namespace MCIbas
