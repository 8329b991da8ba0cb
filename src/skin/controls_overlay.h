#pragma once
#include <QRegion>
#include <QWidget>

#include <map>
#include <set>
#include <vector>

namespace vyro {
class FrmFileOpen;
namespace skin {

// Where a player would lie over the normal window's own controls (the row of transport buttons at
// the bottom, the title buttons at the top, the side menu's words at the left), the window's
// picture is drawn over the player and the controls above it, so each stays in sight and takes its
// clicks whatever size and place a player is given. The players themselves keep that size and
// place. Mini mode and full screen lay the window out afresh around the picture: there the
// overlay stays away and the controls it raised go back under the players, which show the
// picture whole.
class ControlsOverlay : public QWidget {
 public:
  explicit ControlsOverlay(FrmFileOpen& window);
  // Watches `players`, the hot spots over the painted buttons and the side menu's words; the
  // overlay follows them.
  void Watch(std::vector<QWidget*> players, std::vector<QWidget*> hotSpots, std::vector<QWidget*> sideWords);
  // Lays the overlay out again (each move, size change, showing or hiding of a watched widget does).
  void Refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // Puts the controls raised over the players back under the players that stood over them.
  void LowerRaised();

  FrmFileOpen& w_;
  std::vector<QWidget*> players_, hotSpots_, sideWords_;
  // Each control with the players that stood over it before the overlay raised it, and the
  // controls raised now.
  std::map<QWidget*, std::vector<QWidget*>> coveredBy_;
  std::set<QWidget*> raised_;
};

// The bands of a window `size` that its controls stand in (places in the window; controls outside
// the window count for nothing): for the buttons `spots`, from the top of the highest button of the
// lower half to the window's bottom, and from the window's top to the bottom of the lowest button
// of the upper half, each the window's full width; for the side menu's `words`, from the window's
// left edge to their right, over their height. Each is `margin` larger towards the middle.
QRegion ButtonBands(QSize size, const std::vector<QRect>& spots, const std::vector<QRect>& words, int margin);

}  // namespace skin
}  // namespace vyro
