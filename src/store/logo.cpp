#include "store/logo.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <cmath>

#include "base/numeric.h"

namespace vyro {

// ---- PictureBox ---------------------------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

QImage& PictureBox::image() {
  DrawWhatIsLeft();
  return imageOfSize(size());
}

QImage& PictureBox::imageOfSize(QSize s) {
  if (image_.size() != s) {
    image_ = QImage(s, QImage::Format_RGB32);
    image_.fill(palette().color(QPalette::Window));
  }
  return image_;
}

const QImage& PictureBox::picture() const {
  DrawWhatIsLeft();
  return image_;
}

void PictureBox::DrawLater(std::function<void(PictureBox&)> draw) {
  pending_ = std::move(draw);
  update();
}

void PictureBox::DrawWhatIsLeft() const {
  if (!pending_) return;
  auto draw = std::move(pending_);
  pending_ = nullptr;
  draw(const_cast<PictureBox&>(*this));
}

void PictureBox::paintEvent(QPaintEvent*) {
  DrawWhatIsLeft();
  QPainter p(this);
  if (image_.isNull()) p.fillRect(rect(), palette().color(QPalette::Window));
  else p.drawImage(0, 0, image_);
}

// ---- cLogo --------------------------------------------------------------------------------------

namespace {

// The system colours a colour number can name (&H80000000 plus the index), from the desktop's
// palette.
bool SystemColour(int index, QColor& out) {
  QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
  switch (index) {
    case 0x00: case 0x0C: out = pal.color(QPalette::Base); return true;          // scroll bar, app workspace
    case 0x01: case 0x04: out = pal.color(QPalette::Window); return true;        // desktop, menu
    case 0x05: out = pal.color(QPalette::Base); return true;                     // window
    case 0x06: case 0x0A: case 0x0B: out = pal.color(QPalette::Shadow); return true;  // frames, borders
    case 0x07: case 0x08: out = pal.color(QPalette::WindowText); return true;    // menu text, window text
    case 0x0D: out = pal.color(QPalette::Highlight); return true;
    case 0x0E: out = pal.color(QPalette::HighlightedText); return true;
    case 0x0F: out = pal.color(QPalette::Button); return true;                   // button face
    case 0x10: out = pal.color(QPalette::Dark); return true;                     // button shadow
    case 0x11: out = pal.color(QPalette::Disabled, QPalette::Text); return true; // grey text
    case 0x12: out = pal.color(QPalette::ButtonText); return true;
    case 0x14: out = pal.color(QPalette::Light); return true;                    // button highlight
    case 0x15: out = pal.color(QPalette::Shadow); return true;                   // 3-D dark shadow
    case 0x16: out = pal.color(QPalette::Midlight); return true;
    case 0x17: out = pal.color(QPalette::ToolTipText); return true;
    case 0x18: out = pal.color(QPalette::ToolTipBase); return true;
    default: return false;
  }
}

}  // namespace

cLogo::cLogo() {
  StartColor(0);
  EndColor(static_cast<int32_t>(0x8000000Fu));
}

bool cLogo::Translate(int32_t colour, int& r, int& g, int& b) {
  const uint32_t c = static_cast<uint32_t>(colour);
  const uint32_t high = c >> 24;
  if (high == 0x80) {
    QColor q;
    if (!SystemColour(static_cast<int>(c & 0xFF), q) || (c & 0x00FFFF00u) != 0) return false;
    r = q.red();
    g = q.green();
    b = q.blue();
    return true;
  }
  if (high != 0 && high != 2) return false;
  r = static_cast<int>(c & 0xFF);
  g = static_cast<int>((c >> 8) & 0xFF);
  b = static_cast<int>((c >> 16) & 0xFF);
  return true;
}

void cLogo::StartColor(int32_t oColor) {
  if (oColor == startColor_) return;
  startColor_ = oColor;
  startR_ = startG_ = startB_ = 0;
  Translate(oColor, startR_, startG_, startB_);
  if (box_) Redraw();
}

void cLogo::EndColor(int32_t oColor) {
  if (oColor == endColor_) return;
  endColor_ = oColor;
  endR_ = endG_ = endB_ = 0;
  Translate(oColor, endR_, endG_, endB_);
  if (box_) Redraw();
}

cLogo::Look cLogo::CurrentLook() const {
  Look look;
  look.caption = caption_;
  look.startR = startR_, look.startG = startG_, look.startB = startB_;
  look.endR = endR_, look.endG = endG_, look.endB = endB_;
  look.width = box_->width();
  look.height = box_->height();
  look.dpiY = box_->logicalDpiY();
  look.font = box_->font();
  look.text = box_->palette().color(QPalette::WindowText);
  return look;
}

void cLogo::Redraw() {
  if (box_->width() < 1 || box_->height() < 1) return;
  // The strip as it looks now, drawn when it is needed: a further change before then (as a window
  // setting both colours and then drawing) replaces it, so the strip is drawn once. The look is
  // taken now, so the picture is the one an immediate drawing would have made.
  const Look look = CurrentLook();
  drawnBox_ = nullptr;
  box_->DrawLater([look](PictureBox& box) { Paint(box, look); });
}

void cLogo::Draw() {
  if (!box_) return;
  if (box_->width() < 1 || box_->height() < 1) return;
  const Look look = CurrentLook();
  // A drawing left for later is replaced by this one, which writes the whole picture.
  const bool left = box_->HasDrawingLeft();
  box_->DropDrawingLeft();
  if (!left && drawnBox_ == box_ && drawn_ == look && box_->imageOfSize(QSize(look.width, look.height)).cacheKey() == drawnKey_)
    return;  // the picture is still this very drawing
  Paint(*box_, look);
  drawnBox_ = box_;
  drawn_ = look;
  drawnKey_ = box_->picture().cacheKey();
}

void cLogo::Paint(PictureBox& box, const Look& look) {
  const int H = look.height;
  const int W = look.width;
  QImage& img = box.imageOfSize(QSize(W, H));
  QPainter p(&img);

  const int startR_ = look.startR, startG_ = look.startG, startB_ = look.startB;
  const int s = std::max(1, H / 255);
  const double dR = look.endR - startR_, dG = look.endG - startG_, dB = look.endB - startB_;
  int cR = startR_, cG = startG_, cB = startB_;
  int bottom = H;
  for (int y = H; y >= 0; y -= s) {
    const int top = bottom - s;
    p.fillRect(QRect(0, top, W, bottom - top), QColor(cR, cG, cB));
    bottom = top;
    cR = static_cast<int>(RoundHalfEven((H - y) * dR / H + startR_));
    cG = static_cast<int>(RoundHalfEven((H - y) * dG / H + startG_));
    cB = static_cast<int>(RoundHalfEven((H - y) * dB / H + startB_));
  }

  // The caption, upwards from 16 pixels over the bottom edge, in the box's font and text colour.
  const QFont& boxFont = look.font;
  const double points = boxFont.pointSizeF() > 0 ? boxFont.pointSizeF() : boxFont.pixelSize() * 72.0 / look.dpiY;
  const int wholePoints = static_cast<int>(RoundHalfEven(points));
  const int dpiY = look.dpiY;
  QFont f(boxFont.family());
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(static_cast<double>(wholePoints) * dpiY / 72.0))));
  f.setWeight(boxFont.bold() ? QFont::Bold : QFont::Normal);
  f.setItalic(boxFont.italic());
  f.setUnderline(boxFont.underline());
  f.setStrikeOut(boxFont.strikeOut());
  p.setFont(f);
  p.setPen(look.text);
  p.translate(0, H - 16);
  p.rotate(-90);
  p.drawText(QPointF(0, QFontMetricsF(f).ascent()), QString::fromStdString(look.caption));
  p.end();
  box.Refresh();
}

}  // namespace vyro
