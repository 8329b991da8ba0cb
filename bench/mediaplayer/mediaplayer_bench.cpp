// Times the media player widget against direct libmpv calls on the same clip, in one run:
// open until the length is known (and the first picture is on show), an exact seek, and a
// step of one frame. Both sides use the same options and the software renderer, and draw each
// frame as soon as libmpv says it is ready.
// Usage: mediaplayer_bench CLIP [ITERATIONS]
#include "platform/mediaplayer/mediaplayer.h"
#include "common/clip_bench.h"
#include "common/process_runs.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "common/raw_mpv.h"

#include <QApplication>
#include <QElapsedTimer>

#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace {

// Each round takes the widget and the bare libmpv side through the same course: open the clip,
// seek once, then make five single-frame steps. Each timed action adds its milliseconds to that
// side's vector, and the medians are compared after the last round. One player and one raw
// instance serve all rounds, so later opens replace a clip already loaded. A failure on either
// side ends the program with 1 before any result is printed.
struct Raw : vyro::bench::RawMpv {
  bool open(const char* file) { return load(file) && duration() > 0; }
};
}  // namespace

int main(int argc, char** argv) {
  if (vyro::bench::ClipHelpAsked(argc, argv, "ITERATIONS")) return 0;
  vyro::bench::BenchApplication app(argc, argv);
  const std::optional<vyro::bench::ClipArgs> args = vyro::bench::ReadClipArgs(argc, argv, "ITERATIONS", 3, 15);
  if (!args) return 2;
  const QString clip = args->clip;
  const int n = args->count;

  vyro::bench::LoadAverages load;
  Raw raw;
  vyro::media::MediaPlayer player;
  player.resize(320, 240);
  player.setStartOnLoad(false);
  QElapsedTimer t;
  std::vector<double> rawOpen, ourOpen, rawSeek, ourSeek, rawStep, ourStep;
  const QByteArray file = clip.toLocal8Bit();
  // Seconds, taken in turn by round, so both sides seek to the same place. Five steps after 1.6
  // reach 1.8 s, so the clip must run longer than that.
  const double targets[] = {1.2, 0.4, 1.6, 0.8};
  for (int i = 0; i < n; ++i) {
    const bool done = vyro::bench::BothSides(i, [&](bool ours) {
      t.start();
      if (ours) {
        player.setClipSource(clip);
        // Checked with no wait in between, so the length has to be known when setClipSource
        // returns.
        if (!player.DurationKnown()) return false;
        ourOpen.push_back(t.nsecsElapsed() / 1e6);
      } else {
        if (!raw.open(file.constData())) {
          std::fprintf(stderr, "bare libmpv could not open %s\n", file.constData());
          return false;
        }
        rawOpen.push_back(t.nsecsElapsed() / 1e6);
      }
      const double target = targets[i % 4];
      t.start();
      if (ours) {
        // The previous round's steps left the unit at 1; without this reset the target in seconds
        // would be read in that unit.
        player.setPositionUnit(0);
        player.setPlayPosition(target);
        if (!player.waitUntilSettled(10000)) return false;
        ourSeek.push_back(t.nsecsElapsed() / 1e6);
      } else {
        // Aiming half a millisecond early keeps rounding from putting the target past the frame's
        // own time.
        if (!raw.seek(target - 0.0005)) return false;
        rawSeek.push_back(t.nsecsElapsed() / 1e6);
      }
      for (int k = 1; k <= 5; ++k) {
        t.start();
        if (ours) {
          player.setPositionUnit(1);
          player.setPlayPosition(player.PlayPosition() + 1);
          if (!player.waitUntilSettled(10000)) return false;
          ourStep.push_back(t.nsecsElapsed() / 1e6);
        } else {
          // Assumes 25 frames a second: from 0.4, step 3 asks for 0.5195, just before the frame at
          // 0.52.
          if (!raw.seek(target + k / 25.0 - 0.0005)) return false;
          rawStep.push_back(t.nsecsElapsed() / 1e6);
        }
      }
      return true;
    });
    if (!done) return 1;
  }
  auto row = [](const char* what, const std::vector<double>& r, const std::vector<double>& o, bool goal) {
    const double a = vyro::bench::Median(r), b = vyro::bench::Median(o);
    // Medians of 20 and 22 ms give +10%, which still meets the goal.
    const double over = a > 0 ? (b - a) / a * 100 : 0;
    std::printf("%-24s raw libmpv %8.2f ms   our layer %8.2f ms   %+6.1f%%", what, a, b, over);
    if (goal) std::printf("   at most +10%%: %s", over <= 10 ? "met" : "not met");
    std::printf("\n");
  };
  load.Stop();
  vyro::bench::PrintRunLine(file.constData(), n, "rounds", load);
  row("open to duration known", rawOpen, ourOpen, false);
  row("exact seek", rawSeek, ourSeek, true);
  row("frame step", rawStep, ourStep, true);
  return 0;
}
