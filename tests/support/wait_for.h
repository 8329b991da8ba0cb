#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace vyro::test {

// Runs the Qt event loop until `done` holds or `timeoutMs` passed; returns whether it held.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Waits until `done` holds or `timeoutMs` passed, without running the event loop: for what must
// already be under way (a process that was killed and has still to go); returns whether it held.
inline bool waitWithoutEvents(const std::function<bool()>& done, int timeoutMs = 20000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace vyro::test
