// Paints the short clips the program folder holds and encodes them as MPEG-1 video with ffmpeg:
//   make_clips OUTPUT_FOLDER
// clock.m1v (the busy indicator), cdmovie3.m1v (the clip that releases the preview player) and
// Cloud.m1v (the remote control's clouds), cdmovie4.m1v (the About box's intro). Every frame is painted from code, the same on every run.
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Both the input rate told to ffmpeg and the unit of clip length: 2 * Fps is 50 frames, two
// seconds. The disc's turn is counted in frames instead, so a new rate changes its speed.
constexpr int Fps = 25;
const QColor Accent(0x3f, 0xd0, 0xe0);

// Pipes `frames` raw pictures into ffmpeg's standard input, one at a time, so only a single QImage
// is needed. `paint` gets frame numbers from 0 to frames - 1 and starts on a black picture each
// time.
bool encode(const QString& out, int w, int h, int frames, const std::function<void(QPainter&, int)>& paint) {
  QProcess ff;
  ff.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  ff.start("ffmpeg", {"-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s",
                      QString("%1x%2").arg(w).arg(h), "-r", QString::number(Fps), "-i", "-",
                      "-an", "-c:v", "mpeg1video", "-q:v", "5", "-g", "25", "-f", "mpeg1video", out});
  if (!ff.waitForStarted(10000)) {
    std::fprintf(stderr, "make_clips: cannot start ffmpeg\n");
    return false;
  }
  // On a little-endian machine this format lies in memory as blue, green, red, alpha, which is the
  // bgra ffmpeg is told to expect. At four bytes a pixel the rows have no padding: 160 x 112 gives
  // 71680 bytes.
  QImage frame(w, h, QImage::Format_ARGB32);
  for (int i = 0; i < frames; ++i) {
    frame.fill(Qt::black);
    {
      // The painter lives in a block of its own so that it has finished drawing before the
      // picture's bytes are read.
      QPainter p(&frame);
      p.setRenderHint(QPainter::Antialiasing);
      paint(p, i);
    }
    const char* bytes = reinterpret_cast<const char*>(frame.constBits());
    qint64 left = frame.sizeInBytes();
    while (left > 0) {
      const qint64 n = ff.write(bytes, left);
      if (n < 0) return false;
      bytes += n;
      left -= n;
      // No event loop runs here, so this wait is what moves the buffered bytes into the pipe and
      // keeps whole clips from piling up in memory.
      ff.waitForBytesWritten(10000);
    }
  }
  // The end of input tells ffmpeg that no more frames come; without it the wait below would run
  // into its time limit.
  ff.closeWriteChannel();
  if (!ff.waitForFinished(60000) || ff.exitCode() != 0) {
    std::fprintf(stderr, "make_clips: ffmpeg failed for %s\n", qPrintable(out));
    return false;
  }
  return true;
}

