#include "art/art.h"
#include "art/prepainted.h"

#include <QFont>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QThread>
#include <QThreadPool>

#include <array>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace vyro::art {
namespace {

using Paint = std::function<void(QPainter&)>;

constexpr QRgb KeyMagenta = 0xffff00ff;
constexpr QRgb KeyGreen = 0xff00ff00;

QColor c(QRgb rgb, int alpha = 255) {
  QColor col = QColor::fromRgb(rgb);
  col.setAlpha(alpha);
  return col;
}

// ---------------------------------------------------------------------------------------------
// Glyphs, drawn into a box (the box's centre and size decide their place).

enum class Glyph {
  Play, Pause, Stop, FastForward, Rewind, StepForward, StepBack, Volume, Magnifier, Collection,
  Quarter, Half, Double, Slider, FullScreen, NormalMode, Minimise, Close, Details, Zoom
};

void fillPath(QPainter& p, const QPainterPath& path, const QColor& col) {
  p.setPen(Qt::NoPen);
  p.setBrush(col);
  p.drawPath(path);
}

QPainterPath triangle(QPointF a, QPointF b, QPointF d) {
  QPainterPath t;
  t.moveTo(a);
  t.lineTo(b);
  t.lineTo(d);
  t.closeSubpath();
  return t;
}

void drawText(QPainter& p, const QRectF& r, const QString& text, const QColor& col, double px,
              bool bold = true) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(std::max(1, int(px)));
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  QPainterPath path;
  path.addText(0, 0, f, text);
  QRectF b = path.boundingRect();
  path.translate(r.center() - b.center());
  fillPath(p, path, col);
}

