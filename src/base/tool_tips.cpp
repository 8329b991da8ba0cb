// Tool tips in every window: each window is marked as it is shown.
#include "base/tool_tips.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace vyro {

namespace {

// Marks each window as it is shown (a window made later, or a widget that became a window, too).
class ToolTipsInEveryWindow : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->isWindow() && !w->testAttribute(Qt::WA_AlwaysShowToolTips)) w->setAttribute(Qt::WA_AlwaysShowToolTips);
    }
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

void ShowToolTipsInEveryWindow() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // Once for each application object; the filter goes with it.
  static QPointer<ToolTipsInEveryWindow> installed;
  if (!app || installed) return;
  installed = new ToolTipsInEveryWindow(app);
  app->installEventFilter(installed);
  // The windows already shown.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->setAttribute(Qt::WA_AlwaysShowToolTips);
}

}  // namespace vyro
