/*
 * Paints the remote's pictures in memory with QPainter: the face, whose buttons are drawn from the
 * same table that places the hot spots, and the note sprites, each with its mask beside it. Pure
 * black marks what lies outside the face, so shapes are filled without antialiasing, on a black
 * ground.
 */
#include "remote/remote_art.h"

#include "remote/remote_layout.h"

#include <QPainter>
#include <QPainterPath>

#include <cstring>

namespace vyro::remote {

QImage PaintRemoteFace() {
  QImage img(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  // Smoothed edges would blend with the black ground into dark pixels that are not pure black, and
  // these would stay as a fringe when the window cuts the black away.
  p.setRenderHint(QPainter::Antialiasing, false);
  // The body: a rounded slab, lighter at the top. No pixel inside it is pure black.
  QLinearGradient body(0, 0, 0, kPictureHeight);
  body.setColorAt(0, QColor(92, 104, 140));
  body.setColorAt(1, QColor(40, 46, 70));
  QPainterPath outline;
  outline.addRoundedRect(QRectF(3, 3, kPictureWidth - 6, kPictureHeight - 6), 46, 46);
  p.fillPath(outline, body);
  p.setPen(QPen(QColor(180, 190, 220), 2));
  p.drawPath(outline);
  // The display window where the show's time readout sits.
  p.fillRect(QRect(56, 84, 70, 36), QColor(18, 30, 24));
  for (const HotSpot& h : kHotSpots) {
    // Label10 ends at 5400 + 696 = 6096 twips, beyond 4815, so it gets no button; Lbl_AudMax ends
    // at 3915 and is drawn.
    if (h.design.left + h.design.width > kDesignWidth) continue;  // off the face
    // Twips become whole pixels, fractions dropped: Lbl_Play lands at 148, 88 with 29 x 25 pixels,
    // and a width of 312 gives 20.
    const QRect r(h.design.left / kDesignTwipsPerPixel, h.design.top / kDesignTwipsPerPixel,
                  h.design.width / kDesignTwipsPerPixel, h.design.height / kDesignTwipsPerPixel);
    QColor fill(200, 200, 210);
    if (std::strcmp(h.name, "Lbl_Play") == 0) fill = QColor(70, 190, 90);
    else if (std::strcmp(h.name, "Lbl_Pause") == 0) fill = QColor(230, 190, 60);
    else if (std::strcmp(h.name, "Label1") == 0 || std::strcmp(h.name, "Label6") == 0) fill = QColor(210, 70, 60);
    else if (std::strcmp(h.name, "Lbl_AniRC") == 0) fill = QColor(110, 160, 230);
    p.setPen(QPen(QColor(30, 30, 40), 1));
    p.setBrush(fill);
    // An outline one pixel wide reaches one pixel past the rectangle's right and bottom, so the
    // rectangle is shrunk by one to stay within its spot.
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 3, 3);
    p.setPen(QColor(20, 20, 30));
    p.setBrush(QColor(20, 20, 30));
    const QPoint c = r.center();
    if (std::strcmp(h.name, "Lbl_Play") == 0) {
      const QPoint tri[3] = {c + QPoint(-5, -8), c + QPoint(-5, 8), c + QPoint(8, 0)};
      p.drawPolygon(tri, 3);
    } else if (std::strcmp(h.name, "Lbl_Pause") == 0) {
      p.drawRect(c.x() - 5, r.top() + 3, 3, r.height() - 7);
      p.drawRect(c.x() + 2, r.top() + 3, 3, r.height() - 7);
    }
  }
  p.end();
  return img;
}

QImage PaintNoteSprite(int number) {
  static const QColor colours[7] = {QColor(255, 220, 60),  QColor(120, 220, 255), QColor(255, 120, 200),
                                    QColor(140, 255, 120), QColor(255, 160, 60),  QColor(200, 140, 255),
                                    QColor(255, 255, 255)};
  // Numbers 1 to 7 pick entries 0 to 6; adding 7 keeps the index valid for 0 too, which picks
  // entry 6.
  const QColor colour = colours[(number - 1 + 7) % 7];
  // The note's shape: a head, a stem and (for every second picture) a flag, or two joined notes.
  QPainterPath shape;
  // The pair is tested before the flag, so 3 and 6 are joined notes, 2 and 4 have a flag, and 1, 5
  // and 7 are plain.
  const bool pair = number % 3 == 0;
  if (pair) {
    shape.addEllipse(QRectF(2, 17, 9, 7));
    shape.addEllipse(QRectF(15, 15, 9, 7));
    shape.addRect(QRectF(9, 4, 2, 16));
    shape.addRect(QRectF(22, 2, 2, 16));
    QPainterPath beam;
    beam.moveTo(9, 4);
    beam.lineTo(24, 2);
    beam.lineTo(24, 6);
    beam.lineTo(9, 8);
    beam.closeSubpath();
    shape.addPath(beam);
  } else {
    shape.addEllipse(QRectF(5, 16, 11, 8));
    shape.addRect(QRectF(14, 2, 2, 18));
    if (number % 2 == 0) {
      QPainterPath flag;
      flag.moveTo(16, 2);
      flag.cubicTo(24, 6, 22, 12, 20, 15);
      flag.lineTo(16, 8);
      flag.closeSubpath();
      shape.addPath(flag);
    }
  }
  // Heads, stems and beam overlap; the default odd-even rule could leave holes where they do.
  shape.setFillRule(Qt::WindingFill);
  QImage img(54, 27, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillPath(shape, colour);
  // The mask on the right: white where the background shows through.
  p.fillRect(QRect(27, 0, 27, 27), Qt::white);
  // The same path, moved by half the width, keeps the mask aligned with the note to the pixel.
  p.translate(27, 0);
  p.fillPath(shape, Qt::black);
  p.end();
  return img;
}

}  // namespace vyro::remote
