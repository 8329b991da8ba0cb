// Times the frame steps of the main window's transport against direct libmpv exact seeks to the
// same frames, in one run (the method of mediaplayer_bench: the same engine options, the software
// renderer, each frame drawn as soon as libmpv says it is ready), and a reverse-play tick (Timer7,
// one frame back) against a forward Adv1.
// Usage: transport_bench CLIP [ROUNDS]   (CLIP: 25 frames a second, at least 2 s)
#include "common/clip_bench.h"
#include "common/frame_steps.h"
#include "common/main_window_bench.h"
#include "common/process_runs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "shell/shell_state.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (vyro::bench::ClipHelpAsked(argc, argv, "ROUNDS")) return 0;
  vyro::bench::BenchApplication app(argc, argv);
  const std::optional<vyro::bench::ClipArgs> args = vyro::bench::ReadClipArgs(argc, argv, "ROUNDS", 3, 15);
  if (!args) return 2;
  const QFileInfo clip(args->clip);
  const int n = args->count;

  // The main window on a fresh program folder, its dialogs and processes simulated.
  vyro::bench::FreshProgram program;
  program.AddEntry(vyro::bench::ClipEntry(args->clip));
  vyro::FrmFileOpen& f = program.Open(clip.fileName());
  f.PreviewMovie(1, true);
  vyro::media::MediaPlayer* p = f.Med_Preview;
  p->PausePlayback();
  if (!p->DurationKnown()) {
    std::fprintf(stderr, "the main window's player could not open %s\n", argv[1]);
    return 1;
  }

  vyro::bench::LoadAverages load;
  vyro::bench::PausedMpv raw;
  const QByteArray file = clip.absoluteFilePath().toLocal8Bit();
  if (!raw.open(file.constData())) return 1;
  auto stand = [&](int frame) { vyro::bench::StandBoth(p, raw, frame); };
  // One transport call, timed until the engine has carried out its seek.
  auto ours = [&](void (vyro::FrmFileOpen::*member)()) {
    return vyro::bench::TimeMs([&] {
      (f.*member)();
      if (!p->waitUntilSettled(10000)) std::exit(1);
    });
  };
  auto bare = [&](int frame) {
    return vyro::bench::TimeMs([&] {
      if (!raw.seekFrame(frame)) std::exit(1);
    });
  };
  // The player layer's own step, without the transport (what Adv1 adds is the rest).
  auto layer = [&](int frames) {
    return vyro::bench::TimeMs([&] {
      p->setPositionUnit(1);
      p->setPlayPosition(p->PlayPosition() + frames);
      if (!p->waitUntilSettled(10000)) std::exit(1);
    });
  };
  std::vector<double> rawAdv1, ourAdv1, rawAdv5, ourAdv5, back, fwd, layer1, layer5, noSprite5;
  const int starts[] = {10, 22, 31, 17};
  for (int i = 0; i < n; ++i) {
    const int s = starts[i % 4];
    vyro::bench::BothSides(i, [&](bool oursFirst) {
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
    });
    stand(s);
    for (int k = 0; k < 2; ++k) {
      if ((i + k) % 2 == 0) {
        back.push_back(ours(&vyro::FrmFileOpen::Timer7_Timer));
      } else {
        fwd.push_back(ours(&vyro::FrmFileOpen::Adv1));
      }
    }
  }
  load.Stop();
  vyro::bench::PrintRunLine(file.constData(), n, "rounds", load);
  vyro::bench::PrintRatioRow(22, "Adv1", "raw exact seek", vyro::bench::Median(rawAdv1), vyro::bench::Median(ourAdv1), 1.1);
  vyro::bench::PrintRatioRow(22, "Adv5", "raw exact seek", vyro::bench::Median(rawAdv5), vyro::bench::Median(ourAdv5), 1.1);
  vyro::bench::PrintRatioRow(22, "Timer7 back step", "forward Adv1", vyro::bench::Median(fwd), vyro::bench::Median(back), 2.0);
  std::printf("for reference, Adv5 with no sprite drawn: %.2f ms (%.2fx raw)\n", vyro::bench::Median(noSprite5),
              vyro::bench::Median(noSprite5) / vyro::bench::Median(rawAdv5));
  std::printf("for reference, the player layer's own step: +1 frame %.2f ms (%.2fx raw), +5 frames %.2f ms (%.2fx raw)\n",
              vyro::bench::Median(layer1), vyro::bench::Median(layer1) / vyro::bench::Median(rawAdv1), vyro::bench::Median(layer5), vyro::bench::Median(layer5) / vyro::bench::Median(rawAdv5));
  std::printf("what the transport adds to the layer's step: Adv1 %.2fx, Adv5 %.2fx\n", vyro::bench::Median(ourAdv1) / vyro::bench::Median(layer1),
              vyro::bench::Median(ourAdv5) / vyro::bench::Median(layer5));
  const double worstBack = back.empty() ? 0 : *std::max_element(back.begin(), back.end());
  std::printf("Timer7 back step: median %.2f ms, slowest %.2f ms; within the 100 ms tick: %s\n", vyro::bench::Median(back),
              worstBack, worstBack < 100 ? "met" : "not met");
  vyro::bench::FreshProgram::Close();
  return 0;
}
