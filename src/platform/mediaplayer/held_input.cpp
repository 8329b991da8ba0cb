#include "platform/mediaplayer/held_input.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QMetaObject>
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
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::Close:
      return true;
    default:
      return false;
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
      if (h.window) QCoreApplication::sendEvent(h.window, h.event.get());
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (levels_.empty() || !e->spontaneous() || !IsUserInput(e->type())) return false;
    // A box opened meanwhile runs a loop of its own: the user answers it.
    if (QThread::currentThread()->loopLevel() != levels_.back()) return false;
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window) return false;
    held_.push_back({window, std::unique_ptr<QEvent>(e->clone())});
    // The window has not closed.
    if (e->type() == QEvent::Close) e->ignore();
    return true;
  }

 private:
  struct Held {
    QPointer<QWindow> window;
    std::unique_ptr<QEvent> event;
  };

  bool Settled() const {
    return levels_.empty() && !QGuiApplication::modalWindow() && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
  }

  std::vector<int> levels_;  // the event-loop level of each wait that holds, innermost last
  std::deque<Held> held_;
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
