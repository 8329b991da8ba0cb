#pragma once
#include <QColor>
#include <QWidget>

// The slider's track, Line1: a horizontal line from X1 to X2 at the height Y1 (twips), one pixel
// wide, painted in its colour. The control spans the line's box and lets the mouse through.
namespace vyro::transport {

class LineControl : public QWidget {
 public:
  explicit LineControl(QWidget* parent);
  double X1() const { return x1_; }
  double X2() const { return x2_; }
  double Y1() const { return y1_; }
  void SetLine(double x1, double x2, double y1);
  QColor Colour() const { return colour_; }
  void SetColour(const QColor& c);
  // The line's width in the window's units: always 1.
  int BorderWidth() const { return 1; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  double x1_ = 4080, x2_ = 7500, y1_ = 3840;
  QColor colour_ = Qt::black;
};

}  // namespace vyro::transport