void drawGlyph(QPainter& p, Glyph g, const QRectF& box, const QColor& col) {
  const double s = std::min(box.width(), box.height());
  const QPointF o = box.center();
  auto at = [&](double x, double y) { return QPointF(o.x() + x * s, o.y() + y * s); };
  QPen pen(col, std::max(1.0, s * 0.09), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  switch (g) {
    case Glyph::Play:
      fillPath(p, triangle(at(-0.22, -0.3), at(0.3, 0), at(-0.22, 0.3)), col);
      break;
    case Glyph::Pause: {
      QPainterPath path;
      path.addRoundedRect(QRectF(at(-0.25, -0.28), at(-0.06, 0.28)), s * 0.03, s * 0.03);
      path.addRoundedRect(QRectF(at(0.06, -0.28), at(0.25, 0.28)), s * 0.03, s * 0.03);
      fillPath(p, path, col);
      break;
    }
    case Glyph::Stop: {
      QPainterPath path;
      path.addRoundedRect(QRectF(at(-0.22, -0.22), at(0.22, 0.22)), s * 0.04, s * 0.04);
      fillPath(p, path, col);
      break;
    }
    case Glyph::FastForward: {
      QPainterPath path = triangle(at(-0.32, -0.24), at(0.0, 0), at(-0.32, 0.24));
      path.addPath(triangle(at(0.0, -0.24), at(0.32, 0), at(0.0, 0.24)));
      fillPath(p, path, col);
      break;
    }
    case Glyph::Rewind: {
      QPainterPath path = triangle(at(0.32, -0.24), at(0.0, 0), at(0.32, 0.24));
      path.addPath(triangle(at(0.0, -0.24), at(-0.32, 0), at(0.0, 0.24)));
      fillPath(p, path, col);
      break;
    }
    case Glyph::StepForward: {
      QPainterPath path = triangle(at(-0.24, -0.24), at(0.12, 0), at(-0.24, 0.24));
      path.addRect(QRectF(at(0.15, -0.24), at(0.25, 0.24)));
      fillPath(p, path, col);
      break;
    }
    case Glyph::StepBack: {
      QPainterPath path = triangle(at(0.24, -0.24), at(-0.12, 0), at(0.24, 0.24));
      path.addRect(QRectF(at(-0.25, -0.24), at(-0.15, 0.24)));
      fillPath(p, path, col);
      break;
    }
    case Glyph::Volume: {
      QPainterPath body;
      body.moveTo(at(-0.32, -0.1));
      body.lineTo(at(-0.18, -0.1));
      body.lineTo(at(-0.02, -0.26));
      body.lineTo(at(-0.02, 0.26));
      body.lineTo(at(-0.18, 0.1));
      body.lineTo(at(-0.32, 0.1));
      body.closeSubpath();
      fillPath(p, body, col);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      for (double r : {0.14, 0.26}) {
        QRectF arc(at(-0.02 - r, -r), at(-0.02 + r, r));
        p.drawArc(arc, -45 * 16, 90 * 16);
      }
      break;
    }
    case Glyph::Magnifier: {
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(at(-0.26, -0.26), at(0.1, 0.1)));
      QPen handle = pen;
      handle.setWidthF(pen.widthF() * 1.6);
      p.setPen(handle);
      p.drawLine(at(0.08, 0.08), at(0.26, 0.26));
      break;
    }
    case Glyph::Collection: {
      p.setPen(pen);
      for (double y : {-0.2, 0.0, 0.2}) p.drawLine(at(-0.28, y), at(-0.02, y));
      fillPath(p, triangle(at(0.06, -0.18), at(0.3, 0.0), at(0.06, 0.18)), col);
      break;
    }
    case Glyph::Quarter:
      drawText(p, box, QStringLiteral("\u00bc"), col, s * 0.62);
      break;
    case Glyph::Half:
      drawText(p, box, QStringLiteral("\u00bd"), col, s * 0.62);
      break;
    case Glyph::Double:
      drawText(p, box, QStringLiteral("2\u00d7"), col, s * 0.5);
      break;
    case Glyph::Slider: {
      p.setPen(pen);
      p.drawLine(at(-0.32, 0.06), at(0.32, 0.06));
      QPainterPath knob;
      knob.addRoundedRect(QRectF(at(-0.06, -0.14), at(0.08, 0.26)), s * 0.03, s * 0.03);
      fillPath(p, knob, col);
      break;
    }
    case Glyph::FullScreen: {
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      const double a = 0.28, b = 0.12;
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
          p.drawLine(at(sx * a, sy * a), at(sx * (a - b), sy * a));
          p.drawLine(at(sx * a, sy * a), at(sx * a, sy * (a - b)));
        }
      break;
    }
    case Glyph::NormalMode: {
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(at(-0.3, -0.22), at(0.3, 0.22)), s * 0.05, s * 0.05);
      p.drawLine(at(-0.3, -0.1), at(0.3, -0.1));
      break;
    }
    case Glyph::Zoom: {
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(at(-0.3, -0.22), at(0.3, 0.22)), s * 0.05, s * 0.05);
      p.drawLine(at(-0.12, 0.0), at(0.12, 0.0));
      p.drawLine(at(0.0, -0.12), at(0.0, 0.12));
      break;
    }
    case Glyph::Minimise:
      p.setPen(pen);
      p.drawLine(at(-0.24, 0.2), at(0.24, 0.2));
      break;
    case Glyph::Close:
      p.setPen(pen);
      p.drawLine(at(-0.2, -0.2), at(0.2, 0.2));
      p.drawLine(at(-0.2, 0.2), at(0.2, -0.2));
      break;
    case Glyph::Details: {
      p.setPen(pen);
      for (double y : {-0.16, 0.0, 0.16}) p.drawLine(at(-0.22, y), at(0.22, y));
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Sprites: shapes painted with antialiasing, then flattened onto the well colour. Pixels that the
// shape does not cover take the picture's key colour, so the skin shows through around them.

QImage flatten(QSize size, QRgb key, const Paint& paint) {
  QImage shape(size, QImage::Format_ARGB32);
  shape.fill(Qt::transparent);
  {
    QPainter p(&shape);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
  }
  QImage out(size, QImage::Format_RGB32);
  const QColor well = QColor::fromRgb(colours::Well);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const QRgb s = shape.pixel(x, y);
      const int a = qAlpha(s);
      QRgb v;
      if (a < 48) {
        v = key;
      } else {
        auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
        v = qRgb(mix(qRed(s), well.red()), mix(qGreen(s), well.green()), mix(qBlue(s), well.blue()));
        if (v == key) v = qRgb(qRed(v), qGreen(v), qBlue(v) ^ 1);
      }
      out.setPixel(x, y, v);
    }
  }
  out.setPixel(1, 1, key);
  out.setPixel(0, 0, key);
  return out;
}

// The metal of a bezel, light at the top of `r` and dark at its foot.
QLinearGradient bezelMetal(const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, c(0xff9aa4b2));
  g.setColorAt(0.5, c(0xff5b6472));
  g.setColorAt(1, c(0xff262b34));
  return g;
}

// The dark glass of a button's face; a lit face is tinted.
QLinearGradient faceGlass(const QRectF& face, bool lit) {
  QLinearGradient g(face.topLeft(), face.bottomLeft());
  g.setColorAt(0, c(lit ? 0xff1d3a44 : 0xff343b48));
  g.setColorAt(1, c(lit ? 0xff0c1a20 : 0xff14181f));
  return g;
}

