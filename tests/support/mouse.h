#pragma once
// Mouse events handed to a control as the window system hands them: positions in pixels from the
// control's own top left corner.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace vyro::test {

// The left button pressed, moved with or let go at `at`: a quick drag is one press, one move and
// one release.
inline void LeftMouse(QWidget* control, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), QPointF(control->mapToGlobal(at)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(control, &e);
}

// A left click in the control's middle.
inline void Click(QWidget* control) {
  const QPoint middle(control->width() / 2, control->height() / 2);
  LeftMouse(control, QEvent::MouseButtonPress, middle);
  LeftMouse(control, QEvent::MouseButtonRelease, middle);
}

}  // namespace vyro::test
