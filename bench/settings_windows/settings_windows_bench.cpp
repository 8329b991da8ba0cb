// Times the media settings window's held Advance 5 (one step tick of Timer2, ten frames) on libmpv
// against bare libmpv exact seeks to the same frames, in one run, and checks that every step lands
// on its frame. The method of transport_bench: the same engine options, alternating sides.
// Usage: settings_windows_bench CLIP [ROUNDS]   (CLIP: 25 frames a second, at least 2 s)
#include "base/folders.h"
#include "common/process_runs.h"
#include "common/raw_mpv.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/process/process.h"
#include "settings_windows/custsize.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/frm_file_open.h"
#include "shell/program_state.h"
#include "shell/shell_state.h"
#include "store/collection.h"
#include "store/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>

#include <mpv/client.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <sys/stat.h>

namespace {

struct Raw : vyro::bench::RawMpv {
  bool open(const char* file) { return load(file) && pause(); }
  bool seekFrame(int frame) { return seek(frame / 25.0 - 0.0005); }
};

long EngineFrame(vyro::media::MediaPlayer* p) {
  double v = -1;
  mpv_get_property(static_cast<vyro::media::MpvEngine*>(p->engine())->handle(), "time-pos", MPV_FORMAT_DOUBLE, &v);
  return std::lround(v * 25);
}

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
  m.DurationTime(vyro::Variant("2"));
  m.LoopEnd(vyro::Variant::Double(2));
  vyro::gMovies.Add(std::move(m));
  vyro::gEarlyStartup = false;
  vyro::FrmFileOpen& f = vyro::MainForm();
  vyro::SetMainWindow(&f);
  f.filList->addItem(clip.fileName());
  f.filList->setCurrentRow(0);
  vyro::gCurMovieIdx = 1;

  // The settings window as the command loads and activates it, paused.
  auto* c = new vyro::settings_windows::Custsize(f);
  c->Form_Load();
  c->Form_Activate();
  c->Image8_Click();
  vyro::media::MediaPlayer* p = c->Med1;
  if (!p->DurationKnown()) {
    std::fprintf(stderr, "the settings window's player could not open %s\n", argv[1]);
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
  int offFrame = 0;
  auto ours = [&](int expected) {
    t.start();
    c->Timer2_Timer();
    if (!p->waitUntilSettled(10000)) std::exit(1);
    const double ms = t.nsecsElapsed() / 1e6;
    if (EngineFrame(p) != expected) ++offFrame;
    return ms;
  };
  auto bare = [&](int frame) {
    t.start();
    if (!raw.seekFrame(frame)) std::exit(1);
    return t.nsecsElapsed() / 1e6;
  };
  std::vector<double> ourTick, rawSeek;
  const int starts[] = {0, 3, 7, 12};
  int steps = 0;
  c->Step_MouseDown(10);  // held: Timer2's ticks are timed one by one
  c->Timer2.stop();
  for (int i = 0; i < n; ++i) {
    const int s = starts[i % 4];
    for (int side = 0; side < 2; ++side) {
      stand(s);
      const bool oursSide = (side + i) % 2 == 0;
      for (int k = 1; k <= 3; ++k) {
        if (oursSide) {
          ourTick.push_back(ours(s + 10 * k));
          ++steps;
        } else {
          rawSeek.push_back(bare(s + 10 * k));
        }
      }
      QCoreApplication::processEvents();
    }
  }
  c->Step_MouseUp(10);
  double load[3] = {};
  getloadavg(load, 3);
  const double a = vyro::bench::Median(rawSeek), b = vyro::bench::Median(ourTick);
  const double ratio = a > 0 ? b / a : 0;
  std::printf("clip %s, %d rounds (medians), load average %.2f %.2f %.2f (before) %.2f %.2f %.2f (after)\n",
              file.constData(), n, loadBefore[0], loadBefore[1], loadBefore[2], load[0], load[1], load[2]);
  std::printf("%-26s %-18s %8.2f ms   ours %8.2f ms   %5.2fx   at most 1.1x: %s\n", "held Advance 5 tick",
              "raw exact seek", a, b, ratio, ratio <= 1.1 ? "met" : "not met");
  std::printf("steps on their frame: %d of %d\n", steps - offFrame, steps);
  delete c;
  vyro::SetMainWindow(nullptr);
  vyro::UnloadMainForm();
  return offFrame == 0 ? 0 : 1;
}
