// The caption strip drawn offscreen: the bands of the gradient, pixel by pixel, and the caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <cmath>

#include "store/logo.h"

using namespace vyro;

namespace {

// The colour component of band k (0 at the bottom) of a strip `h` pixels high, bands of `s` pixels.
int Component(int start, int end, int h, int s, int k) {
  if (k <= 1) return start;
  return static_cast<int>(std::nearbyint(start + (k - 1.0) * s * (end - start) / h));
}

void ExpectGradient(const QImage& img, int start[3], int end[3], int s, int column) {
  const int h = img.height();
  for (int row = 0; row < h; ++row) {
    const int k = (h - 1 - row) / s;
    const QColor c = img.pixelColor(column, row);
    ASSERT_EQ(c.red(), Component(start[0], end[0], h, s, k)) << "row " << row;
    ASSERT_EQ(c.green(), Component(start[1], end[1], h, s, k)) << "row " << row;
    ASSERT_EQ(c.blue(), Component(start[2], end[2], h, s, k)) << "row " << row;
  }
}

TEST(CaptionStrip, GradientOfA300PixelBox) {
  PictureBox box;
  box.resize(28, 300);  // 420 twips wide
  cLogo logo;
  logo.DrawingObject(&box);
  logo.Caption("");
  logo.StartColor(0xFF0000);  // blue at the bottom
  logo.EndColor(0x000000);    // towards black at the top
  const QImage& img = box.picture();
  ASSERT_EQ(img.size(), QSize(28, 300));
  int start[3] = {0, 0, 255}, end[3] = {0, 0, 0};
  ExpectGradient(img, start, end, 1, 10);
  EXPECT_EQ(img.pixelColor(27, 299), QColor(0, 0, 255));  // the two bottom bands: start colour
  EXPECT_EQ(img.pixelColor(27, 298), QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(0, 0).blue(), 2);  // never quite black: 255 - 298 / 300 of 255
}

TEST(CaptionStrip, A600PixelBoxHasTwoPixelBands) {
  PictureBox box;
  box.resize(29, 600);
  cLogo logo;
  logo.Caption("");
  logo.StartColor(0x00FF80);  // red 128, green 255
  logo.EndColor(0x204010);    // red 16, green 64, blue 32
  logo.DrawingObject(&box);
  logo.Draw();
  int start[3] = {128, 255, 0}, end[3] = {16, 64, 32};
  ExpectGradient(box.picture(), start, end, 2, 20);
  EXPECT_EQ(box.picture().pixelColor(5, 0), box.picture().pixelColor(5, 1));  // one band of two rows
}

TEST(CaptionStrip, CaptionRunsUpwardsAboveTheBottom) {
  PictureBox box;
  box.resize(28, 300);
  QPalette pal = box.palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  box.setPalette(pal);
  QFont f("Arial");
  f.setPointSizeF(16.5);
  f.setItalic(true);
  box.setFont(f);
  cLogo logo;
  logo.DrawingObject(&box);
  logo.Caption("     Vyroplex Viewer");
  logo.EndColor(0);  // black to black: the strip is black with the caption on it
  logo.Draw();
  const QImage& img = box.picture();
  int lit = 0, litBelow = 0, other = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c == Qt::black) continue;
      if (c.red() != c.green() || c.green() != c.blue()) ++other;  // white on black, shades of grey only
      ++lit;
      if (y > 300 - 16) ++litBelow;
    }
  EXPECT_GT(lit, 100);
  EXPECT_EQ(litBelow, 0);  // starts 16 pixels over the bottom edge and runs upwards
  EXPECT_EQ(other, 0);
  // Five leading blanks: the first letters stand well above the starting point.
  int lowestLit = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) != Qt::black) lowestLit = std::max(lowestLit, y);
  EXPECT_LT(lowestLit, 300 - 16 - 5 * 3);
}

