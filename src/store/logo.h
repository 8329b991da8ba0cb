#pragma once
#include <QFont>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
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
  // Both first carry out a drawing left for later (DrawLater).
  QImage& image();
  const QImage& picture() const;
  void Refresh() { update(); }
  // Leaves a drawing to be done the next time the picture is read or shown; a later one replaces
  // it. The drawing writes the whole picture.
  void DrawLater(std::function<void(PictureBox&)> draw);
  bool HasDrawingLeft() const { return static_cast<bool>(pending_); }
  // Drops the drawing left for later, undone.
  void DropDrawingLeft() { pending_ = nullptr; }
  // The picture at a given size (resized, keeping nothing, when it differs).
  QImage& imageOfSize(QSize size);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void DrawWhatIsLeft() const;
  QImage image_;
  mutable std::function<void(PictureBox&)> pending_;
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
  // Everything a drawing depends on.
  struct Look {
    std::string caption;
    int startR = 0, startG = 0, startB = 0, endR = 0, endG = 0, endB = 0;
    int width = 0, height = 0, dpiY = 0;
    QFont font;
    QColor text;
    bool operator==(const Look&) const = default;
  };
  static bool Translate(int32_t colour, int& r, int& g, int& b);
  static void Paint(PictureBox& box, const Look& look);
  Look CurrentLook() const;
  // A colour change with a box: drawn when the picture is next read or shown, or by Draw.
  void Redraw();
  std::string caption_;
  // The last drawing this strip made and the picture it left (its key), to tell when the picture
  // is still that drawing.
  PictureBox* drawnBox_ = nullptr;
  Look drawn_;
  qint64 drawnKey_ = 0;
  PictureBox* box_ = nullptr;
  int32_t startColor_ = 0;
  int32_t endColor_ = 0;
  int startR_ = 0, startG_ = 0, startB_ = 0;
  int endR_ = 0, endG_ = 0, endB_ = 0;
};

}  // namespace vyro
