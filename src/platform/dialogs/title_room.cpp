// Room for a window's title in every window of the program.
#include "platform/dialogs/title_room.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "platform/desktop/desktop.h"
#include "platform/dialogs/message_box.h"

namespace vyro::dialogs {

namespace {

// The row that holds a laid-out window as wide as its title needs: the layout it went into (a
// window may be given a new layout) and the row itself, which that layout owns.
class TitleRow : public QObject {
 public:
  explicit TitleRow(QWidget& window) : QObject(&window) { setObjectName(QStringLiteral("vyro_room_for_title")); }
  QPointer<QLayout> layout;
  QSpacerItem* row = nullptr;
};

// Puts `row` into the layout as a row across all of it: a grid's new last row spanning its columns,
// or a column's last item. False for a layout of another kind.
bool AddRow(QLayout& layout, QSpacerItem* row) {
  if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
    grid->addItem(row, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    return true;
  }
  if (auto* column = qobject_cast<QBoxLayout*>(&layout);
      column && (column->direction() == QBoxLayout::TopToBottom || column->direction() == QBoxLayout::BottomToTop)) {
    column->addItem(row);
    return true;
  }
  return false;
}

// The work area of the screen the window shows on; empty where there is no screen.
QRect WorkAreaOf(const QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// Set on a dialog widened for its title while Qt may have placed it at its narrower width.
constexpr const char* kWidened = "vyro_widened_for_title";

int NeededWidth(const QWidget& window, const QRect& area) {
  return WidthForTitle(window.windowTitle(), WindowTitleFont(), WidestWindow(area));
}

// As the window is shown, before it works out its own size and place: a laid-out window gets a row
// as wide as its title needs, which its layout, whatever size rules it keeps, lays the controls out
// across; a window without a layout gets that width (a window of one fixed size as its fixed
// width). A layout of another kind makes that width the window's least width.
void GiveRoom(QWidget& window) {
  const QRect area = WorkAreaOf(window);
  if (area.isEmpty()) return;
  const int needed = NeededWidth(window, area);
  if (QLayout* layout = window.layout()) {
    auto* kept = window.findChild<TitleRow*>(QStringLiteral("vyro_room_for_title"), Qt::FindDirectChildrenOnly);
    if (!kept) kept = new TitleRow(window);
    const QMargins margins = layout->contentsMargins();
    const int width = std::max(0, needed - margins.left() - margins.right());
    if (kept->layout != layout) {
      auto* row = new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
      if (AddRow(*layout, row)) {
        kept->layout = layout;
        kept->row = row;
      } else {
        delete row;
        kept->layout = nullptr;
        kept->row = nullptr;
      }
    }
    if (kept->row) {
      kept->row->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
      layout->invalidate();
      // A message box works out its size itself as it shows, from its layout; any other window
      // takes the size its layout gives it now.
      if (!qobject_cast<QMessageBox*>(&window)) layout->activate();
    } else if (window.minimumWidth() < needed) {
      if (window.maximumWidth() < needed) window.setMaximumWidth(needed);
      window.setMinimumWidth(needed);
    }
  } else if (window.width() < needed) {
    if (window.minimumWidth() == window.maximumWidth())
      window.setFixedWidth(needed);
    else
      window.resize(needed, window.height());
  }
}

// Once the window has worked out its size, whenever it is still narrower than its title needs (a
// message box keeps to a width Qt sets for boxes, whatever its layout asks for, each time it works
// out its size): it gets that width. True when it grew.
bool Widen(QWidget& window) {
  const QRect area = WorkAreaOf(window);
  if (area.isEmpty()) return false;
  const int needed = NeededWidth(window, area);
  if (window.width() >= needed) return false;
  if (window.minimumWidth() == window.maximumWidth())
    window.setFixedWidth(needed);
  else
    window.resize(needed, window.height());
  window.setProperty(kWidened, true);
  return true;
}

// A dialog widened after Qt placed it (centred over its parent window, or on the screen) is placed
// as Qt would place it at its new width: centred again, inside the work area with its frame.
void Recentre(QWidget& window) {
  if (!qobject_cast<QDialog*>(&window) || window.testAttribute(Qt::WA_Moved)) return;
  const QRect area = WorkAreaOf(window);
  if (area.isEmpty()) return;
  const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
  const int centre = parent && parent->isVisible() ? parent->frameGeometry().center().x() : area.center().x();
  // The frame's edges on either side stay inside too.
  const int left = area.left() + kFrameEdges / 2;
  const int right = std::max(left, area.left() + area.width() - window.width() - kFrameEdges / 2);
  window.move(std::clamp(centre - window.width() / 2, left, right), window.y());
  window.setAttribute(Qt::WA_Moved, false);
}

// Keeps the window inside its work area, frame included, from now on (desktop::KeepInsideWorkArea).
void KeepInside(QWidget& window) {
  constexpr const char* kKept = "vyro_kept_inside_for_title";
  if (window.property(kKept).toBool() || !window.windowHandle()) return;
  window.setProperty(kKept, true);
  desktop::KeepInsideWorkArea(window.windowHandle());
}

// The widest Qt lets a message box be in a work area: a screen of up to 1024 pixels across, and
// 480 pixels less on a wider one, at most 1000.
int QtBoxWidth(const QRect& area) { return area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000); }

// The top-level widget that `window` (a window of the window system) stands for; null for none.
QWidget* WidgetOf(const QWindow* window) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == window) return w;
  return nullptr;
}

