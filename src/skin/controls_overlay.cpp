/*
 * Keeps the window's controls visible and clickable where players overlap them. Watch records the
 * original stacking and installs the event filters; from then on moves, resizes, showing and
 * hiding lead to Refresh, which intersects the control bands with the players' areas. If they
 * meet, the overlay covers that region and the controls are raised above it; if not, it hides and
 * LowerRaised restores the order. Painting copies the matching part of the window's picture.
 */
#include "skin/controls_overlay.h"

#include "shell/frm_file_open.h"
#include "shell/shell_state.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace vyro::skin {

namespace {
// Pixels of the picture around the hot spots: the painted buttons reach a little beyond them.
constexpr int kMargin = 4;
}  // namespace

QRegion ButtonBands(QSize size, const std::vector<QRect>& spots, const std::vector<QRect>& words, int margin) {
  const QRect window(QPoint(0, 0), size);
  int lowerTop = INT_MAX, upperBottom = -1;
  for (const QRect& r : spots) {
    if (!r.intersects(window)) continue;
    // A button centred exactly on the half counts as lower: in a height of 400, 200 is lower and
    // 199 upper.
    if (r.center().y() >= size.height() / 2)
      lowerTop = std::min(lowerTop, r.top());
    else
      upperBottom = std::max(upperBottom, r.bottom());
  }
  QRegion bands;
  // With height 400, margin 4 and a highest top of 360, the band starts at 356 and is 44 high,
  // reaching the window's bottom.
  if (lowerTop != INT_MAX) bands += QRect(0, lowerTop - margin, size.width(), size.height() - lowerTop + margin);
  // QRect::bottom() is the last row inside, hence the 1: a bottom of 29 gives a height of 34 with
  // margin 4.
  if (upperBottom >= 0) bands += QRect(0, 0, size.width(), upperBottom + 1 + margin);
  QRect column;
  for (const QRect& r : words)
    if (r.intersects(window)) column |= r;
  if (!column.isEmpty())
    bands += QRect(QPoint(0, column.top() - margin), QPoint(column.right() + margin, column.bottom() + margin));
  return bands & window;
}

ControlsOverlay::ControlsOverlay(FrmFileOpen& window) : QWidget(&window), w_(window) {
  setObjectName(QStringLiteral("ControlsOverlay"));
  hide();
  w_.installEventFilter(this);
}

void ControlsOverlay::Watch(std::vector<QWidget*> players, std::vector<QWidget*> hotSpots,
                            std::vector<QWidget*> sideWords) {
  players_ = std::move(players);
  hotSpots_ = std::move(hotSpots);
  sideWords_ = std::move(sideWords);
  // The stacking the window was made with: a player made after a control stands over it.
  const QObjectList& stack = w_.children();
  // Read before anything is raised, since children() follows the live stacking order; Refresh must
  // therefore come last in this method.
  for (const std::vector<QWidget*>* controls : {&hotSpots_, &sideWords_})
    for (QWidget* c : *controls)
      for (QWidget* p : players_)
        if (stack.indexOf(p) > stack.indexOf(c)) coveredBy_[c].push_back(p);
  for (QWidget* p : players_) p->installEventFilter(this);
  for (QWidget* s : hotSpots_) s->installEventFilter(this);
  for (QWidget* s : sideWords_) s->installEventFilter(this);
  Refresh();
}

bool ControlsOverlay::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      Refresh();
      break;
    case QEvent::ZOrderChange:
      // A player raised over the overlay; the hot spots are raised by the overlay itself.
      if (std::find(players_.begin(), players_.end(), watched) != players_.end()) Refresh();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, e);
}

void ControlsOverlay::Refresh() {
  // Only the normal window keeps its controls where a player can be moved onto them.
  if (gMiniMode || w_.WindowState() != 0) {
    hide();
    LowerRaised();
    return;
  }
  auto shown = [this](const std::vector<QWidget*>& controls) {
    std::vector<QRect> places;
    for (QWidget* c : controls)
      if (c->isVisibleTo(&w_)) places.push_back(c->geometry());
    return places;
  };
  QRegion players;
  for (QWidget* p : players_)
    if (p->isVisibleTo(&w_)) players += p->geometry();
  const QRegion covered = ButtonBands(w_.size(), shown(hotSpots_), shown(sideWords_), kMargin) & players;
  if (covered.isEmpty()) {
    hide();
    LowerRaised();
    return;
  }
  const QRect box = covered.boundingRect();
  setGeometry(box);
  // A mask is in the widget's own coordinates. Outside it the player stays visible and gets its
  // clicks, although the box may span several bands.
  setMask(covered.translated(-box.topLeft()));
  show();
  raise();
  // Comes after the overlay's own raise, or the overlay would lie over the controls and take their
  // clicks.
  for (const std::vector<QWidget*>* controls : {&hotSpots_, &sideWords_})
    for (QWidget* c : *controls)
      if (c->geometry().intersects(box)) {
        c->raise();
        raised_.insert(c);
      }
}

void ControlsOverlay::LowerRaised() {
  const QObjectList& stack = w_.children();
  for (QWidget* c : raised_) {
    // Going under the lowest of its players puts the control under all of them; one that no player
    // covered stays where it is.
    QWidget* lowest = nullptr;
    for (QWidget* p : coveredBy_[c])
      if (!lowest || stack.indexOf(p) < stack.indexOf(lowest)) lowest = p;
    if (lowest) c->stackUnder(lowest);
  }
  raised_.clear();
}

void ControlsOverlay::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QRect r = e->rect();
  // The picture is addressed in window coordinates: with the overlay at (0, 356), its point (10,
  // 0) is drawn from (10, 356).
  p.drawImage(r.topLeft(), w_.PictureImage(), r.translated(pos()));
}

}  // namespace vyro::skin
