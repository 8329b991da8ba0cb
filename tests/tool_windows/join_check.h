#pragma once
// What the joiner's tests look at: a clip's length as ffprobe measures it, the colour of the frame
// ffmpeg decodes at a time, and the files a folder holds.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vyro::test {

// The clip's length as ffprobe reports it (its "duration"), or -1.
inline double ProbeDuration(const std::filesystem::path& file) {
  QProcess p;
  p.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1",
                      QString::fromStdString(file.string())});
  if (!p.waitForFinished(30000)) return -1;
  bool ok = false;
  const double d = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toDouble(&ok);
  return ok ? d : -1;
}

// The colour of the frame that ffmpeg decodes at `seconds` from the clip's start: 'r' (mostly
// red), 'b' (mostly blue), '?' (neither, or no frame).
inline char FrameColour(const std::filesystem::path& file, double seconds) {
  QProcess p;
  p.start("ffmpeg", {"-v", "error", "-nostdin", "-ss", QString::number(seconds, 'f', 3), "-i",
                     QString::fromStdString(file.string()), "-frames:v", "1", "-vf", "scale=4:4", "-f", "rawvideo",
                     "-pix_fmt", "rgb24", "-"});
  if (!p.waitForFinished(30000)) return '?';
  const QByteArray px = p.readAllStandardOutput();
  if (px.size() < 48) return '?';
  long r = 0, g = 0, b = 0;
  for (int i = 0; i + 2 < 48; i += 3) {
    r += uint8_t(px[i]);
    g += uint8_t(px[i + 1]);
    b += uint8_t(px[i + 2]);
  }
  r /= 16, g /= 16, b /= 16;
  if (r > 150 && b < 100 && g < 100) return 'r';
  if (b > 150 && r < 100 && g < 100) return 'b';
  return '?';
}

// The regular files of a folder, hidden ones too, in name order.
inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.is_regular_file()) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace vyro::test
