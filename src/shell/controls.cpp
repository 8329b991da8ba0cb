#include "shell/controls.h"

#include "base/colour.h"
#include "base/twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>

namespace vyro::shell {
namespace {
constexpr const char* Key = "vyroTwips";
}

QRectF TwipsGeometry(const QWidget* w) {
  const QVariant v = w->property(Key);
  if (v.isValid()) return v.toRectF();
  const QRect g = w->geometry();
  return QRectF(PixelsToTwipsX(g.x()), PixelsToTwipsY(g.y()), PixelsToTwipsX(g.width()),
                PixelsToTwipsY(g.height()));
}

void ApplyTwipsGeometry(QWidget* w) {
  const QRectF r = TwipsGeometry(w);
  // A parked control is far outside any window; keep it within what the pixel maths can hold.
  w->setGeometry(TwipsToPixelsX(r.x()), TwipsToPixelsY(r.y()), std::max(0, TwipsToPixelsX(r.width())),
                 std::max(0, TwipsToPixelsY(r.height())));
}

void SetTwipsGeometry(QWidget* w, double left, double top, double width, double height) {
  w->setProperty(Key, QRectF(left, top, width, height));
  ApplyTwipsGeometry(w);
}

double Left(const QWidget* w) { return TwipsGeometry(w).x(); }
double Top(const QWidget* w) { return TwipsGeometry(w).y(); }
double Width(const QWidget* w) { return TwipsGeometry(w).width(); }
double Height(const QWidget* w) { return TwipsGeometry(w).height(); }

void SetLeft(QWidget* w, double v) {
  QRectF r = TwipsGeometry(w);
  SetTwipsGeometry(w, v, r.y(), r.width(), r.height());
}
void SetTop(QWidget* w, double v) {
  QRectF r = TwipsGeometry(w);
  SetTwipsGeometry(w, r.x(), v, r.width(), r.height());
}
void SetWidth(QWidget* w, double v) {
  QRectF r = TwipsGeometry(w);
  SetTwipsGeometry(w, r.x(), r.y(), v, r.height());
}
void SetHeight(QWidget* w, double v) {
  QRectF r = TwipsGeometry(w);
  SetTwipsGeometry(w, r.x(), r.y(), r.width(), v);
}

Label::Label(QWidget* parent, const QString& name, const QString& caption) : QLabel(caption, parent) {
  setObjectName(name);
  setAttribute(Qt::WA_TranslucentBackground);
  setTextFormat(Qt::PlainText);
  setMouseTracking(true);
}

void Label::setForeColour(int32_t colour) {
  foreColour_ = colour;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ToQColor(colour));
  p.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(colour).darker(170));
  setPalette(p);
}

int ButtonsOf(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int ShiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

void Label::mousePressEvent(QMouseEvent* e) {
  emit MouseDown(ButtonsOf(e->button()), ShiftOf(e->modifiers()));
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
  const int button = ButtonsOf(e->button());
  emit MouseUp(button, ShiftOf(e->modifiers()));
  if (button == 1 && rect().contains(e->position().toPoint())) emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit DblClick();
}

void Label::mouseMoveEvent(QMouseEvent* e) {
  emit MouseMove(ButtonsOf(e->buttons()), ShiftOf(e->modifiers()));
  QLabel::mouseMoveEvent(e);
}

void SetArialFont(QWidget* w, double points, bool bold, bool italic) {
  QFont f("Arial");
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  w->setFont(f);
}

int KeyCodeOf(const QKeyEvent* e) {
  const int k = e->key();
  if (e->modifiers() & Qt::KeypadModifier && k >= Qt::Key_0 && k <= Qt::Key_9) return 96 + (k - Qt::Key_0);
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_Control: return 17;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Alt: return 18;
    default: return k & 0xffff;
  }
}

}  // namespace vyro::shell
