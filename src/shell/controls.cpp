#include "shell/controls.h"

#include "shell/keys.h"

#include "base/colour.h"
#include "base/large_memory.h"
#include "base/twips.h"
#include "platform/desktop/desktop.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QPointer>
#include <QBackingStore>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVariant>
#include <QWindow>

namespace vyro::shell {
namespace {
constexpr const char* Key = "vyroTwips";

constexpr QPalette::ColorGroup Groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Draws a list's rows with the selected row's own colours, leaving the list's palette (which its
// scroll bars would inherit) alone.
class ListRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    for (QPalette::ColorGroup g : Groups) {
      o.palette.setColor(g, QPalette::Highlight, QColor(0x1d, 0x3a, 0x44));
      o.palette.setColor(g, QPalette::HighlightedText, QColor(0xa8, 0xf6, 0xff));
    }
    QStyledItemDelegate::paint(painter, o, index);
  }
};

}  // namespace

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

Label::Label(QWidget* parent, const QString& name, const QString& caption) : PlainLabel(parent) {
  setObjectName(name);
  setAttribute(Qt::WA_TranslucentBackground);
  if (!caption.isEmpty()) setText(caption);
  setMouseTracking(true);
}

void Label::setForeColour(int32_t colour) {
  foreColour_ = colour;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ToQColor(colour));
  p.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(colour).darker(170));
  setPalette(p);
}

void Label::setAutoSize(bool on) {
  autoSize_ = on;
  if (on) fitToText();
}

void Label::setText(const QString& text) {
  QLabel::setText(text);
  if (autoSize_) fitToText();
}

void Label::changeEvent(QEvent* e) {
  QLabel::changeEvent(e);
  if (autoSize_ && e->type() == QEvent::FontChange) fitToText();
}

void Label::fitToText() {
  const QSize hint = sizeHint();
  const QRectF r = TwipsGeometry(this);
  SetTwipsGeometry(this, r.x(), r.y(), PixelsToTwipsX(hint.width()), PixelsToTwipsY(hint.height()));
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

void SetListColours(QListWidget* list, const QColor& text) {
  QPalette p = list->palette();
  QColor placeholder = text;
  placeholder.setAlpha((text.alpha() + 1) / 2);
  for (QPalette::ColorGroup g : Groups) {
    for (QPalette::ColorRole r : {QPalette::Base, QPalette::Window, QPalette::Button}) p.setColor(g, r, Qt::black);
    for (QPalette::ColorRole r : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) p.setColor(g, r, text);
    p.setColor(g, QPalette::PlaceholderText, placeholder);
  }
  list->setPalette(p);
  if (!dynamic_cast<ListRowDelegate*>(list->itemDelegate())) {
    list->setItemDelegate(new ListRowDelegate(list));
    // Every colour of the scroll bars set, so that none comes from the list.
    for (QScrollBar* bar : {list->verticalScrollBar(), list->horizontalScrollBar()}) {
      QPalette own = QApplication::palette(bar);
      own.setResolveMask(QPalette::ResolveMask(~0ULL));
      bar->setPalette(own);
    }
  }
}

void ProvidePicturePages(const QImage& picture) {
  ProvidePages(picture.constBits(), size_t(picture.sizeInBytes()));
}

void ProvideSurfacePages(QWidget* w) {
  if (QBackingStore* store = w->backingStore())
    if (const auto* surface = dynamic_cast<const QImage*>(store->paintDevice())) ProvidePicturePages(*surface);
}

void CopyPicture(QPainter& p, const QRegion& region, const QImage& picture) {
  p.save();
  for (const QRect& r : region) {
    p.setClipRect(r);
    p.drawImage(r.topLeft(), picture, r);
  }
  p.restore();
}

void SetArialFont(QWidget* w, double points, bool bold, bool italic) {
  QFont f("Arial");
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  w->setFont(f);
}

std::optional<int> KeyCodeOf(const QKeyEvent* e) { return KeyUpCode(e->key(), e->modifiers()); }

namespace {

// Remembers, for each key that is down, the window its press reached, and drops its release where
// it reaches another window, or where its press never reached this program at all: the key went
// down in another program's window (a box of a second start, say), and the keyboard came here
// before it went up. A press that the program takes as a shortcut (a menu's letter, a command's
// keys) never arrives as a press itself; the shortcut check that comes before it, sent to the
// widget with the focus for every press, stands for it.
class StrayKeyReleases : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    const QEvent::Type type = e->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease) return false;
    const auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;  // the window system's side of the window; its widgets follow
    const auto* k = static_cast<const QKeyEvent*>(e);
    // The same key, whatever the modifiers made of it between press and release.
    const quint64 key = k->nativeScanCode() ? quint64(k->nativeScanCode()) << 32 : quint64(uint32_t(k->key()));
    if (type == QEvent::ShortcutOverride) {
      if (!k->isAutoRepeat()) shortcutChecked_.insert(key);
      return false;
    }
    if (type == QEvent::KeyPress) {
      // The first widget a press reaches is in the window that has the keyboard.
      if (!k->isAutoRepeat() || !down_.contains(key)) down_.insert(key, w->window());
      return false;
    }
    // A release that a widget leaves goes on to its parent: it is judged once, at the first widget.
    if (judged_.event == e && judged_.key == key && judged_.time == k->timestamp() && judged_.at &&
        w->isAncestorOf(judged_.at)) {
      judged_.at = const_cast<QWidget*>(w);
      return judged_.drop;
    }
    const bool drop = Judge(*k, key, *w);
    judged_ = {e, key, k->timestamp(), const_cast<QWidget*>(w), drop};
    return drop;
  }

 private:
  bool Judge(const QKeyEvent& k, quint64 key, const QWidget& w) {
    const bool checked = k.isAutoRepeat() ? shortcutChecked_.contains(key) : shortcutChecked_.remove(key);
    const auto it = down_.constFind(key);
    // A release the window system made for a press that went elsewhere. The program's own key
    // events (input held and handed on later, a key sent by a control) come as they are.
    if (it == down_.constEnd()) return !checked && k.spontaneous() && !k.isAutoRepeat();
    const bool elsewhere = it.value() != w.window();
    if (!k.isAutoRepeat()) down_.erase(it);
    return elsewhere;
  }

  QHash<quint64, QPointer<QWidget>> down_;
  // Keys whose press went through the shortcut check, which comes before the press itself.
  QSet<quint64> shortcutChecked_;
  // The release judged last, the widget it has reached since, and whether it is dropped.
  struct {
    const QEvent* event = nullptr;
    quint64 key = 0;
    quint64 time = 0;
    QPointer<QWidget> at;
    bool drop = false;
  } judged_;
};

}  // namespace

