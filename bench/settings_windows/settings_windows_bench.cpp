// Times the media settings window's held Advance 5 (one step tick of Timer2, ten frames) on libmpv
// against bare libmpv exact seeks to the same frames, in one run, and checks that every step lands
// on its frame. The method of transport_bench: the same engine options, alternating sides.
// Usage: settings_windows_bench CLIP [ROUNDS]   (CLIP: 25 frames a second, at least 2 s)
#include "common/clip_bench.h"
#include "common/frame_steps.h"
#include "common/main_window_bench.h"
#include "common/process_runs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "settings_windows/custsize.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/shell_state.h"

#include <QFileInfo>

#include <mpv/client.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

long EngineFrame(vyro::media::MediaPlayer* p) {
  double v = -1;
  mpv_get_property(static_cast<vyro::media::MpvEngine*>(p->engine())->handle(), "time-pos", MPV_FORMAT_DOUBLE, &v);
  return std::lround(v * 25);
}

}  // namespace

int main(int argc, char** argv) {
  if (vyro::bench::ClipHelpAsked(argc, argv, "ROUNDS")) return 0;
  vyro::bench::BenchApplication app(argc, argv);
  const std::optional<vyro::bench::ClipArgs> args = vyro::bench::ReadClipArgs(argc, argv, "ROUNDS", 3, 15);
  if (!args) return 2;
  const QFileInfo clip(args->clip);
  const int n = args->count;

  vyro::bench::FreshProgram program;
  vyro::Movie m = vyro::bench::ClipEntry(args->clip);
  m.DurationTime(vyro::Variant("2"));
  m.LoopEnd(vyro::Variant::Double(2));
  program.AddEntry(std::move(m));
  vyro::FrmFileOpen& f = program.Open(clip.fileName());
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
  vyro::bench::LoadAverages load;
  vyro::bench::PausedMpv raw;
  const QByteArray file = clip.absoluteFilePath().toLocal8Bit();
  if (!raw.open(file.constData())) return 1;
  auto stand = [&](int frame) { vyro::bench::StandBoth(p, raw, frame); };
  int offFrame = 0;
  auto ours = [&](int expected) {
    const double ms = vyro::bench::TimeMs([&] {
      c->Timer2_Timer();
      if (!p->waitUntilSettled(10000)) std::exit(1);
    });
    if (EngineFrame(p) != expected) ++offFrame;
    return ms;
  };
  auto bare = [&](int frame) {
    return vyro::bench::TimeMs([&] {
      if (!raw.seekFrame(frame)) std::exit(1);
    });
  };
  std::vector<double> ourTick, rawSeek;
  const int starts[] = {0, 3, 7, 12};
  int steps = 0;
  c->Step_MouseDown(10);  // held: Timer2's ticks are timed one by one
  c->Timer2.stop();
  for (int i = 0; i < n; ++i) {
    const int s = starts[i % 4];
    vyro::bench::BothSides(i, [&](bool oursSide) {
      stand(s);
      for (int k = 1; k <= 3; ++k) {
        if (oursSide) {
          ourTick.push_back(ours(s + 10 * k));
          ++steps;
        } else {
          rawSeek.push_back(bare(s + 10 * k));
        }
      }
    });
  }
  c->Step_MouseUp(10);
  load.Stop();
  const double a = vyro::bench::Median(rawSeek), b = vyro::bench::Median(ourTick);
  vyro::bench::PrintRunLine(file.constData(), n, "rounds", load);
  vyro::bench::PrintRatioRow(26, "held Advance 5 tick", "raw exact seek", a, b, 1.1);
  std::printf("steps on their frame: %d of %d\n", steps - offFrame, steps);
  delete c;
  vyro::bench::FreshProgram::Close();
  return offFrame == 0 ? 0 : 1;
}
