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

// A number of the clip's format section as ffprobe reports it ("duration", "nb_streams"), or -1.
inline double ProbeFormat(const std::filesystem::path& file, const QString& entry) {
  QProcess p;
  p.start("ffprobe", {"-v", "error", "-show_entries", "format=" + entry, "-of", "default=nw=1:nk=1",
                      QString::fromStdString(file.string())});
  if (!p.waitForFinished(30000)) return -1;
  bool ok = false;
  const double d = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toDouble(&ok);
  return ok ? d : -1;
}

// The clip's length as ffprobe reports it (its "duration"), or -1.
inline double ProbeDuration(const std::filesystem::path& file) { return ProbeFormat(file, "duration"); }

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

// Makes a clip with ffmpeg from `args` (its inputs, options and output); true when it did.
inline bool MakeClip(const QStringList& args) {
  QProcess p;
  p.start("ffmpeg", QStringList{"-v", "error", "-nostdin", "-y"} + args);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A transport stream of `programs` programs, each of a picture and a tone of half a second: the
// one numbered `larger` (from 0) 160x120 with 48 kHz sound, the others 64x48 with 44.1 kHz. Made
// in `out`'s folder from two small MPEG-1 clips whose streams each program carries unchanged.
inline bool MakeManyProgramStream(const std::filesystem::path& out, int programs, int larger) {
  const std::filesystem::path folder = out.parent_path();
  const QString small = QString::fromStdString((folder / "small-part.mpg").string()),
                large = QString::fromStdString((folder / "large-part.mpg").string());
  auto part = [](const QString& size, const QString& rate, const QString& file) {
    return MakeClip({"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=25:duration=0.5", "-f", "lavfi", "-i",
                     "sine=frequency=440:sample_rate=" + rate + ":duration=0.5", "-c:v", "mpeg1video", "-c:a", "mp2",
                     "-f", "mpeg", file});
  };
  if (!part("64x48", "44100", small) || !part("160x120", "48000", large)) return false;
  QStringList args = {"-i", small, "-i", large};
  for (int p = 0; p < programs; ++p) {
    const QString input = p == larger ? "1" : "0";
    args << "-map" << input + ":v" << "-map" << input + ":a";
  }
  args << "-c" << "copy";
  for (int p = 0; p < programs; ++p)
    args << "-program" << QString("title=P%1:st=%2:st=%3").arg(p).arg(2 * p).arg(2 * p + 1);
  args << "-f" << "mpegts" << QString::fromStdString(out.string());
  const bool made = MakeClip(args);
  std::filesystem::remove(folder / "small-part.mpg");
  std::filesystem::remove(folder / "large-part.mpg");
  return made;
}

// A clip of MPEG-1 video with AAC sound in a transport stream: a sound an MPEG program stream
// cannot carry.
inline bool MakeAacStream(const std::filesystem::path& out) {
  return MakeClip({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:duration=0.5", "-f", "lavfi", "-i",
                   "sine=frequency=440:sample_rate=44100:duration=0.5", "-c:v", "mpeg1video", "-c:a", "aac", "-f",
                   "mpegts", QString::fromStdString(out.string())});
}

// How many streams a clip holds, as ffprobe counts them, or -1.
inline int ProbeStreamCount(const std::filesystem::path& file) { return int(ProbeFormat(file, "nb_streams")); }

// A program stream's streams as ffprobe lists them, one line each: "video|WIDTH" or
// "audio|SAMPLE_RATE".
inline std::vector<std::string> ProbeStreams(const std::filesystem::path& file) {
  QProcess p;
  p.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type,width,sample_rate", "-of",
                      "compact=p=0:nk=1", QString::fromStdString(file.string())});
  if (!p.waitForFinished(30000)) return {};
  std::vector<std::string> out;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    out.push_back(line.trimmed().toStdString());
  return out;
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
