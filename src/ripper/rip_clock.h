#pragma once

// The ripper's clock: a monotonic count of seconds for every elapsed time and wait (never the time
// of day, so nothing goes wrong across midnight). Tests install a virtual one.
namespace vyro::ripper {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds from an arbitrary start.
  virtual double Now() = 0;
  // One pass of a wait: lets pending window messages run and lets time pass a little.
  virtual void Idle() = 0;
};

Clock& clock();
// Installs `c` (nullptr: the real clock again); the caller keeps it alive.
void SetClock(Clock* c);

// Lets pending window messages run once.
void DoEvents();
// The clock, rounded to a whole second (halves to even).
double RoundedNow();
// Waits until the clock passes `until`, or `stop` is set (when given). Every pass lets window
// messages run.
void WaitUntil(double until, const bool* stop = nullptr);

}  // namespace vyro::ripper
