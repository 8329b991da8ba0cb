#pragma once
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>

#include "support/wait_for.h"

namespace vyro::test {

// Waits until what the display shows in `area` (the whole screen when empty) stops changing: three
// grabs in a row, with the events run between them, are the same picture. A machine under load
// takes longer to map, paint and composite a window, so a screenshot waits for that instead of a
// fixed time. Returns whether the picture became still within `timeoutMs`.
inline bool waitForStillScreen(QRect area = {}, int timeoutMs = 20000) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  if (area.isEmpty()) area = screen->geometry();
  auto grab = [&] {
    QCoreApplication::processEvents();
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
  };
  QImage last = grab();
  int same = 0;
  return waitFor(
      [&] {
        // A few rounds of events between the grabs, so a paint that was asked for has been done.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QImage now = grab();
        same = now == last ? same + 1 : 0;
        last = std::move(now);
        return same >= 2;
      },
      timeoutMs);
}

}  // namespace vyro::test