// White of `alpha` at the top of `r`, fading out by its foot.
QLinearGradient highlight(const QRectF& r, int alpha) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(255, 255, 255, alpha));
  g.setColorAt(1, QColor(255, 255, 255, 0));
  return g;
}

// A round button: a metal bezel, a dark glass face, and the glyph; lit buttons get an accent rim
// and a glow.
void roundButton(QPainter& p, const QRectF& r, Glyph g, bool lit, double glyphScale = 0.82) {
  p.setPen(Qt::NoPen);
  p.setBrush(bezelMetal(r));
  p.drawEllipse(r);
  const double ring = std::max(1.6, r.width() * 0.07);
  QRectF face = r.adjusted(ring, ring, -ring, -ring);
  p.setBrush(faceGlass(face, lit));
  p.drawEllipse(face);
  if (lit) {
    QRadialGradient glow(face.center(), face.width() / 2);
    glow.setColorAt(0, c(colours::Accent, 110));
    glow.setColorAt(1, c(colours::Accent, 0));
    p.setBrush(glow);
    p.drawEllipse(face);
    p.setPen(QPen(c(colours::Accent), std::max(1.0, ring * 0.5)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(face.adjusted(0.5, 0.5, -0.5, -0.5));
  }
  // A soft highlight over the upper half of the glass.
  QRectF shine(face.left() + face.width() * 0.18, face.top() + face.height() * 0.06,
               face.width() * 0.64, face.height() * 0.36);
  p.setPen(Qt::NoPen);
  p.setBrush(highlight(shine, 60));
  p.drawEllipse(shine);
  const double gs = face.width() * glyphScale;
  QRectF gbox(face.center().x() - gs / 2, face.center().y() - gs / 2, gs, gs);
  drawGlyph(p, g, gbox, lit ? QColor(0xa8, 0xf6, 0xff) : c(colours::Glyph));
}

// A pill-shaped plate (speed strip, magnifier, corner strip).
void plate(QPainter& p, const QRectF& r, double radius, bool lit = false) {
  p.setPen(Qt::NoPen);
  p.setBrush(bezelMetal(r));
  p.drawRoundedRect(r, radius, radius);
  QRectF face = r.adjusted(1.8, 1.8, -1.8, -1.8);
  p.setBrush(faceGlass(face, lit));
  p.drawRoundedRect(face, radius - 1.5, radius - 1.5);
  QRectF shine(face.left() + 3, face.top() + 1.5, face.width() - 6, face.height() * 0.4);
  p.setBrush(highlight(shine, 50));
  p.drawRoundedRect(shine, radius / 2, radius / 2);
}

QImage makeSprite(int n) {
  const QSize size = SpriteSize(n);
  const QRectF full(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  auto centred = [&](double d) {
    return QRectF((size.width() - d) / 2.0, (size.height() - d) / 2.0, d, d);
  };
  // A round button in the middle of the sprite.
  auto button = [&](double d, Glyph g, bool lit, double glyphScale = 0.82) {
    return flatten(size, KeyMagenta,
                   [&](QPainter& p) { roundButton(p, centred(d), g, lit, glyphScale); });
  };
  // A plate rounded at both ends, over the sprite's height less a band at the top and bottom.
  auto pill = [&](QRgb key, const std::function<void(QPainter&, const QRectF&)>& glyphs) {
    return flatten(size, key, [&](QPainter& p) {
      QRectF r(0.5, 2.5, size.width() - 1.0, size.height() - 5.0);
      plate(p, r, r.height() / 2);
      glyphs(p, r);
    });
  };
  switch (n) {
    case 1:
    case 2:  // play, 57 x 46: a large round button
      return button(44, Glyph::Play, n == 2, 0.7);
    case 3:
    case 4:  // pause, 31 x 33
      return button(29, Glyph::Pause, n == 4);
    case 5:  // volume, 46 x 47
      return button(43, Glyph::Volume, false, 0.7);
    case 6:
    case 7:
      return button(29, Glyph::FastForward, n == 6);
    case 8:
    case 9:
      return button(29, Glyph::Rewind, n == 8);
    case 10:
    case 11:
      return button(29, Glyph::StepForward, n == 10);
    case 12:
    case 13:
      return button(29, Glyph::StepBack, n == 12);
    case 14:  // the speed strip: quarter, half and double speed in one plate
      return pill(KeyGreen, [](QPainter& p, const QRectF& r) {
        p.setPen(QPen(QColor(0x0b, 0x0e, 0x12), 1.2));
        p.drawLine(QPointF(31, r.top() + 5), QPointF(31, r.bottom() - 5));
        p.drawLine(QPointF(61, r.top() + 5), QPointF(61, r.bottom() - 5));
        const QColor g = c(colours::Glyph);
        drawGlyph(p, Glyph::Quarter, QRectF(4, r.top(), 27, r.height()), g);
        drawGlyph(p, Glyph::Half, QRectF(32, r.top(), 29, r.height()), g);
        drawGlyph(p, Glyph::Double, QRectF(62, r.top(), 27, r.height()), g);
      });
    case 15:  // zoom and settings, 50 x 33
      return pill(KeyMagenta, [](QPainter& p, const QRectF& r) {
        drawGlyph(p, Glyph::Magnifier, QRectF(r.center().x() - 12, r.center().y() - 12, 24, 24),
                  c(colours::Glyph));
      });
    case 16:
    case 17:  // Play Collection, 32 x 35
      return button(30, Glyph::Collection, n == 17);
    case 18:  // the top-right corner strip: a tab hanging from the top edge, minimise and close
      return flatten(size, KeyGreen, [&](QPainter& p) {
        QPainterPath tab;
        const double w = size.width(), h = size.height() - 4;
        tab.moveTo(3, 0);
        tab.lineTo(w - 3, 0);
        tab.lineTo(w - 3, h - 10);
        tab.quadTo(w - 3, h, w - 13, h);
        tab.lineTo(13, h);
        tab.quadTo(3, h, 3, h - 10);
        tab.closeSubpath();
        QLinearGradient bezel(0, 0, 0, h);
        bezel.setColorAt(0, c(0xff262b34));
        bezel.setColorAt(1, c(0xff6b7482));
        p.setPen(Qt::NoPen);
        p.setBrush(bezel);
        p.drawPath(tab);
        p.translate(1.6, 0);
        p.scale((w - 9.2) / (w - 6), (h - 1.6) / h);
        QLinearGradient face(0, 0, 0, h);
        face.setColorAt(0, c(0xff14181f));
        face.setColorAt(1, c(0xff2c333f));
        p.setBrush(face);
        p.drawPath(tab);
        p.resetTransform();
        // The hot spots lie at 30-51 and 62-83 pixels of the strip.
        drawGlyph(p, Glyph::Minimise, QRectF(31, 4, 20, 20), c(colours::Glyph));
        drawGlyph(p, Glyph::Close, QRectF(63, 4, 20, 20), QColor(0xff, 0x8a, 0x7a));
        p.setPen(QPen(QColor(0x0b, 0x0e, 0x12), 1.0));
        p.drawLine(QPointF(57, 6), QPointF(57, 22));
      });
    case 19:  // minimal details, 30 x 19
      return flatten(size, KeyMagenta, [&](QPainter& p) {
        plate(p, full, 8.5);
        drawGlyph(p, Glyph::Details, QRectF(8, 2.5, 14, 14), c(colours::Glyph));
      });
    default:
      return {};
  }
}

// ---------------------------------------------------------------------------------------------
// Skins. A skin is painted in the main window's own coordinates (twips, 8430 x 6150) and scaled
// to its picture size, so that once stretched over the window its wells lie under the sprites.

constexpr double WinW = 8430, WinH = 6150;

struct SkinStyle {
  QRgb top, bottom;        // body gradient
  QRgb rail;               // the side menu rail
  QRgb panel;              // recessed panels
  QRgb line;               // engraved lines
  QRgb console1, console2; // the toolbar console gradient
  bool glossy;
};

// Sprite places in twips (the small-font pixel places times 15).
struct Well {
  double x, y, w, h;
  bool round;
};
constexpr std::array<Well, 7> kWells{{
    {450, 5070, 690, 705, true},      // volume
    {1147, 5250, 690, 690, true},     // play (57 x 46 pixels; the button is 44 round)
    {1890, 5325, 465, 495, true},     // pause
    {2370, 5550, 1845, 495, false},   // the four step buttons
    {4500, 5550, 1395, 495, false},   // speed strip
    {6030, 5550, 750, 495, false},    // zoom and settings
    {6660, 5550, 480, 525, true},     // Play Collection
}};

// The details panels' recesses.
constexpr QRectF kCollectionDetails(1150, 4010, 2290, 1100);
constexpr QRectF kClipDetails(3620, 4010, 4670, 1340);

void recess(QPainter& p, const QRectF& r, double radius, const QColor& fill, const QColor& light,
            const QColor& dark) {
  p.setPen(Qt::NoPen);
  p.setBrush(dark);
  p.drawRoundedRect(r.translated(0, -15), radius, radius);
  p.setBrush(light);
  p.drawRoundedRect(r.translated(0, 15), radius, radius);
  p.setBrush(fill);
  p.drawRoundedRect(r, radius, radius);
}

void paintSkin(QPainter& p, const SkinStyle& st, bool ownCorner) {
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF win(0, 0, WinW, WinH);
  // Body.
  QLinearGradient body(0, 0, 0, WinH);
  body.setColorAt(0, c(st.top));
  body.setColorAt(1, c(st.bottom));
  p.fillRect(win, body);
  if (st.glossy) {
    const QRectF top(0, 0, WinW, WinH * 0.45);
    p.fillRect(top, highlight(top, 70));
  }
  // Brushed texture: fine horizontal lines.
  for (double y = 0; y < WinH; y += 45) {
    const int a = 6 + int(y / 45) % 3 * 3;
    p.fillRect(QRectF(0, y, WinW, 15), QColor(255, 255, 255, st.glossy ? a / 2 : a));
  }
  const QColor lightEdge(255, 255, 255, st.glossy ? 110 : 40);
  const QColor darkEdge(0, 0, 0, st.glossy ? 90 : 150);
  // Caption strip bed (the strip itself is painted by the window) and the side menu rail.
  p.fillRect(QRectF(0, 0, 420, WinH), QColor(0, 0, 0));
  QLinearGradient rail(420, 0, 1150, 0);
  rail.setColorAt(0, c(st.rail));
  rail.setColorAt(1, c(st.rail, 0));
  p.fillRect(QRectF(420, 0, 730, WinH), rail);
  // Markers beside the six side menu words.
  for (double y : {740.0, 1400.0, 2120.0, 2810.0, 3510.0, 4620.0}) {
    p.setPen(Qt::NoPen);
    p.setBrush(c(colours::Accent, 190));
    p.drawEllipse(QRectF(462, y + 110, 70, 70));
  }
  // Playlist recess and the video screen.
  recess(p, QRectF(1150, 700, 2290, 3030), 120, c(st.panel), lightEdge, darkEdge);
  recess(p, QRectF(3490, 640, 4800, 3120), 160, c(colours::Screen), lightEdge, darkEdge);
  const QRectF screenShine(3490, 640, 4800, 760);
  p.setBrush(highlight(screenShine, 22));
  p.drawRoundedRect(screenShine, 160, 160);
  // Slider groove under the screen.
  recess(p, QRectF(3540, 3800, 4700, 90), 45, c(st.panel), lightEdge, darkEdge);
  // Details panel: collection details, and the two columns of clip details, each deep enough for
  // its last row of text (the rows stand 240 twips apart from 4080 on).
  recess(p, kCollectionDetails, 90, c(st.panel), lightEdge, darkEdge);
  recess(p, kClipDetails, 90, c(st.panel), lightEdge, darkEdge);
  p.setPen(QPen(c(st.line), 15));
  p.drawLine(QPointF(5980, 4080), QPointF(5980, kClipDetails.bottom() - 60));
  // Toolbar console along the bottom; under the clip details it begins below their last row.
  QPainterPath console;
  console.addRoundedRect(QRectF(390, 5160, kClipDetails.left() - 390 - 50, 1100), 180, 180);
  console.addRoundedRect(QRectF(390, kClipDetails.bottom() + 50, WinW - 520, WinH + 100 - kClipDetails.bottom()),
                         180, 180);
  console.addEllipse(QRectF(380, 5000, 830, 830));
  console.setFillRule(Qt::WindingFill);
  console = console.simplified();
  QLinearGradient cons(0, 5000, 0, WinH);
  cons.setColorAt(0, c(st.console1));
  cons.setColorAt(1, c(st.console2));
  p.setPen(QPen(lightEdge, 15));
  p.setBrush(cons);
  p.drawPath(console);
  // Wells under the sprites.
  for (const Well& w : kWells) {
    QRectF r(w.x - 25, w.y - 25, w.w + 50, w.h + 50);
    p.setPen(QPen(lightEdge, 15));
    p.setBrush(c(colours::Well));
    if (w.round)
      p.drawEllipse(QRectF(r.center().x() - std::max(r.width(), r.height()) / 2,
                           r.center().y() - std::max(r.width(), r.height()) / 2,
                           std::max(r.width(), r.height()), std::max(r.width(), r.height())));
    else
      p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  }
  // Top right: the mode switch, and, where the skin carries it, the minimise and close corner.
  const QColor glyph = c(colours::Glyph);
  if (ownCorner) {
    QRectF corner(6040, 20, 1680, 470);
    recess(p, corner, 200, c(colours::Well), lightEdge, darkEdge);
    drawGlyph(p, Glyph::Zoom, QRectF(6090, 40, 330, 330), glyph);
    drawGlyph(p, Glyph::Minimise, QRectF(6790, 20, 375, 420), glyph);
    drawGlyph(p, Glyph::Close, QRectF(7270, 30, 375, 400), QColor(0xff, 0x8a, 0x7a));
    // The minimal-details button, drawn in place of its sprite.
    QRectF mini(7500, 5625, 450, 285);
    plate(p, mini, 140);
    drawGlyph(p, Glyph::Details, QRectF(7590, 5635, 270, 265), glyph);
  } else {
    // The mode switch sits just left of the corner sprite.
    recess(p, QRectF(6040, 20, 560, 400), 180, c(colours::Well), lightEdge, darkEdge);
    drawGlyph(p, Glyph::Zoom, QRectF(6090, 40, 330, 330), glyph);
  }
}

QImage skinPicture(QSize size, const SkinStyle& st, bool ownCorner) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  p.scale(size.width() / WinW, size.height() / WinH);
  paintSkin(p, st, ownCorner);
  return img;
}

// A toolbar strip whose twelve glyphs sit where the mini-mode hot spots lie at any width: each
// hot spot's left is f / 75.9 of the width and its width 4 / 75.9.
QImage toolbarStrip(QSize size, QRgb top, QRgb bottom, QRgb glyphColour, bool accentRule) {
  QImage img(size, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, c(top));
  g.setColorAt(1, c(bottom));
  p.fillRect(img.rect(), g);
  p.fillRect(QRectF(0, 0, size.width(), 1), QColor(255, 255, 255, 50));
  if (accentRule) p.fillRect(QRectF(0, size.height() - 2, size.width(), 2), c(colours::Accent, 200));
  const double u = size.width() / 75.9;
  const double top9 = size.height() * 90.0 / 420.0, h = size.height() * 250.0 / 420.0;
  static constexpr std::array<std::pair<double, Glyph>, 12> row{{
      {0, Glyph::Play}, {7.5, Glyph::Pause}, {14, Glyph::Rewind}, {20, Glyph::StepBack},
      {25.7, Glyph::StepForward}, {32, Glyph::FastForward}, {38, Glyph::Quarter},
      {44.5, Glyph::Half}, {51, Glyph::Double}, {55.8, Glyph::Slider}, {63.4, Glyph::FullScreen},
      {71, Glyph::NormalMode},
  }};
  for (const auto& [f, glyph] : row) {
    QRectF cell(f * u + 1, top9, 4 * u - 2, h);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(cell, h / 3, h / 3);
    const double gs = std::min(cell.width(), cell.height() * 1.15);
    drawGlyph(p, glyph, QRectF(cell.center().x() - gs / 2, cell.center().y() - gs / 2, gs, gs),
              c(glyphColour));
  }
  return img;
}

QImage miniBackground() {
  QImage img(QSize(320, 240), QImage::Format_RGB32);
  QPainter p(&img);
  QRadialGradient g(QPointF(160, 60), 300);
  g.setColorAt(0, c(0xff1b2029));
  g.setColorAt(1, c(0xff05070a));
  p.fillRect(img.rect(), g);
  return img;
}

QImage iconBackdrop() {
  QImage img(QSize(200, 170), QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(QPointF(100, 70), 150);
  g.setColorAt(0, c(0xff1d2430));
  g.setColorAt(1, c(0xff000000));
  p.fillRect(img.rect(), g);
  // A ring like the play button's, the program's mark.
  p.setPen(QPen(c(colours::Accent, 160), 3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(58, 28, 84, 84));
  drawGlyph(p, Glyph::Play, QRectF(72, 42, 56, 56), c(colours::Accent, 200));
  return img;
}

QImage makeSkinPicture(int n) {
  switch (n) {
    case pic::Def:
      return skinPicture(QSize(600, 431),
                         SkinStyle{0xff343b47, 0xff1a1e26, 0xff0f1217, 0xff0b0d11, 0xff0c0e12,
                                   0xff4a5260, 0xff1c2028, false},
                         true);
    case pic::Zorph:
      return skinPicture(QSize(714, 513),
                         SkinStyle{0xff9fb0c4, 0xff4d5d72, 0xff2f3a48, 0xff27303c, 0xff1c232c,
                                   0xffc9d4e0, 0xff6a7a8e, true},
                         false);
    case pic::MiniBackground:
      return miniBackground();
    case pic::Graph:
      return toolbarStrip(QSize(605, 32), 0xff2b313c, 0xff0d1014, colours::Accent, true);
    case pic::MiniToolbar:
      return toolbarStrip(QSize(759, 42), 0xff4a5260, 0xff1c2028, colours::Glyph, false);
    case pic::IconWindow:
      return iconBackdrop();
    default:
      return {};
  }
}

// Picture `n` of `list` as painted when the program was built, or a null image. The image reads the
// program's own bytes: nothing is painted, copied or allocated for it.
QImage prepaintedImage(int list, int n) {
  prepainted::Picture pic;
  if (!prepainted::Find(list, n, pic)) return {};
  return QImage(pic.bits, pic.width, pic.height, pic.bytesPerLine, QImage::Format(pic.format));
}

// Pictures 1 to Count of `List`, each taken from the pictures painted when the program was built or
// else painted by Make on first use, and kept; an empty one for any other number.
template <int List, int Count, QImage (*Make)(int)>
const QImage& cachedPicture(int picNo) {
  static std::array<QImage, Count + 1> cache;
  static std::array<std::once_flag, Count + 1> once;
  static const QImage none;
  if (picNo < 1 || picNo > Count) return none;
  std::call_once(once[picNo], [picNo] {
    QImage ready = prepaintedImage(List, picNo);
    cache[picNo] = ready.isNull() ? Make(picNo) : std::move(ready);
  });
  return cache[picNo];
}

}  // namespace

QSize SpriteSize(int picNo) {
  static constexpr std::array<std::pair<int, int>, SpriteCount> sizes{{
      {57, 46}, {57, 46}, {31, 33}, {31, 33}, {46, 47}, {31, 33}, {31, 33}, {31, 33}, {31, 33},
      {31, 33}, {31, 33}, {31, 33}, {31, 33}, {93, 33}, {50, 33}, {32, 35}, {32, 35}, {93, 33},
      {30, 19},
  }};
  if (picNo < 1 || picNo > SpriteCount) return {};
  return QSize(sizes[picNo - 1].first, sizes[picNo - 1].second);
}

const QImage& SpritePicture(int picNo) { return cachedPicture<prepainted::Sprites, SpriteCount, makeSprite>(picNo); }
QImage PaintSprite(int picNo) { return picNo < 1 || picNo > SpriteCount ? QImage() : makeSprite(picNo); }

const QImage& SkinPicture(int picNo) {
  return cachedPicture<prepainted::SkinPictures, SkinPictureCount, makeSkinPicture>(picNo);
}
QImage PaintSkinPicture(int picNo) { return makeSkinPicture(picNo); }

namespace {

constexpr int kIconSides[] = {16, 32, 48, 64};

std::vector<QImage> paintProgramIconSizes() {
  std::vector<QImage> out;
  for (int side : kIconSides) {
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundButton(p, QRectF(0.5, 0.5, side - 1.0, side - 1.0), Glyph::Play, true, 0.75);
    p.end();
    out.push_back(std::move(img));
  }
  return out;
}

}  // namespace

const std::vector<QImage>& ProgramIconSizes() {
  // Made once; each window takes its icon from the same pictures.
  static const std::vector<QImage> sizes = [] {
    std::vector<QImage> out;
    for (int n = 1; n <= int(std::size(kIconSides)); ++n) out.push_back(prepaintedImage(prepainted::IconSizes, n));
    for (const QImage& img : out)
      if (img.isNull()) return paintProgramIconSizes();
    return out;
  }();
  return sizes;
}

namespace {

// True when every picture the main window's first show needs was painted when the program was
// built.
bool firstPicturesPrepainted() {
  prepainted::Picture pic;
  for (int n = 1; n <= int(std::size(kIconSides)); ++n)
    if (!prepainted::Find(prepainted::IconSizes, n, pic)) return false;
  for (int n = 1; n <= SpriteCount; ++n)
    if (!prepainted::Find(prepainted::Sprites, n, pic)) return false;
  for (int n : pic::FirstShow)
    if (!prepainted::Find(prepainted::SkinPictures, n, pic)) return false;
  return true;
}

// The painting ahead, while it runs: the pictures the main window's first show needs, the program
// icon's sizes first among them, then (once asked for) the others.
struct Ahead {
  std::future<void> first, rest;
  std::shared_future<void> icons;
};

Ahead& ahead() {
  static Ahead a;
  return a;
}

// Runs `work` as a task of Qt's own thread pool: large fills and conversions made on a thread of
// that pool are done on that thread, where elsewhere they are spread over the pool's threads (a
// dozen threads, for pictures of a few hundred thousand pixels each). An invalid future when the
// pool takes no task.
std::future<void> inPool(std::function<void()> work) {
  auto task = std::make_shared<std::packaged_task<void()>>(std::move(work));
  QThreadPool* pool = QThreadPool::globalInstance();
  if (!pool || !pool->tryStart([task] { (*task)(); })) return {};
  return task->get_future();
}

}  // namespace

QIcon ProgramIcon() {
  // While the pictures are painted ahead, the icon's sizes are that thread's first pictures: they
  // are waited for here, so that this thread never paints them too.
  if (ahead().icons.valid()) ahead().icons.wait();
  // Made once and shared by every window; never destroyed, so that its pixmaps are never let go
  // once the application has ended.
  static const QIcon* icon = [] {
    auto* made = new QIcon;
    for (const QImage& img : ProgramIconSizes()) made->addPixmap(QPixmap::fromImage(img));
    return made;
  }();
  return *icon;
}

std::vector<QImage> PaintProgramIconSizes() { return paintProgramIconSizes(); }

void PaintAhead() {
  Ahead& a = ahead();
  if (a.first.valid()) return;
  if (firstPicturesPrepainted()) {
    // Nothing to paint: the thread reads the system's font set-up and list of fonts instead (the
    // first text the window measures needs them), which would otherwise hold up the window's own
    // thread. The fonts themselves are opened by the threads that draw with them.
    a.first = inPool([] { QFontDatabase::families(); });
    return;
  }
  // Painting on a QImage, text included, is safe off the main thread.
  auto icons = std::make_shared<std::promise<void>>();
  std::shared_future<void> iconsPainted = icons->get_future().share();
  a.first = inPool([icons] {
    // In the order the main window asks for them: the windows' icon, the toolbar strip its
    // controls hold, the default skin, the sprite buttons, and the icon window's backdrop (the
    // icon window shows while the skin loads).
    try {
      ProgramIconSizes();
    } catch (...) {
      // painted again where asked for
    }
    icons->set_value();
    SkinPicture(pic::MiniToolbar);
    SkinPicture(pic::Def);
    for (int n = 1; n <= SpriteCount; ++n) SpritePicture(n);
    SkinPicture(pic::IconWindow);
  });
  // Without the pool, each picture is painted where first asked for.
  if (a.first.valid()) a.icons = iconsPainted;
}

void PaintTheRestAhead() {
  Ahead& a = ahead();
  if (!a.first.valid() || a.rest.valid()) return;
  // The pictures of full screen, mini mode and the second skin.
  a.rest = inPool([] {
    SkinPicture(pic::Graph);
    SkinPicture(pic::MiniBackground);
    SkinPicture(pic::Zorph);
  });
}

void PaintInPool(const std::function<void()>& paint) {
  QThreadPool* pool = QThreadPool::globalInstance();
  if (!pool || pool->contains(QThread::currentThread())) return paint();
  std::packaged_task<void()> task(paint);
  std::future<void> done = task.get_future();
  if (!pool->tryStart([&task] { task(); })) return paint();
  done.get();
}

void PaintOnto(QImage& face, const QImage& picture) {
  PaintInPool([&] {
    QPainter p(&face);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), face.size()), picture);
  });
}

void PaintSkinOnto(QImage& face, int picNo) {
  const QImage& picture = SkinPicture(picNo);
  if (picture.isNull()) return;
  // An opaque picture covers the face whatever it held, so the face painted at the build is the
  // same as the face painted now.
  prepainted::Picture carried;
  if (!picture.hasAlphaChannel() && prepainted::Find(prepainted::Faces, picNo, carried) &&
      QSize(carried.width, carried.height) == face.size() && carried.format == int(face.format()) &&
      carried.bytesPerLine == face.bytesPerLine()) {
    std::memcpy(face.bits(), carried.bits, size_t(face.sizeInBytes()));
    return;
  }
  PaintOnto(face, picture);
}

void FinishPaintingAhead() {
  Ahead& a = ahead();
  if (a.first.valid()) a.first.get();
  if (a.rest.valid()) a.rest.get();
}

}  // namespace vyro::art
