// Labels, boxes and tool tips that show their text as typed: a library of their own,
// `base_widgets`, so that `base` needs QtCore only.
#include "base/plain_text.h"

#include <QChildEvent>
#include <QMessageBox>

namespace vyro {

namespace {

// Sets each box made over the window it watches to plain text as the box is polished, which comes
// before its first layout, where a box reading its text as markup would load the pictures it names.
class BoxesAsTyped : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::ChildPolished)
      if (auto* box = qobject_cast<QMessageBox*>(static_cast<QChildEvent*>(e)->child()))
        box->setTextFormat(Qt::PlainText);
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

// The format first: set after the text, it would set the text a second time.
PlainLabel::PlainLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : PlainLabel(parent) { setText(text); }

void ShowAsTyped(QLabel& label) { label.setTextFormat(Qt::PlainText); }

void ShowBoxesAsTyped(QWidget& window) { window.installEventFilter(new BoxesAsTyped(&window)); }

QString PlainToolTip(const QString& text) {
  // Kept on its lines, as a plain tool tip is.
  if (text.isEmpty()) return text;
  return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace vyro
