#pragma once
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>

// The gradient caption strip that several windows carry along their left edge.
namespace vyro {

// A picture box: a widget that keeps what is drawn on it in an image of its own size and shows it.
// Its font and text colour (QPalette::WindowText) are those of the text drawn on it.
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  // The picture, sized to the box (resized, keeping nothing, when the box has changed size).
  QImage& image();
  const QImage& picture() const { return image_; }
  void Refresh() { update(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage image_;
};

// Paints a strip: a gradient from the start colour at the bottom towards the end colour at the top,
// in bands, with the caption written upwards. Colours are the program's colour numbers (red in the
// low byte); a number with the high bit set names a system colour (&H8000000F: button face).
class cLogo {
 public:
  cLogo();

  void Caption(const std::string& sCaption) { caption_ = sCaption; }
  const std::string& Caption() const { return caption_; }
  void DrawingObject(PictureBox* picThis) { box_ = picThis; }
  int32_t StartColor() const { return startColor_; }
  void StartColor(int32_t oColor);
  int32_t EndColor() const { return endColor_; }
  void EndColor(int32_t oColor);

  // Paints the whole strip again; does nothing without a picture box or when the box is empty.
  void Draw();

 private:
  static bool Translate(int32_t colour, int& r, int& g, int& b);
  std::string caption_;
  PictureBox* box_ = nullptr;
  int32_t startColor_ = 0;
  int32_t endColor_ = 0;
  int startR_ = 0, startG_ = 0, startB_ = 0;
  int endR_ = 0, endG_ = 0, endB_ = 0;
};

}  // namespace vyro
