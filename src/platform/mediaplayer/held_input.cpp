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
#include <optional>
#include <set>
#include <vector>

namespace vyro::media {

namespace {

// The most events held at once (a close request besides); a press and its release are two, a click
// with the move before it three: some ten clicks, or sixteen taps of keys.
constexpr size_t kMostHeld = 32;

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

  void begin() {
    // A new spell of holding forgets the presses it dropped before: their releases have come.
    if (levels_.empty() && held_.empty()) {
      droppedKeys_.clear();
      droppedButtons_ = Qt::NoButton;
      repeatedKey_.reset();
    }
    levels_.push_back(QThread::currentThread()->loopLevel());
  }

  void end() { levels_.pop_back(); }

  bool holding() const { return !held_.empty(); }

  // The event loop is about to sleep: the commands have finished. With nothing else in the way (no
  // wait for an open, and the menu, box or dialog that was in front when the input was made in
  // front again, or none) the held input runs from the next event pass of this loop.
  void idle() {
    if (handingOn_ || queued_ || !levels_.empty() || !ready()) return;
    queued_ = true;
    QMetaObject::invokeMethod(this, &InputHold::handOn, Qt::QueuedConnection);
  }

  // Hands the held input to its windows, oldest first, while nothing stands in the way. A close
  // request ends the pass: it may end the program, and what was held before it waits for the
  // program's next idle, which a program that ends does not reach.
  void handOn() {
    queued_ = false;
    if (handingOn_) return;
    handingOn_ = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{handingOn_};
    while (levels_.empty()) {
      const auto next = nextReady();
      if (next == held_.end()) return;
      Held h = std::move(*next);
      held_.erase(next);
      const bool close = h.event->type() == QEvent::Close;
      if (close) closeHeld_ = false;
      if (h.window) deliver(*h.window, *h.event);
      if (close) return;
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (levels_.empty() || !e->spontaneous() || !IsUserInput(e->type())) return false;
    // A box opened meanwhile runs a loop of its own: the user answers it.
    if (QThread::currentThread()->loopLevel() != levels_.back()) return false;
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window) return false;
    hold(*window, *e);
    // The window has not closed.
    if (e->type() == QEvent::Close) e->ignore();
    return true;
  }

 private:
  struct Held {
    QPointer<QWindow> window;
    // The menu, box or dialog in front when the input was made (`boxed`), which takes the input
    // ahead of the other windows; the input runs while it is in front again, and goes with it.
    QPointer<QWindow> front;
    bool boxed = false;
    std::unique_ptr<QEvent> event;
  };

  // The window in front of the others for the user's input: an open menu, else the box or dialog
  // on top; none when neither is up.
  static QWindow* Front() {
    if (QWidget* menu = QApplication::activePopupWidget()) return menu->windowHandle();
    return QGuiApplication::modalWindow();
  }

  // The held input is bounded, so that a user who pressed a key a thousand times during a slow
  // open does not wait for a thousand commands after it: a key pressed again straight after its
  // own release (or repeating while held down) adds nothing, a pointer move replaces the move held
  // just before it, and past kMostHeld events the rest is dropped. The oldest input is kept: each
  // kept event still has what came before it (the click that opened a menu before the click on its
  // entry). A release whose press was dropped is dropped too; every other release is kept, so no
  // control is left pressed. A close request runs first and drops everything made after it.
  void hold(QWindow& window, const QEvent& e) {
    if (closeHeld_) return;
    QWindow* front = Front();
    Held h{&window, front, front != nullptr, Copy(&e)};
    switch (e.type()) {
      case QEvent::Close:
        closeHeld_ = true;
        held_.push_front(std::move(h));
        return;
      case QEvent::KeyPress: {
        const auto& k = static_cast<const QKeyEvent&>(e);
        if (RepeatsHeldKey(k, window)) {
          // Pressed again after its release: its release stands in for the one held.
          if (held_.back().event->type() == QEvent::KeyRelease) repeatedKey_ = KeyOf(k);
          return;
        }
        break;
      }
      case QEvent::KeyRelease: {
        const int key = KeyOf(static_cast<const QKeyEvent&>(e));
        if (droppedKeys_.erase(key)) return;
        // The last release of a key tapped again and again is the one kept: the window system marks
        // the others as the key's repeats.
        if (repeatedKey_ == key && !held_.empty() && held_.back().event->type() == QEvent::KeyRelease &&
            KeyOf(static_cast<const QKeyEvent&>(*held_.back().event)) == key && held_.back().window == &window) {
          repeatedKey_.reset();
          held_.back().event = std::move(h.event);
          return;
        }
        repeatedKey_.reset();
        held_.push_back(std::move(h));
        return;
      }
      case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<const QMouseEvent&>(e).button();
        if (droppedButtons_ & button) {
          droppedButtons_ &= ~button;
          return;
        }
        held_.push_back(std::move(h));
        return;
      }
      case QEvent::MouseMove:
        if (!held_.empty() && SameMove(*held_.back().event, e) && held_.back().window == &window &&
            held_.back().front == front) {
          held_.back().event = std::move(h.event);
          return;
        }
        break;
      default:
        break;
    }
    if (held_.size() >= kMostHeld) {
      if (e.type() == QEvent::KeyPress) droppedKeys_.insert(KeyOf(static_cast<const QKeyEvent&>(e)));
      if (e.type() == QEvent::MouseButtonPress) droppedButtons_ |= static_cast<const QMouseEvent&>(e).button();
      return;
    }
    held_.push_back(std::move(h));
  }

