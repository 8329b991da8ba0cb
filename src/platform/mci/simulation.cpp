// The simulated CD player: a play clock on virtual time.
#include "platform/cd/cd.h"
#include "platform/mci/mci.h"

#include <algorithm>

namespace vyro::mci {

// A span from frame 150 after 1999 ms stands at 299: the 149.925 frames heard are cut to 149.
long SimulatedPlayer::frameNow() const {
  // Whole frames heard so far (75 a second), counted from the start of the span.
  return std::min(to_, from_ + elapsedMs_ * cd::FramesPerSecond / 1000);
}

void SimulatedPlayer::advance(int ms) {
  if (running_ && ms > 0) {
    elapsedMs_ += ms;
    // active_ stays set at the end, so progress() reports to_ rather than falling back to from_.
    if (frameNow() >= to_) running_ = false;
  }
}

bool SimulatedPlayer::play(cd::Backend&, const std::string& drive, long from, long to, std::string* error) {
  calls_.push_back("play " + drive + " " + std::to_string(from) + "-" + std::to_string(to));
  if (!failNext_.empty()) {
    if (error) *error = failNext_;
    // The planned failure serves one play() only. It also ends the span that was playing.
    failNext_.clear();
    running_ = active_ = false;
    return false;
  }
  from_ = from;
  to_ = to;
  elapsedMs_ = 0;
  // An empty or reversed span still succeeds but is finished at once.
  running_ = active_ = from < to;
  return true;
}

Player::Progress SimulatedPlayer::progress() {
  Progress p;
  p.frame = active_ ? frameNow() : from_;
  p.finished = !active_ || frameNow() >= to_;
  return p;
}

long SimulatedPlayer::pause() {
  calls_.push_back("pause");
  // active_ is kept, which is what lets resume() go on from the same elapsed time; stop() clears
  // it and so rules that out.
  running_ = false;
  return frameNow();
}

bool SimulatedPlayer::resume(std::string* error) {
  calls_.push_back("resume");
  if (!active_ || frameNow() >= to_) {
    if (error) *error = "nothing is loaded to play on.";
    return false;
  }
  running_ = true;
  return true;
}

void SimulatedPlayer::stop() {
  calls_.push_back("stop");
  running_ = active_ = false;
}

void SimulatedPlayer::close() {
  calls_.push_back("close");
  running_ = active_ = false;
}

}  // namespace vyro::mci
