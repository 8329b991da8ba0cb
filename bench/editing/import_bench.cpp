// Times the import of many clips through the main window's AddMoviesm (each file loaded and
// measured by libmpv, offscreen) against ffprobe run once per file, in one run; reports the time
// per file, the longest stretch in which the window's events did not flow, and the peak memory.
// Usage: import_bench CLIP [FILES]
#include "base/folders.h"
#include "common/clip_bench.h"
#include "common/process_runs.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "store/main_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (vyro::bench::ClipHelpAsked(argc, argv, "FILES")) return 0;
  vyro::bench::BenchApplication app(argc, argv);
  const std::optional<vyro::bench::ClipArgs> args = vyro::bench::ReadClipArgs(argc, argv, "FILES", 10, 1000);
  if (!args) return 2;
  const QString clip = QFileInfo(args->clip).absoluteFilePath();
  const int files = args->count;
  const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
  if (ffprobe.isEmpty()) {
    std::fprintf(stderr, "ffprobe is not on PATH\n");
    return 2;
  }
  QTemporaryDir folder;
  vyro::SetProgramFolder((folder.path() + "/prog").toStdString());
  QDir().mkpath(folder.path() + "/prog");
  vyro::dialogs::install(std::make_unique<vyro::dialogs::SimulatedBackend>());

  // The clips: copies of CLIP under names of their own, read once so both sides find them cached.
  const QString media = folder.path() + "/media";
  QDir().mkpath(media);
  std::vector<std::string> paths;
  std::string list = media.toStdString();
  for (int i = 0; i < files; ++i) {
    const QString name = QString("clip%1.mpg").arg(i, 4, 10, QChar('0'));
    QFile::copy(clip, media + "/" + name);
    paths.push_back((media + "/" + name).toStdString());
    list += '\0';
    list += name.toStdString();
  }
  for (const std::string& p : paths) {
    QFile f(QString::fromStdString(p));
    if (f.open(QIODevice::ReadOnly)) f.readAll();
  }

  // The peer: ffprobe once per file, for the same facts (length, frames, picture size).
  const auto p0 = std::chrono::steady_clock::now();
  int probed = 0;
  for (const std::string& p : paths) {
    const vyro::bench::Run r = vyro::bench::RunProgram(
        {ffprobe.toStdString(), "-v", "error", "-count_packets", "-show_entries",
         "format=duration:stream=width,height,nb_read_packets", "-of", "csv=p=0", p});
    probed += r.ok;
  }
  const double peerMs = vyro::bench::MsSince(p0);

  // Ours: the window, started empty, adds every clip in one call.
  vyro::gCollFile = "Untitled.INI";
  vyro::FrmFileOpen& f = vyro::MainForm();
  vyro::SetMainWindow(&f);
  f.show();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  const long peakBefore = PeakKb();
  // A 10 ms timer: the longest stretch between its ticks is how long the window's events waited.
  QElapsedTimer sinceTick;
  double longestGap = 0;
  int ticks = 0;
  QTimer tick;
  tick.setInterval(10);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (ticks++ > 0) longestGap = std::max(longestGap, double(sinceTick.nsecsElapsed()) / 1e6);
    sinceTick.start();
  });
  tick.start();
  const auto t0 = std::chrono::steady_clock::now();
  f.AddMoviesm(list);
  const double oursMs = vyro::bench::MsSince(t0);
  tick.stop();
  const long peakAfter = PeakKb();
  int measured = 0;
  for (const vyro::Movie& m : vyro::gMovies) measured += m.DurationTime().toDouble() > 0;

  std::printf("import_bench: %d copies of %s\n", files, QFileInfo(clip).fileName().toUtf8().constData());
  std::printf("  AddMoviesm (libmpv)   %9.1f ms  %6.2f ms/file  %d entries, %d measured\n", oursMs, oursMs / files,
              vyro::gMovies.Count(), measured);
  std::printf("  ffprobe per file      %9.1f ms  %6.2f ms/file  %d ran\n", peerMs, peerMs / files, probed);
  std::printf("  ratio                 %9.2f  (goal at most 1.0: %s)\n", oursMs / peerMs,
              oursMs <= peerMs ? "met" : "not met");
  std::printf("  events: %d ticks of a 10 ms timer, longest gap %.1f ms\n", ticks, longestGap);
  std::printf("  peak memory           %ld KB before, %ld KB after (+%ld KB, %.1f KB/file)\n", peakBefore, peakAfter,
              peakAfter - peakBefore, double(peakAfter - peakBefore) / files);
  std::printf("  load average          %s\n", vyro::bench::LoadAverage().c_str());
  vyro::SetMainWindow(nullptr);
  vyro::UnloadMainForm();
  return measured == files ? 0 : 1;
}
