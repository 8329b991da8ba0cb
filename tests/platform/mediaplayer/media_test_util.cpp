/*
 * Measures sound and pictures so that tests can compare them with numbers. The WAV reader walks
 * the file's chunks itself, while reference pictures come from running the ffmpeg program, which
 * must be on the PATH, and pass through a file in the caller's work directory. Failures are
 * reported by value, as zero levels, a null image or the largest difference, so callers must check
 * for them.
 */
#include "media_test_util.h"

#include <QFile>
#include <QProcess>

#include <cmath>
#include <cstring>

namespace vyro::test {

Levels wavLevels(const std::filesystem::path& file) {
  Levels out;
  QFile f(QString::fromStdString(file.string()));
  if (!f.open(QIODevice::ReadOnly)) return out;
  QByteArray data = f.readAll();
  // Walk the RIFF chunks to "fmt " and "data".
  if (data.size() < 12 || !data.startsWith("RIFF")) return out;
  int channels = 0, bits = 0;
  qsizetype pos = 12;
  while (pos + 8 <= data.size()) {
    QByteArray id = data.mid(pos, 4);
    quint32 len = 0;
    std::memcpy(&len, data.constData() + pos + 4, 4);
    qsizetype body = pos + 8;
    if (id == "fmt ") {
      quint16 ch = 0, bps = 0;
      std::memcpy(&ch, data.constData() + body + 2, 2);
      std::memcpy(&bps, data.constData() + body + 14, 2);
      channels = ch;
      bits = bps;
    } else if (id == "data") {
      // The writer may leave the length open (streamed): take what is there.
      qsizetype end = (len == 0 || len == 0xFFFFFFFFu || body + len > data.size()) ? data.size()
                                                                                  : body + len;
      // The format chunk has to come before the data: until it is read, both numbers are 0 and the
      // result stays empty.
      if (bits != 16 || channels < 1) return out;
      double sum[2] = {0, 0};
      int n = 0;
      // Steps by whole frames and drops an incomplete last one: 10 bytes of stereo give 2 frames.
      // Channels past the second are skipped, not measured.
      for (qsizetype p = body; p + 2 * channels <= end; p += 2 * channels, ++n) {
        for (int c = 0; c < std::min(channels, 2); ++c) {
          qint16 v = 0;
          std::memcpy(&v, data.constData() + p + 2 * c, 2);
          sum[c] += double(v) * v;
        }
      }
      if (n == 0) return out;
      out.frames = n;
      // Dividing by 32768 makes full scale 1, so a constant 16384 gives 0.5. Mono reports its one
      // level on both sides.
      out.left = std::sqrt(sum[0] / n) / 32768.0;
      out.right = channels > 1 ? std::sqrt(sum[1] / n) / 32768.0 : out.left;
      return out;
    }
    // Chunks are padded to an even length: a body at 20 with length 5 puts the next header at 26.
    pos = body + len + (len & 1);
  }
  return out;
}

QImage referenceFrame(const std::filesystem::path& media, int index, QSize size,
                      const std::filesystem::path& workDir) {
  const QString out = QString::fromStdString((workDir / "reference.png").string());
  QProcess ff;
  // The comma inside eq() is escaped because a bare one would end the select filter. Frames count
  // from 0.
  ff.start(QStringLiteral("ffmpeg"),
           {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-i"),
            QString::fromStdString(media.string()), QStringLiteral("-vf"),
            QStringLiteral("select=eq(n\\,%1),scale=%2:%3").arg(index).arg(size.width()).arg(size.height()),
            QStringLiteral("-frames:v"), QStringLiteral("1"), out});
  // Also false when ffmpeg cannot be started.
  if (!ff.waitForFinished(60000) || ff.exitCode() != 0) return {};
  return QImage(out).convertToFormat(QImage::Format_RGB32);
}

double meanDifference(const QImage& a0, const QImage& b0) {
  // The largest possible difference, so pictures that cannot be compared never pass as alike.
  if (a0.size() != b0.size() || a0.isNull()) return 255;
  QImage a = a0.convertToFormat(QImage::Format_RGB32), b = b0.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
             std::abs(qBlue(pa[x]) - qBlue(pb[x]));
  }
  // One pixel differing by 30 in red alone gives 10.
  return sum / (3.0 * a.width() * a.height());
}

}  // namespace vyro::test
