/*
 * Paints small 32 x 32 pictures in code, so no image files are loaded. The pixmap functions pass a
 * drawing lambda to one shared canvas routine, which owns the image and the painter; the pan arrow
 * builds its own image because it has to end up in a fixed palette. Nothing is cached: a call
 * paints a new picture. QPixmap needs the Qt GUI application to exist before these functions run.
 */
#include "settings_windows/settings_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>
#include <vector>

namespace vyro::settings_windows::art {

namespace {

// Runs the callback at once, so lambdas may capture the caller's locals by reference. The fill is
// needed because a new QImage holds undefined pixels, and the painter is ended before the image is
// converted.
QPixmap Canvas(int w, int h, const std::function<void(QPainter&)>& draw) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  p.end();
  return QPixmap::fromImage(img);
}

// The gradient's centre lies up and left of the middle, which makes the disc look raised: for size
// 32 it is at (12.8, 11.2) with radius 19.2, inside a circle running from 2 to 30.
void Button(QPainter& p, const QColor& c, int size) {
  QRadialGradient g(size * 0.4, size * 0.35, size * 0.6);
  g.setColorAt(0, c.lighter(170));
  g.setColorAt(1, c.darker(140));
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(g);
  p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
}

// The sixteen colours of the classic palette.
QVector<QRgb> SixteenColours() {
  return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
          qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
          qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

}  // namespace

// Just the key's first character picks the picture, so the wording after the digit can change
// freely. An empty or unmatched key gives a plain outlined square.
QPixmap ToolbarIcon(const std::string& key) {
  return Canvas(32, 32, [&](QPainter& p) {
    p.setPen(QPen(QColor(230, 230, 230), 2));
    if (key.rfind("1", 0) == 0) {  // zoom: a magnifier
      p.setBrush(QColor(120, 170, 255, 120));
      p.drawEllipse(QRectF(5, 5, 16, 16));
      p.setPen(QPen(QColor(230, 230, 230), 4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(19, 19), QPointF(28, 28));
    } else if (key.rfind("2", 0) == 0) {  // speed: a dial with its needle
      // QPainter counts angles in sixteenths of a degree, counter-clockwise from three o'clock, so
      // this is the upper half of a circle centred on (16, 18), where the needle starts.
      p.drawArc(QRectF(4, 6, 24, 24), 0, 180 * 16);
      p.setPen(QPen(QColor(255, 80, 80), 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(16, 18), QPointF(25, 9));
    } else if (key.rfind("4", 0) == 0) {  // looping: a circular arrow
      // Starts at 60 degrees and sweeps 300, leaving the gap between 0 and 60 degrees at the upper
      // right; the arrowhead below covers the arc's starting end, near (21, 7).
      p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 300 * 16);
      p.setBrush(QColor(230, 230, 230));
      p.drawPolygon(QPolygonF({QPointF(20, 2), QPointF(27, 8), QPointF(19, 11)}));
    } else if (key.rfind("6", 0) == 0) {  // done: a tick
      p.setPen(QPen(QColor(80, 230, 80), 4, Qt::SolidLine, Qt::RoundCap));
      p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 25), QPointF(27, 7)}));
    } else {
      p.drawRect(QRectF(6, 6, 20, 20));
    }
  });
}

