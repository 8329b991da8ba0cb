#include "platform/mediaplayer/held_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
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

// Whether a modal window other than `window` (or one of its own) stands in its way.
bool Blocked(QWindow* window) {
  const QWindow* modal = QGuiApplication::modalWindow();
  if (!modal) return false;
  for (const QWindow* w = window; w; w = w->transientParent())
    if (w == modal) return false;
  return true;
}

class InputHold;

// Asks Qt to delete it later: Qt does so once control is back in the event loop that ran the
// command that asked, never inside that command's own event passes or the boxes it shows. Its
// deletion is the hold's cue to hand the input on.
class BackInTheLoop : public QObject {
 public:
  explicit BackInTheLoop(InputHold& hold) : hold_(hold) {}

 protected:
  bool event(QEvent* e) override;

 private:
  InputHold& hold_;
};

class InputHold : public QObject {
 public:
  static InputHold& Instance() {
    static InputHold* hold = [] {
      auto* h = new InputHold;
      h->setParent(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(h);
      return h;
    }();
    return *hold;
  }

  void begin() { levels_.push_back(QThread::currentThread()->loopLevel()); }

  void end() {
    levels_.pop_back();
    if (levels_.empty() && newlyHeld_) watchForTheLoop();
  }

  // Hands the held input to its windows, oldest first, unless a wait holds again.
  void handOn() {
    if (handingOn_ || !levels_.empty()) return;
    handingOn_ = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{handingOn_};
    std::deque<Held> later;
    while (!held_.empty() && levels_.empty()) {
      Held h = std::move(held_.front());
      held_.pop_front();
      if (!h.window) continue;
      if (Blocked(h.window)) {
        // The window system drops a click or a key for a blocked window; a close request waits.
        if (h.event->type() == QEvent::Close) later.push_back(std::move(h));
        continue;
      }
      QCoreApplication::sendEvent(h.window, h.event.get());
    }
    if (later.empty()) return;
    for (auto it = later.rbegin(); it != later.rend(); ++it) held_.push_front(std::move(*it));
    // Looked at again while the modal window is up; the pass that finds it gone hands it on.
    QTimer::singleShot(kBlockedLookMs, this, [this] {
      if (!held_.empty() && levels_.empty() && !marker_) handOn();
    });
  }

  void markerGone() {
    marker_ = nullptr;
    handOn();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (levels_.empty() || !e->spontaneous() || !IsUserInput(e->type())) return false;
    // A box opened meanwhile runs a loop of its own: the user answers it.
    if (QThread::currentThread()->loopLevel() != levels_.back()) return false;
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window) return false;
    held_.push_back({window, std::unique_ptr<QEvent>(e->clone())});
    newlyHeld_ = true;
    // The window has not closed.
    if (e->type() == QEvent::Close) e->ignore();
    return true;
  }

 private:
  static constexpr int kBlockedLookMs = 100;

  struct Held {
    QPointer<QWindow> window;
    std::unique_ptr<QEvent> event;
  };

  // Each wait that ends with input newly held asks anew, from the command that waited: an older
  // request may stand from a wait outside any command (the start's, before the event loop runs),
  // which Qt would answer inside the next command.
  void watchForTheLoop() {
    newlyHeld_ = false;
    delete marker_;
    marker_ = new BackInTheLoop(*this);
    marker_->deleteLater();
  }

  std::vector<int> levels_;  // the event-loop level of each wait that holds, innermost last
  std::deque<Held> held_;
  QPointer<BackInTheLoop> marker_;
  bool handingOn_ = false;
  bool newlyHeld_ = false;
};

bool BackInTheLoop::event(QEvent* e) {
  if (e->type() != QEvent::DeferredDelete) return QObject::event(e);
  InputHold& hold = hold_;
  // Gone before the input runs: a handler that waits for an open again needs a marker of its own.
  QObject::event(e);
  hold.markerGone();
  return true;
}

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
