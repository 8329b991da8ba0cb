#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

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

}  // namespace vyro::test
