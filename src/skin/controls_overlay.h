#pragma once
#include <QRegion>
#include <QWidget>

#include <vector>

namespace vyro {
class FrmFileOpen;
namespace skin {

// Where a player would lie over the window's own buttons (the row of transport buttons at the
// bottom, the title buttons at the top), the window's picture is drawn over the player and the
// buttons' hot spots above it, so each button stays in sight and takes its clicks whatever size
// and place a player is given. The players themselves keep that size and place.
class ControlsOverlay : public QWidget {
 public:
  explicit ControlsOverlay(FrmFileOpen& window);
  // Watches `players` and the hot spots over the painted buttons; the overlay follows them.
  void Watch(std::vector<QWidget*> players, std::vector<QWidget*> hotSpots);
  // Lays the overlay out again (each move, size change, showing or hiding of a watched widget does).
  void Refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  FrmFileOpen& w_;
  std::vector<QWidget*> players_, hotSpots_;
};

// The bands of a window `size` that its buttons `spots` (places in the window) stand in: from the
// top of the highest button of the lower half to the window's bottom, and from the window's top to
// the bottom of the lowest button of the upper half, each the window's full width and `margin`
// larger towards the middle. Buttons outside the window count for nothing.
QRegion ButtonBands(QSize size, const std::vector<QRect>& spots, int margin);

}  // namespace skin
}  // namespace vyro
