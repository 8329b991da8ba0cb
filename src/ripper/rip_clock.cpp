/*
 * Supplies the ripper's time through one replaceable Clock, which the waiting and rounding
 * functions all go through. DoEvents alone bypasses it and runs the Qt event queue directly.
 */
#include "ripper/rip_clock.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <cmath>

namespace vyro::ripper {

namespace {
class SteadyClock : public Clock {
 public:
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void Idle() override {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
};
Clock*& installed() {
  static Clock* c = nullptr;
  return c;
}
}  // namespace

Clock& clock() {
  static SteadyClock steady;
  return installed() ? *installed() : steady;
}

void SetClock(Clock* c) { installed() = c; }

void DoEvents() { QCoreApplication::processEvents(); }

double RoundedNow() { return std::nearbyint(clock().Now()); }

// The flag is read again on each pass because a message handler run by Idle may set it.
void WaitUntil(double until, const bool* stop) {
  while (clock().Now() <= until && !(stop && *stop)) clock().Idle();
}

}  // namespace vyro::ripper