// Gives each window with a title bar its room as the program shows it (a window brought back by
// the window system, from minimised, keeps its size): the widget's show comes before it works out
// its size and place, its window's just before it goes onto the screen. A message box given room
// keeps it each time it works out its size again (its details shown or hidden too).
class RoomForTitles : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && !e->spontaneous()) {
      if (watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && HasTitleBar(*w)) {
          w->setProperty(kWidened, false);
          GiveRoom(*w);
        }
      } else if (watched->isWindowType()) {
        if (QWidget* w = WidgetOf(static_cast<QWindow*>(watched)); w && HasTitleBar(*w)) {
          Widen(*w);
          // Whenever it grew while it was shown, Qt may have placed it at its narrower width, and
          // a window manager may place it as it takes it: it is centred again, and kept inside the
          // work area, frame included, as the manager places it.
          if (w->property(kWidened).toBool()) {
            Recentre(*w);
            KeepInside(*w);
          }
        }
      }
    } else if (e->type() == QEvent::LayoutRequest && watched->isWidgetType()) {
      // A box on the screen whose title needs more than Qt lets a box be lays its controls out
      // across its width, and keeps it: working its size out again would shrink it to Qt's width
      // and have it widened once more, and moved by the window manager meanwhile.
      auto* box = qobject_cast<QMessageBox*>(watched);
      if (box && box->layout() && box->windowHandle() && box->windowHandle()->isVisible() && HasTitleBar(*box) &&
          box->findChild<TitleRow*>(QStringLiteral("vyro_room_for_title"), Qt::FindDirectChildrenOnly) &&
          NeededWidth(*box, WorkAreaOf(*box)) > QtBoxWidth(WorkAreaOf(*box))) {
        box->layout()->activate();
        return true;
      }
    } else if (e->type() == QEvent::Resize && !e->spontaneous() && watched->isWidgetType()) {
      // The box's own sizing, not the window system's word on a size it had asked for before.
      auto* box = qobject_cast<QMessageBox*>(watched);
      if (box && box->isVisible() && HasTitleBar(*box) &&
          box->findChild<TitleRow*>(QStringLiteral("vyro_room_for_title"), Qt::FindDirectChildrenOnly)) {
        // Placed as it goes onto the screen (above); once there (its details shown or hidden), here.
        if (Widen(*box) && box->windowHandle() && box->windowHandle()->isVisible()) Recentre(*box);
      }
    }
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

bool HasTitleBar(const QWidget& window) {
  if (!window.isWindow()) return false;
  const Qt::WindowType type = window.windowType();
  if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return false;
  const Qt::WindowFlags flags = window.windowFlags();
  if (flags & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)) return false;
  if ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowTitleHint)) return false;
  return !(window.windowState() & (Qt::WindowFullScreen | Qt::WindowMinimized));
}

void MakeRoomForTitlesInEveryWindow() {
  static QPointer<RoomForTitles> filter;
  QCoreApplication* app = QCoreApplication::instance();
  if (filter || !app) return;
  filter = new RoomForTitles;
  filter->setParent(app);
  app->installEventFilter(filter);
}

}  // namespace vyro::dialogs