namespace {

// Asks for the window's place out of the task bar as it is shown: the show event comes before the
// window goes onto the screen. Asked again once the window is on the screen: a window manager that
// took the window's last hide only after this show (a busy machine, a hide and a show at once)
// dropped the state written for it meanwhile.
class OutOfTaskBar : public QObject {
 public:
  OutOfTaskBar(QObject* parent, bool takesKeyboard) : QObject(parent), takesKeyboard_(takesKeyboard) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
        desktop::LeaveOutOfTaskBar(w->windowHandle(), takesKeyboard_);
        if (QWindow* handle = w->windowHandle(); handle && handle != watchedHandle_) {
          if (watchedHandle_) watchedHandle_->removeEventFilter(this);
          watchedHandle_ = handle;
          handle->installEventFilter(this);
        }
        lookOnScreen_ = true;
      }
    } else if (e->type() == QEvent::Expose && lookOnScreen_ && watched == watchedHandle_ && watchedHandle_->isExposed()) {
      lookOnScreen_ = false;
      desktop::LeaveOutOfTaskBar(watchedHandle_, takesKeyboard_);
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  bool takesKeyboard_;
  QPointer<QWindow> watchedHandle_;
  // Shown since the window was last on the screen.
  bool lookOnScreen_ = false;
};

}  // namespace

void KeepOutOfTaskBar(QWidget* w, bool takesKeyboard) {
  if (!w || w->findChild<OutOfTaskBar*>(QString(), Qt::FindDirectChildrenOnly)) return;
  w->installEventFilter(new OutOfTaskBar(w, takesKeyboard));
}

void DropKeyReleasesFromOtherWindows() {
  static StrayKeyReleases* filter = nullptr;
  if (filter || !QCoreApplication::instance()) return;
  filter = new StrayKeyReleases;
  filter->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace vyro::shell