// A clock face whose hand sweeps once every two seconds, with a fading trail.
void clockFrame(QPainter& p, int i, int w, int h) {
  QRadialGradient bg(w / 2.0, h / 2.0, w / 1.2);
  bg.setColorAt(0, QColor(0x1d, 0x24, 0x30));
  bg.setColorAt(1, Qt::black);
  p.fillRect(0, 0, w, h, bg);
  const QPointF c(w / 2.0, h / 2.0);
  const double r = h * 0.4;
  p.setPen(QPen(QColor(0x5b, 0x64, 0x72), 3));
  p.drawEllipse(c, r, r);
  for (int t = 0; t < 12; ++t) {
    const double a = t * Pi / 6;
    const double inner = t % 3 == 0 ? r * 0.72 : r * 0.82;
    p.setPen(QPen(QColor(0xc8, 0xd1, 0xdc), t % 3 == 0 ? 3 : 1.5, Qt::SolidLine, Qt::RoundCap));
    // Sine for x and minus cosine for y put angle 0 at twelve o'clock and turn clockwise, since y
    // grows downwards.
    p.drawLine(c + QPointF(std::sin(a) * inner, -std::cos(a) * inner),
               c + QPointF(std::sin(a) * r * 0.9, -std::cos(a) * r * 0.9));
  }
  const double turn = double(i % (2 * Fps)) / (2 * Fps);
  // Goes from the oldest trace to the hand itself, so the brighter lines lie on top. Trace 12 is
  // 0.144 of a turn behind with alpha 27; k = 0 is opaque. In the first frames the angles are
  // negative, which sine and cosine take as they are.
  for (int k = 12; k >= 0; --k) {
    const double a = (turn - k * 0.012) * 2 * Pi;
    QColor col = Accent;
    col.setAlpha(255 - k * 19);
    p.setPen(QPen(col, k == 0 ? 3.5 : 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(std::sin(a) * r * 0.8, -std::cos(a) * r * 0.8));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(Accent);
  p.drawEllipse(c, 4, 4);
}

// A disc that spins and settles: the clip the preview player is handed to let go of a file.
void discFrame(QPainter& p, int i, int w, int h) {
  p.fillRect(0, 0, w, h, QColor(0x11, 0x14, 0x1a));
  const QPointF c(w / 2.0, h / 2.0);
  const double r = h * 0.42;
  QRadialGradient disc(c, r);
  disc.setColorAt(0, QColor(0x3a, 0x42, 0x50));
  disc.setColorAt(0.3, QColor(0x9a, 0xa4, 0xb2));
  disc.setColorAt(1, QColor(0x4d, 0x56, 0x64));
  p.setPen(Qt::NoPen);
  p.setBrush(disc);
  p.drawEllipse(c, r, r);
  // One turn takes 20 frames; only the sheen uses this angle. Frame 5 gives a quarter turn, 90 in
  // the degrees the conical gradient wants.
  const double a = i * 2 * Pi / 20;
  QConicalGradient sheen(c, a * 180 / Pi);
  sheen.setColorAt(0, QColor(255, 255, 255, 90));
  sheen.setColorAt(0.25, QColor(0x3f, 0xd0, 0xe0, 40));
  sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
  sheen.setColorAt(0.75, QColor(0x3f, 0xd0, 0xe0, 40));
  sheen.setColorAt(1, QColor(255, 255, 255, 90));
  p.setBrush(sheen);
  p.drawEllipse(c, r, r);
  // The hub is painted in the background colour after disc and sheen, so it looks like a hole
  // through both.
  p.setBrush(QColor(0x11, 0x14, 0x1a));
  p.drawEllipse(c, r * 0.16, r * 0.16);
  p.setPen(QPen(Accent, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r * 0.24, r * 0.24);
}

// Soft clouds drifting across an evening sky; the drift wraps, so the clip loops without a seam.
void cloudFrame(QPainter& p, int i, int frames, int w, int h) {
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, QColor(0x1a, 0x3a, 0x6a));
  sky.setColorAt(0.7, QColor(0x5a, 0x8a, 0xb8));
  sky.setColorAt(1, QColor(0xe8, 0xb0, 0x88));
  p.fillRect(0, 0, w, h, sky);
  // The seed starts afresh in every frame, so each cloud gets the same height, size and puffs
  // again and only its x depends on `i`. One more or one fewer rnd() call changes everything drawn
  // after it.
  unsigned seed = 20240611u;
  auto rnd = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 give a value from 0 up to, but not including, 1. The
    // unsigned overflow above is well defined and part of the generator.
    return (seed >> 8) / double(1u << 24);
  };
  p.setPen(Qt::NoPen);
  for (int cloud = 0; cloud < 9; ++cloud) {
    const double y = h * (0.12 + 0.55 * rnd());
    const double speed = 0.5 + rnd();  // widths per clip
    const double size = h * (0.12 + 0.14 * rnd());
    const double x0 = rnd() * (w + 2 * size * 3);
    // x runs from -3 to w + 3 sizes and then wraps. A puff reaches at most 1.5 + 1.1 = 2.6 sizes
    // from x, so the cloud is wholly outside the picture when it jumps.
    const double x = std::fmod(x0 + speed * (w + size * 6) * i / frames, w + size * 6) - size * 3;
    for (int puff = 0; puff < 6; ++puff) {
      const QPointF pc(x + (rnd() - 0.5) * size * 3, y + (rnd() - 0.5) * size * 0.7);
      const double pr = size * (0.5 + 0.6 * rnd());
      QRadialGradient g(pc, pr);
      g.setColorAt(0, QColor(255, 255, 255, 150));
      g.setColorAt(0.6, QColor(240, 244, 250, 70));
      g.setColorAt(1, QColor(240, 244, 250, 0));
      p.setBrush(g);
      p.drawEllipse(pc, pr, pr);
    }
  }
}

// The About box's intro: rings of light open out from the centre while a bright band sweeps
// across, over a deep blue ground.
void introFrame(QPainter& p, int i, int frames, int w, int h) {
  QLinearGradient bg(0, 0, w, h);
  bg.setColorAt(0, QColor(0x08, 0x10, 0x40));
  bg.setColorAt(1, QColor(0x18, 0x30, 0x8c));
  p.fillRect(0, 0, w, h, bg);
  const double t = double(i) / frames;
  const QPointF c(w / 2.0, h / 2.0);
  p.setBrush(Qt::NoBrush);
  for (int k = 0; k < 5; ++k) {
    // The rings are a fifth of a cycle apart and open twice per clip. Two being whole, the frame
    // after the last would match the first. At phase 0.5 a ring has alpha 110 and a pen 3.5 wide.
    const double phase = std::fmod(t * 2 + k / 5.0, 1.0);
    QColor col = Accent;
    col.setAlpha(int(220 * (1 - phase)));
    p.setPen(QPen(col, 2 + 3 * (1 - phase)));
    p.drawEllipse(c, phase * w * 0.6, phase * h * 0.6);
  }
  // For w = 160 the band's centre goes from -48 to nearly 208. With 30 pixels to each side it is
  // out of sight at both ends of the clip.
  const double x = -w * 0.3 + t * w * 1.6;
  QLinearGradient band(x - 30, 0, x + 30, 0);
  band.setColorAt(0, QColor(255, 255, 255, 0));
  band.setColorAt(0.5, QColor(255, 255, 255, 120));
  band.setColorAt(1, QColor(255, 255, 255, 0));
  // Past its end stops the gradient stays transparent, so filling the whole picture touches only
  // the band.
  p.fillRect(0, 0, w, h, band);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_clips OUTPUT_FOLDER\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  // The size is given twice, to the encoder and to the painter, and the two must agree. After a
  // failure `ok` keeps the later clips from being started.
  bool ok = encode(dir + "/clock.m1v", 160, 112, 2 * Fps, [](QPainter& p, int i) { clockFrame(p, i, 160, 112); });
  ok = ok && encode(dir + "/cdmovie3.m1v", 160, 112, Fps, [](QPainter& p, int i) { discFrame(p, i, 160, 112); });
  // Shared by encode() and cloudFrame(), so that i / frames covers the clip exactly once.
  const int cloudFrames = 8 * Fps;
  ok = ok && encode(dir + "/Cloud.m1v", 320, 240, cloudFrames,
                    [&](QPainter& p, int i) { cloudFrame(p, i, cloudFrames, 320, 240); });
  const int introFrames = 6 * Fps;
  ok = ok && encode(dir + "/cdmovie4.m1v", 160, 80, introFrames,
                    [&](QPainter& p, int i) { introFrame(p, i, introFrames, 160, 80); });
  return ok ? 0 : 1;
}
