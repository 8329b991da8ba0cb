// Times the preview of a local clip through the main window's dispatcher (PreviewMovie: stopping
// the rest, the timers, the layout, the section, the start) to its first picture, against the
// player layer's own setClipSource and StartPlayback of the same clip in a bare player, in one
// run. Both players run on libmpv with the same options and the software renderer.
// Usage: preview_bench CLIP [ROUNDS]
#include "base/folders.h"
#include "common/process_runs.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/engine.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "shell/frm_file_open.h"
#include "store/collection.h"
#include "store/main_window.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Counts the pictures the player's engine has ready to draw.
struct Pictures {
  int count = 0;
  explicit Pictures(vyro::media::MediaPlayer& p) {
    QObject::connect(p.engine(), &vyro::media::Engine::frameReady, [this] { ++count; });
  }
  // Runs events until a picture comes after `before` (at most 10 s).
  bool waitAfter(int before) {
    QDeadlineTimer deadline(10000);
    while (count <= before) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CLIP [ROUNDS]\n", argv[0]);
    return 2;
  }
  const QString clip = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const int n = argc > 2 ? std::max(3, atoi(argv[2])) : 15;
  vyro::media::mpvSettings().audioOutput = QStringLiteral("null");
  QTemporaryDir folder;
  vyro::SetProgramFolder(folder.path().toStdString());
  vyro::dialogs::install(std::make_unique<vyro::dialogs::SimulatedBackend>());

  // The window with a collection of the clip and one more entry.
  vyro::FrmFileOpen& f = vyro::MainForm();
  vyro::SetMainWindow(&f);
  f.show();
  for (int i = 0; i < 2; ++i) {
    vyro::Movie m;
    m.Path(QFileInfo(clip).absolutePath().toStdString() + "/");
    m.MovieName(QFileInfo(clip).fileName().toStdString());
    f.filList->addItem(QString::fromStdString(m.MovieName()));
    vyro::gMovies.Add(std::move(m));
  }
  vyro::media::MediaPlayer bare;
  bare.resize(320, 240);
  bare.show();
  Pictures ourPictures(*f.Med_Preview), barePictures(bare);

  // Where the preview's time goes: each step's share, from the start of one step to the next.
  std::map<std::string, std::vector<double>> stepMs;
  QElapsedTimer stepClock;
  std::string lastStep;
  f.PreviewStepHook = [&](const std::string& name) {
    if (!lastStep.empty()) stepMs[lastStep].push_back(stepClock.nsecsElapsed() / 1e6);
    lastStep = name;
    stepClock.start();
  };

  double loadBefore[3] = {};
  getloadavg(loadBefore, 3);
  std::vector<double> ours, layer;
  QElapsedTimer t;
  for (int i = 0; i < n; ++i) {
    for (int side = 0; side < 2; ++side) {
      // Alternate which side goes first, so neither profits from a warm cache alone.
      const bool preview = (side + i) % 2 == 0;
      if (preview) {
        const int before = ourPictures.count;
        t.start();
        f.PreviewMovie(int16_t(1 + i % 2), false);
        if (!lastStep.empty()) stepMs[lastStep].push_back(stepClock.nsecsElapsed() / 1e6);
        lastStep.clear();
        const double returned = t.nsecsElapsed() / 1e6;
        if (!ourPictures.waitAfter(before)) {
          std::fprintf(stderr, "the preview showed no picture\n");
          return 1;
        }
        stepMs["(after the return, to the picture)"].push_back(t.nsecsElapsed() / 1e6 - returned);
        ours.push_back(t.nsecsElapsed() / 1e6);
      } else {
        const int before = barePictures.count;
        t.start();
        bare.setClipSource(clip);
        bare.StartPlayback();
        if (!barePictures.waitAfter(before)) {
          std::fprintf(stderr, "the bare player showed no picture\n");
          return 1;
        }
        layer.push_back(t.nsecsElapsed() / 1e6);
      }
      QCoreApplication::processEvents();
    }
  }
  double load[3] = {};
  getloadavg(load, 3);
  const double a = vyro::bench::Median(layer), b = vyro::bench::Median(ours);
  std::printf("clip %s, %d rounds (medians), load average %.2f %.2f %.2f (before) %.2f %.2f %.2f (after)\n",
              clip.toLocal8Bit().constData(), n, loadBefore[0], loadBefore[1], loadBefore[2], load[0], load[1],
              load[2]);
  std::printf("to the first picture: player layer %8.2f ms   PreviewMovie %8.2f ms   %.2fx   at most 1.25x: %s\n", a,
              b, a > 0 ? b / a : 0, a > 0 && b / a <= 1.25 ? "met" : "not met");
  std::printf("steps of PreviewMovie taking 1 ms or more (medians):\n");
  for (const auto& [name, v] : stepMs)
    if (vyro::bench::Median(v) >= 1) std::printf("  %-36s %8.2f ms\n", name.c_str(), vyro::bench::Median(v));
  f.PreviewStepHook = {};
  vyro::UnloadMainForm();
  return 0;
}
