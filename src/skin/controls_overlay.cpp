#include "skin/controls_overlay.h"

#include "shell/frm_file_open.h"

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

QRegion ButtonBands(QSize size, const std::vector<QRect>& spots, int margin) {
  const QRect window(QPoint(0, 0), size);
  int lowerTop = INT_MAX, upperBottom = -1;
  for (const QRect& r : spots) {
    if (!r.intersects(window)) continue;
    if (r.center().y() >= size.height() / 2)
      lowerTop = std::min(lowerTop, r.top());
    else
      upperBottom = std::max(upperBottom, r.bottom());
  }
  QRegion bands;
  if (lowerTop != INT_MAX) bands += QRect(0, lowerTop - margin, size.width(), size.height() - lowerTop + margin);
  if (upperBottom >= 0) bands += QRect(0, 0, size.width(), upperBottom + 1 + margin);
  return bands & window;
}

ControlsOverlay::ControlsOverlay(FrmFileOpen& window) : QWidget(&window), w_(window) {
  setObjectName(QStringLiteral("ControlsOverlay"));
  hide();
  w_.installEventFilter(this);
}

void ControlsOverlay::Watch(std::vector<QWidget*> players, std::vector<QWidget*> hotSpots) {
  players_ = std::move(players);
  hotSpots_ = std::move(hotSpots);
  for (QWidget* p : players_) p->installEventFilter(this);
  for (QWidget* s : hotSpots_) s->installEventFilter(this);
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
  std::vector<QRect> spots;
  for (QWidget* s : hotSpots_)
    if (s->isVisibleTo(&w_)) spots.push_back(s->geometry());
  QRegion players;
  for (QWidget* p : players_)
    if (p->isVisibleTo(&w_)) players += p->geometry();
  const QRegion covered = ButtonBands(w_.size(), spots, kMargin) & players;
  if (covered.isEmpty()) {
    hide();
    return;
  }
  const QRect box = covered.boundingRect();
  setGeometry(box);
  setMask(covered.translated(-box.topLeft()));
  show();
  raise();
  for (QWidget* s : hotSpots_)
    if (s->geometry().intersects(box)) s->raise();
}

void ControlsOverlay::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QRect r = e->rect();
  p.drawImage(r.topLeft(), w_.PictureImage(), r.translated(pos()));
}

}  // namespace vyro::skin
