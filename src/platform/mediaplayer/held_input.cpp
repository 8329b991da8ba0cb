#include "platform/mediaplayer/held_input.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <memory>
#include <vector>

namespace vyro::media {

namespace {

// What the window system hands a window for the user: the pointer, the wheel, the keyboard, and
// the window manager's close request. Focus changes, paints, moves and drops are the program's.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

// A copy of the event that shares nothing with it: a pointer event's points are shared with the
// device's record of its pointer, which the next press (on a box, say) moves.
std::unique_ptr<QEvent> Copy(const QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      const auto* m = static_cast<const QMouseEvent*>(e);
      auto copy = std::make_unique<QMouseEvent>(m->type(), m->position(), m->scenePosition(), m->globalPosition(),
                                                m->button(), m->buttons(), m->modifiers(), m->pointingDevice());
      copy->setTimestamp(m->timestamp());
      return copy;
    }
    case QEvent::Wheel: {
      const auto* w = static_cast<const QWheelEvent*>(e);
      auto copy = std::make_unique<QWheelEvent>(w->position(), w->globalPosition(), w->pixelDelta(), w->angleDelta(),
                                                w->buttons(), w->modifiers(), w->phase(), w->inverted(), w->source(),
                                                w->pointingDevice());
      copy->setTimestamp(w->timestamp());
      return copy;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* k = static_cast<const QKeyEvent*>(e);
      auto copy = std::make_unique<QKeyEvent>(k->type(), k->key(), k->modifiers(), k->nativeScanCode(),
                                              k->nativeVirtualKey(), k->nativeModifiers(), k->text(),
                                              k->isAutoRepeat(), k->count(), k->device());
      copy->setTimestamp(k->timestamp());
      return copy;
    }
    default:
      return std::make_unique<QCloseEvent>();
  }
}

class InputHold : public QObject {
 public:
  static InputHold& Instance() {
    static InputHold* hold = [] {
      auto* h = new InputHold;
      h->setParent(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(h);
      // The program waits for its next event: it is idle, out of every command.
      if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        connect(d, &QAbstractEventDispatcher::aboutToBlock, h, &InputHold::idle);
      return h;
    }();
    return *hold;
  }

  void begin() { levels_.push_back(QThread::currentThread()->loopLevel()); }

  void end() { levels_.pop_back(); }

  // The event loop is about to sleep: the commands have finished. With nothing else in the way
  // (no wait for an open, no box or dialog up, whose loop this may be, no menu open) the held input
  // runs from the next event pass of this loop.
  void idle() {
    if (held_.empty() || handingOn_ || queued_ || !Settled()) return;
    queued_ = true;
    QMetaObject::invokeMethod(this, &InputHold::handOn, Qt::QueuedConnection);
  }

  // Hands the held input to its windows, oldest first, while nothing stands in the way.
  void handOn() {
    queued_ = false;
    if (handingOn_) return;
    handingOn_ = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{handingOn_};
    while (!held_.empty() && Settled()) {
      Held h = std::move(held_.front());
      held_.pop_front();
      if (h.window) deliver(*h.window, *h.event);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (levels_.empty() || !e->spontaneous() || !IsUserInput(e->type())) return false;
    // A box opened meanwhile runs a loop of its own: the user answers it.
    if (QThread::currentThread()->loopLevel() != levels_.back()) return false;
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window) return false;
    held_.push_back({window, Copy(e)});
    // The window has not closed.
    if (e->type() == QEvent::Close) e->ignore();
    return true;
  }

 private:
  struct Held {
    QPointer<QWindow> window;
    std::unique_ptr<QEvent> event;
  };

  // A click goes to the control under the point it was made at, its release and the moves with
  // the button held to the control the press went to, all at the points they were made at: the
  // window's own routing would place a late release where the pointer is now.
  void deliver(QWindow& window, QEvent& e) {
    QWidget* top = TopLevelOf(window);
    const QEvent::Type type = e.type();
    const bool pointer = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (!top || !pointer) {
      QCoreApplication::sendEvent(&window, &e);
      return;
    }
    const auto& m = static_cast<const QMouseEvent&>(e);
    QWidget* target = nullptr;
    if (type == QEvent::MouseButtonRelease || (type == QEvent::MouseMove && m.buttons() != Qt::NoButton))
      target = pressedOn_;
    if (!target) target = top->childAt(m.position().toPoint());
    if (!target) target = top;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) pressedOn_ = target;
    QMouseEvent at(type, target->mapFrom(top, m.position()), m.position(), m.globalPosition(), m.button(),
                   m.buttons(), m.modifiers(), m.pointingDevice());
    at.setTimestamp(m.timestamp());
    QCoreApplication::sendEvent(target, &at);
    if (type == QEvent::MouseButtonRelease && m.buttons() == Qt::NoButton) pressedOn_ = nullptr;
  }

  static QWidget* TopLevelOf(const QWindow& window) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowHandle() == &window) return w;
    return nullptr;
  }

  bool Settled() const {
    return levels_.empty() && !QGuiApplication::modalWindow() && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
  }

  std::vector<int> levels_;  // the event-loop level of each wait that holds, innermost last
  std::deque<Held> held_;
  QPointer<QWidget> pressedOn_;
  bool handingOn_ = false;
  bool queued_ = false;
};

}  // namespace

void BeginHoldingInput() {
  if (!QCoreApplication::instance()) return;
  InputHold::Instance().begin();
}

void EndHoldingInput() {
  if (!QCoreApplication::instance()) return;
  InputHold::Instance().end();
}

}  // namespace vyro::media