TEST(CaptionStrip, WhenItDraws) {
  PictureBox box;
  box.resize(20, 100);
  cLogo logo;
  logo.EndColor(0x00FF00);  // no box yet: nothing drawn
  EXPECT_TRUE(box.picture().isNull());
  logo.DrawingObject(&box);
  EXPECT_TRUE(box.picture().isNull());  // setting the box does not draw
  logo.EndColor(0x0000FF);               // a new colour with a box draws at once
  ASSERT_FALSE(box.picture().isNull());
  box.image().setPixelColor(3, 3, QColor(1, 2, 3));
  logo.EndColor(0x0000FF);  // the same value: no redraw
  EXPECT_EQ(box.picture().pixelColor(3, 3), QColor(1, 2, 3));
  logo.StartColor(0x000010);  // another value: redrawn
  EXPECT_NE(box.picture().pixelColor(3, 3), QColor(1, 2, 3));
}

TEST(CaptionStrip, EmptyBoxesAndNoBoxDrawNothing) {
  cLogo logo;
  EXPECT_NO_THROW(logo.Draw());
  PictureBox flat;
  flat.resize(20, 0);
  logo.DrawingObject(&flat);
  EXPECT_NO_THROW(logo.Draw());
  EXPECT_TRUE(flat.picture().isNull());
}

TEST(CaptionStrip, StartsBlackTowardsTheButtonFace) {
  cLogo logo;
  EXPECT_EQ(logo.StartColor(), 0);
  EXPECT_EQ(static_cast<uint32_t>(logo.EndColor()), 0x8000000Fu);
  PictureBox box;
  box.resize(10, 400);
  logo.Caption("");
  logo.DrawingObject(&box);
  logo.Draw();
  const QColor face = QApplication::palette().color(QPalette::Button);
  int start[3] = {0, 0, 0}, end[3] = {face.red(), face.green(), face.blue()};
  ExpectGradient(box.picture(), start, end, 1, 5);
}

// A strip drawn from scratch with the given look, to compare pictures against.
QImage Reference(QSize size, const std::string& caption, int32_t start, int32_t end) {
  PictureBox box;
  box.resize(size);
  cLogo logo;
  logo.Caption(caption);
  logo.StartColor(start);
  logo.EndColor(end);
  logo.DrawingObject(&box);
  logo.Draw();
  return box.picture().copy();
}

TEST(CaptionStrip, ColourChangesAndADrawMakeThePictureOfTheirTime) {
  // A window's set-up: both colours, then a drawing; the caption as it was at each change.
  PictureBox box;
  box.resize(24, 200);
  cLogo logo;
  logo.DrawingObject(&box);
  logo.Caption("   First");
  logo.StartColor(0x0000FF);
  EXPECT_EQ(box.picture(), Reference(QSize(24, 200), "   First", 0x0000FF, static_cast<int32_t>(0x8000000Fu)));
  logo.EndColor(0x00FF00);
  logo.Caption("   Second");  // not drawn yet: the colour change keeps the caption it saw
  EXPECT_EQ(box.picture(), Reference(QSize(24, 200), "   First", 0x0000FF, 0x00FF00));
  logo.StartColor(0xFF0000);
  logo.EndColor(0);
  logo.Draw();
  EXPECT_EQ(box.picture(), Reference(QSize(24, 200), "   Second", 0xFF0000, 0));
  // A box resized after a colour change: the change drew at the size of its time.
  logo.StartColor(0x00FFFF);
  box.resize(30, 100);
  EXPECT_EQ(box.picture(), Reference(QSize(24, 200), "   Second", 0x00FFFF, 0));
  logo.Draw();
  EXPECT_EQ(box.picture(), Reference(QSize(30, 100), "   Second", 0x00FFFF, 0));
}

TEST(CaptionStrip, ADrawRepaintsWhateverChangedSince) {
  PictureBox box;
  box.resize(20, 100);
  cLogo logo;
  logo.Caption(" Strip");
  logo.DrawingObject(&box);
  logo.Draw();
  const QImage first = box.picture().copy();
  box.image().setPixelColor(3, 3, QColor(1, 2, 3));  // drawn over
  logo.Draw();
  EXPECT_EQ(box.picture(), first);
  logo.Draw();  // nothing changed
  EXPECT_EQ(box.picture(), first);
  QPalette pal = box.palette();
  pal.setColor(QPalette::WindowText, QColor(255, 255, 0));
  box.setPalette(pal);  // another text colour
  logo.Draw();
  EXPECT_NE(box.picture(), first);
  PictureBox other;  // another box of the same size
  other.resize(20, 100);
  logo.DrawingObject(&other);
  logo.Draw();
  EXPECT_FALSE(other.picture().isNull());
}

}  // namespace