QPixmap SpeedPicture() {
  return Canvas(32, 32, [](QPainter& p) {
    p.setPen(QPen(QColor(200, 200, 200), 2));
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(QPen(QColor(255, 200, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(24, 9));
  });
}

QPixmap LoopPicture() {
  return Canvas(32, 32, [](QPainter& p) {
    p.setPen(QPen(QColor(0, 200, 255), 3));
    p.drawArc(QRectF(5, 7, 22, 18), 30 * 16, 300 * 16);
    p.setBrush(QColor(0, 200, 255));
    p.drawPolygon(QPolygonF({QPointF(26, 4), QPointF(29, 13), QPointF(20, 11)}));
  });
}

QPixmap MarkIn() { return Canvas(32, 32, [](QPainter& p) { Button(p, QColor(0, 200, 0), 32); }); }

QPixmap MarkOut() { return Canvas(32, 32, [](QPainter& p) { Button(p, QColor(220, 0, 0), 32); }); }

QPixmap ClearMarks() {
  return Canvas(32, 32, [](QPainter& p) {
    Button(p, QColor(150, 150, 150), 32);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(22, 22));
    p.drawLine(QPointF(22, 10), QPointF(10, 22));
  });
}

// Compares the whole name, unlike the toolbar keys, and a name that matches no branch gets the
// "adv5" picture.
QPixmap Transport(const std::string& which) {
  return Canvas(32, 32, [&](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    p.setBrush(QColor(220, 220, 220));
    // Both helpers take the triangle's left edge and draw it 9 wide, so double arrows placed 9
    // apart just touch: right(7) spans 7 to 16 and right(16) spans 16 to 25.
    auto right = [&](double x) { p.drawPolygon(QPolygonF({QPointF(x, 9), QPointF(x + 9, 16), QPointF(x, 23)})); };
    auto left = [&](double x) { p.drawPolygon(QPolygonF({QPointF(x + 9, 9), QPointF(x, 16), QPointF(x + 9, 23)})); };
    if (which == "play") {
      p.setBrush(QColor(80, 230, 80));
      p.drawPolygon(QPolygonF({QPointF(10, 7), QPointF(24, 16), QPointF(10, 25)}));
    } else if (which == "pause") {
      p.drawRect(QRectF(10, 8, 4, 16));
      p.drawRect(QRectF(18, 8, 4, 16));
    } else if (which == "rew5") {
      left(6);
      left(15);
    } else if (which == "rew1") {
      p.drawRect(QRectF(8, 9, 3, 14));
      left(13);
    } else if (which == "adv1") {
      right(10);
      p.drawRect(QRectF(21, 9, 3, 14));
    } else {  // adv5
      right(7);
      right(16);
    }
  });
}

// A non-zero dx wins over dy, and (0, 0) gives the downward arrow. Antialiasing stays off so that
// every pixel is pure black or pure green.
QImage PanArrow(int dx, int dy) {
  QImage rgb(32, 32, QImage::Format_RGB32);
  rgb.fill(Qt::black);
  {
    QPainter p(&rgb);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 255, 0));
    std::vector<QPointF> pts;
    if (dx < 0) pts = {{4, 16}, {28, 4}, {28, 28}};
    else if (dx > 0) pts = {{28, 16}, {4, 4}, {4, 28}};
    else if (dy < 0) pts = {{16, 4}, {4, 28}, {28, 28}};
    else pts = {{16, 28}, {4, 4}, {28, 4}};
    p.drawPolygon(QPolygonF(QList<QPointF>(pts.begin(), pts.end())));
  }
  // The inner block has already destroyed the painter, which must let go of the image first. Black
  // and this green are both palette entries (0 and 10), so the reduction to sixteen colours leaves
  // them unchanged.
  return rgb.convertToFormat(QImage::Format_Indexed8, SixteenColours(), Qt::ThresholdDither);
}

QString OptionsOnBlack() {
  // The 8px indicator plus a 2px border on each side is 12px across, so the 6px radius makes it a
  // circle; change these sizes together.
  return QStringLiteral(
      "QRadioButton { color: white; background: black; } "
      "QRadioButton::indicator { width: 8px; height: 8px; border: 2px solid #b0b0b0; border-radius: 6px; "
      "background: black; } "
      "QRadioButton::indicator:checked { background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, "
      "fy: 0.5, stop: 0 #e8e8e8, stop: 0.6 #e8e8e8, stop: 0.75 black, stop: 1 black); } "
      "QRadioButton::indicator:disabled { border-color: #606060; }");
}

}  // namespace vyro::settings_windows::art
