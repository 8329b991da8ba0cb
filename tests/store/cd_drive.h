#pragma once
#include "platform/cd/cd.h"

namespace vyro::test {

// Puts a simulated drive at "/cdsim/" holding a disc of two tracks (Track01 and Track02).
inline void AddTwoTrackDrive(cd::ScopedSimulation& sim) {
  cd::SimulatedDisc disc;
  disc.trackStartFrames = {150, 9000};
  disc.leadOutFrame = 20000;
  sim->addDrive("/cdsim/", disc);
}

}  // namespace vyro::test
