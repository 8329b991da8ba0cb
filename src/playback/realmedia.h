#pragma once
#include <functional>

// The RealMedia preview's waits, for tests.
namespace vyro::playback {

// The longest the RealMedia preview waits (letting events run) for the start-up's RealMedia probe
// to answer; gives back the previous limit. The program waits PendingTruth::kWait.
int SetRealMediaProbeWaitMs(int ms);

// One pass of the wait for a local clip to start playing: by default events run and the thread
// rests 2 ms, so the wait's 1000 passes end within a few seconds whatever the player does. Gives
// back the previous pass (empty: the default).
std::function<void()> SetRealMediaWaitPass(std::function<void()> pass);

}  // namespace vyro::playback
