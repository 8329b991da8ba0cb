/*
 * Fits a widget around a horizontal line and fills its top pixel row in the line's colour.
 */
#include "transport/line_control.h"

#include "shell/controls.h"

#include <QPainter>

namespace vyro::transport {

LineControl::LineControl(QWidget* parent) : QWidget(parent) {
  setObjectName("Line1");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  SetLine(x1_, x2_, y1_);
}

// The ends may come in either order; equal ends still leave a box one twip wide.
void LineControl::SetLine(double x1, double x2, double y1) {
  x1_ = x1;
  x2_ = x2;
  y1_ = y1;
  // One pixel high, centred on Y1.
  shell::SetTwipsGeometry(this, std::min(x1, x2), y1, std::max(1.0, std::abs(x2 - x1)), 15);
  update();
}

void LineControl::SetColour(const QColor& c) {
  colour_ = c;
  update();
}

void LineControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(QRect(0, 0, width(), 1), colour_);
}

}  // namespace vyro::transport
