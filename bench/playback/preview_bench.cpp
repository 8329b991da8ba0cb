// Times the preview of a local clip through the main window's dispatcher (PreviewMovie: stopping
// the rest, the timers, the layout, the section, the start) to its first picture, against the
// player layer's own setClipSource and StartPlayback of the same clip in a bare player, in one
// run. Both players run on libmpv with the same options and the software renderer.
// Usage: preview_bench CLIP [ROUNDS]
#include "common/clip_bench.h"
#include "common/main_window_bench.h"
#include "common/process_runs.h"
#include "platform/mediaplayer/engine.h"
#include "platform/mediaplayer/mediaplayer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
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
  if (vyro::bench::ClipHelpAsked(argc, argv, "ROUNDS")) return 0;
  vyro::bench::BenchApplication app(argc, argv);
  const std::optional<vyro::bench::ClipArgs> args = vyro::bench::ReadClipArgs(argc, argv, "ROUNDS", 3, 15);
  if (!args) return 2;
  const QString clip = QFileInfo(args->clip).absoluteFilePath();
  const int n = args->count;
  QTemporaryDir folder;

  // The window with a collection of the clip and one more entry.
  vyro::FrmFileOpen& f = vyro::bench::ShownMainWindow(folder, clip, 2);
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

  vyro::bench::LoadAverages load;
  std::vector<double> ours, layer;
  QElapsedTimer t;
  for (int i = 0; i < n; ++i) {
    const bool shown = vyro::bench::BothSides(i, [&](bool preview) {
      if (preview) {
        const int before = ourPictures.count;
        t.start();
        f.PreviewMovie(int16_t(1 + i % 2), false);
        if (!lastStep.empty()) stepMs[lastStep].push_back(stepClock.nsecsElapsed() / 1e6);
        lastStep.clear();
        const double returned = t.nsecsElapsed() / 1e6;
        if (!ourPictures.waitAfter(before)) {
          std::fprintf(stderr, "the preview showed no picture\n");
          return false;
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
          return false;
        }
        layer.push_back(t.nsecsElapsed() / 1e6);
      }
      return true;
    });
    if (!shown) return 1;
  }
  load.Stop();
  const double a = vyro::bench::Median(layer), b = vyro::bench::Median(ours);
  vyro::bench::PrintRunLine(clip.toLocal8Bit().constData(), n, "rounds", load);
  std::printf("to the first picture: player layer %8.2f ms   PreviewMovie %8.2f ms   %.2fx   at most 1.25x: %s\n", a,
              b, a > 0 ? b / a : 0, a > 0 && b / a <= 1.25 ? "met" : "not met");
  std::printf("steps of PreviewMovie taking 1 ms or more (medians):\n");
  for (const auto& [name, v] : stepMs)
    if (vyro::bench::Median(v) >= 1) std::printf("  %-36s %8.2f ms\n", name.c_str(), vyro::bench::Median(v));
  f.PreviewStepHook = {};
  vyro::UnloadMainForm();
  return 0;
}
