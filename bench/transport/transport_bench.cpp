// Times the frame steps of the main window's transport against direct libmpv exact seeks to the
// same frames, in one run (the method of mediaplayer_bench: the same engine options, the software
// renderer, each frame drawn as soon as libmpv says it is ready), and a reverse-play tick (Timer7,
// one frame back) against a forward Adv1.
// Usage: transport_bench CLIP [ROUNDS]   (CLIP: 25 frames a second, at least 2 s)
#include "base/folders.h"
#include "common/process_runs.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/process/process.h"
#include "shell/frm_file_open.h"
#include "shell/program_state.h"
#include "shell/shell_state.h"
#include "store/collection.h"
#include "store/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>

#include "common/raw_mpv.h"
#include <QTemporaryDir>

#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <sys/stat.h>

namespace {

struct Raw : vyro::bench::RawMpv {
  bool open(const char* file) { return load(file) && pause(); }
  bool seekFrame(int frame) { return seek(frame / 25.0 - 0.0005); }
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
  const QFileInfo clip(QString::fromLocal8Bit(argv[1]));
  const int n = argc > 2 ? std::max(3, atoi(argv[2])) : 15;
  vyro::media::mpvSettings().audioOutput = QStringLiteral("null");

  // The main window on a fresh program folder, its dialogs and processes simulated.
  QTemporaryDir dir;
  const std::string prog = dir.path().toStdString() + "/prog", run = dir.path().toStdString() + "/run";
  std::filesystem::create_directories(prog);
  std::filesystem::create_directories(run);
  ::chmod(run.c_str(), 0700);
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run));
  vyro::dialogs::ScopedSimulation dlg;
  vyro::process::ScopedSimulation proc;
  vyro::ResetProgramState();
  vyro::SetProgramFolder(prog);
  vyro::SeedProgramFolder();
  vyro::Movie m;
  m.Path(clip.absolutePath().toStdString() + "/");
  m.MovieName(clip.fileName().toStdString());
  vyro::gMovies.Add(std::move(m));
  vyro::gEarlyStartup = false;
  vyro::FrmFileOpen& f = vyro::MainForm();
  vyro::SetMainWindow(&f);
  f.filList->addItem(clip.fileName());
  f.filList->setCurrentRow(0);
  f.PreviewMovie(1, true);
  vyro::media::MediaPlayer* p = f.Med_Preview;
  p->PausePlayback();
  if (!p->DurationKnown()) {
    std::fprintf(stderr, "the main window's player could not open %s\n", argv[1]);
    return 1;
  }

  double loadBefore[3] = {};
  getloadavg(loadBefore, 3);
  Raw raw;
  const QByteArray file = clip.absoluteFilePath().toLocal8Bit();
  if (!raw.open(file.constData())) {
    std::fprintf(stderr, "bare libmpv could not open %s\n", file.constData());
    return 1;
  }
  QElapsedTimer t;
  auto stand = [&](int frame) {
    p->setPositionUnit(1);
    p->setPlayPosition(frame);
    p->waitUntilSettled(10000);
    raw.seekFrame(frame);
  };
  // One transport call, timed until the engine has carried out its seek.
  auto ours = [&](void (vyro::FrmFileOpen::*member)()) {
    t.start();
    (f.*member)();
    if (!p->waitUntilSettled(10000)) std::exit(1);
    return t.nsecsElapsed() / 1e6;
  };
  auto bare = [&](int frame) {
    t.start();
    if (!raw.seekFrame(frame)) std::exit(1);
    return t.nsecsElapsed() / 1e6;
  };
  // The player layer's own step, without the transport (what Adv1 adds is the rest).
  auto layer = [&](int frames) {
    t.start();
    p->setPositionUnit(1);
    p->setPlayPosition(p->PlayPosition() + frames);
    if (!p->waitUntilSettled(10000)) std::exit(1);
    return t.nsecsElapsed() / 1e6;
  };
  std::vector<double> rawAdv1, ourAdv1, rawAdv5, ourAdv5, back, fwd, layer1, layer5, noSprite5;
  const int starts[] = {10, 22, 31, 17};
  for (int i = 0; i < n; ++i) {
    const int s = starts[i % 4];
    // Alternate which side goes first, so neither profits from a warm cache alone.
    for (int side = 0; side < 2; ++side) {
      const bool oursFirst = (side + i) % 2 == 0;
      stand(s);
      if (oursFirst) {
        ourAdv1.push_back(ours(&vyro::FrmFileOpen::Adv1));
        ourAdv5.push_back(ours(&vyro::FrmFileOpen::Adv5));
        stand(s);
        layer1.push_back(layer(1));
        layer5.push_back(layer(5));
        // The same Adv5 with no sprite drawn (mini mode draws none), so no window repaint is
        // pending when its event pass runs.
        stand(s);
        vyro::gMiniMode = true;
        noSprite5.push_back(ours(&vyro::FrmFileOpen::Adv5));
        vyro::gMiniMode = false;
      } else {
        rawAdv1.push_back(bare(s + 1));
        rawAdv5.push_back(bare(s + 6));
      }
      QCoreApplication::processEvents();
    }
    stand(s);
    for (int k = 0; k < 2; ++k) {
      if ((i + k) % 2 == 0) {
        back.push_back(ours(&vyro::FrmFileOpen::Timer7_Timer));
      } else {
        fwd.push_back(ours(&vyro::FrmFileOpen::Adv1));
      }
    }
  }
  double load[3] = {};
  getloadavg(load, 3);
  std::printf("clip %s, %d rounds (medians), load average %.2f %.2f %.2f (before) %.2f %.2f %.2f (after)\n",
              file.constData(), n, loadBefore[0], loadBefore[1], loadBefore[2], load[0], load[1], load[2]);
  auto row = [](const char* what, const char* peer, double a, double b, double goal) {
    const double ratio = a > 0 ? b / a : 0;
    std::printf("%-22s %-18s %8.2f ms   ours %8.2f ms   %5.2fx   at most %.1fx: %s\n", what, peer, a, b, ratio, goal,
                ratio <= goal ? "met" : "not met");
  };
  row("Adv1", "raw exact seek", vyro::bench::Median(rawAdv1), vyro::bench::Median(ourAdv1), 1.1);
  row("Adv5", "raw exact seek", vyro::bench::Median(rawAdv5), vyro::bench::Median(ourAdv5), 1.1);
  row("Timer7 back step", "forward Adv1", vyro::bench::Median(fwd), vyro::bench::Median(back), 2.0);
  std::printf("for reference, Adv5 with no sprite drawn: %.2f ms (%.2fx raw)\n", vyro::bench::Median(noSprite5),
              vyro::bench::Median(noSprite5) / vyro::bench::Median(rawAdv5));
  std::printf("for reference, the player layer's own step: +1 frame %.2f ms (%.2fx raw), +5 frames %.2f ms (%.2fx raw)\n",
              vyro::bench::Median(layer1), vyro::bench::Median(layer1) / vyro::bench::Median(rawAdv1), vyro::bench::Median(layer5), vyro::bench::Median(layer5) / vyro::bench::Median(rawAdv5));
  std::printf("what the transport adds to the layer's step: Adv1 %.2fx, Adv5 %.2fx\n", vyro::bench::Median(ourAdv1) / vyro::bench::Median(layer1),
              vyro::bench::Median(ourAdv5) / vyro::bench::Median(layer5));
  const double worstBack = back.empty() ? 0 : *std::max_element(back.begin(), back.end());
  std::printf("Timer7 back step: median %.2f ms, slowest %.2f ms; within the 100 ms tick: %s\n", vyro::bench::Median(back),
              worstBack, worstBack < 100 ? "met" : "not met");
  vyro::SetMainWindow(nullptr);
  vyro::UnloadMainForm();
  return 0;
}