  // The key: its place on the keyboard where the window system gives one, else its code.
  static int KeyOf(const QKeyEvent& k) { return k.nativeScanCode() ? int(k.nativeScanCode()) : -k.key(); }

  static bool SameKey(const QEvent& held, const QKeyEvent& k) {
    const auto& h = static_cast<const QKeyEvent&>(held);
    return KeyOf(h) == KeyOf(k) && h.modifiers() == k.modifiers();
  }

  // Whether the press `k` to `window` repeats the key held last: the key still down (its repeat),
  // or pressed and released just before.
  bool RepeatsHeldKey(const QKeyEvent& k, const QWindow& window) const {
    if (held_.empty() || held_.back().window != &window) return false;
    const QEvent& last = *held_.back().event;
    if (last.type() == QEvent::KeyPress) return SameKey(last, k);
    if (last.type() != QEvent::KeyRelease || held_.size() < 2) return false;
    const Held& before = held_[held_.size() - 2];
    return before.window == &window && before.event->type() == QEvent::KeyPress && SameKey(*before.event, k) &&
           KeyOf(static_cast<const QKeyEvent&>(last)) == KeyOf(k);
  }

  static bool SameMove(const QEvent& held, const QEvent& e) {
    if (held.type() != QEvent::MouseMove) return false;
    const auto& a = static_cast<const QMouseEvent&>(held);
    const auto& b = static_cast<const QMouseEvent&>(e);
    return a.buttons() == b.buttons() && a.modifiers() == b.modifiers();
  }

  // Whether the input whose front has gone goes too: the menu, box or dialog it was made in has
  // closed, and with it what the input was for.
  static bool Orphaned(const Held& h) { return h.boxed && (!h.front || !h.front->isVisible()); }

  // The first held event that may run now: made with the window now in front in front (or with
  // none, while none is up). Input made in a menu, box or dialog that has closed is dropped.
  std::deque<Held>::iterator nextReady() {
    QWindow* front = Front();
    for (auto it = held_.begin(); it != held_.end();) {
      if (Orphaned(*it)) {
        if (it->event->type() == QEvent::Close) closeHeld_ = false;
        it = held_.erase(it);
        continue;
      }
      if (it->front.data() == front) return it;
      ++it;
    }
    return held_.end();
  }

  bool ready() const {
    QWindow* front = Front();
    for (const Held& h : held_)
      if (Orphaned(h) || h.front.data() == front) return true;
    return false;
  }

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

  std::vector<int> levels_;  // the event-loop level of each wait that holds, innermost last
  std::deque<Held> held_;
  std::set<int> droppedKeys_;                       // keys whose press was dropped, until their release
  std::optional<int> repeatedKey_;                  // the key whose repeated press was dropped last
  Qt::MouseButtons droppedButtons_ = Qt::NoButton;  // the same for the pointer's buttons
  bool closeHeld_ = false;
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

bool InputHeld() { return QCoreApplication::instance() && InputHold::Instance().holding(); }

}  // namespace vyro::media
