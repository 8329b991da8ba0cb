#pragma once
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

#include "support/wait_for.h"

namespace vyro::test {

// Delivers the events posted so far (and those they post), without waiting for new ones.
inline void deliverPosted() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Root-mean-square level of each channel of a 16-bit PCM WAV file (0..1).
struct Levels {
  double left = 0, right = 0;
  int frames = 0;
};
Levels wavLevels(const std::filesystem::path& file);

// Frame `index` of a media file as decoded by ffmpeg, scaled to `size` (empty image on failure).
QImage referenceFrame(const std::filesystem::path& media, int index, QSize size,
                      const std::filesystem::path& workDir);

// Mean absolute difference of two same-sized pictures, per colour channel, 0..255.
double meanDifference(const QImage& a, const QImage& b);

}  // namespace vyro::test
