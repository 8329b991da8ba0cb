// Times a show's move from one entry to the next: from the end of a clip on the show player
// (Med_Saver) to the next entry's first picture there, split into the show timer's wait (the tick
// comes up to 200 ms after the end, by design) and the rest, from the tick to the picture. The peer
// is raw libmpv: loadfile of the same file to its first picture, with the options the player layer
// starts libmpv with. The two sides take turns: after each of our moves, while the clip plays on
// (held for the peer's turn, so the two never decode at once), the peer loads the file once, so
// that a swing of the machine's load falls on both alike.
// Usage: show_bench CLIP [ROUNDS]
#include "common/clip_bench.h"
#include "common/main_window_bench.h"
#include "common/process_runs.h"
#include "common/raw_mpv.h"
#include "platform/mediaplayer/engine.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "shell/menu_table.h"
#include "shell/windows.h"
#include "show/show_state.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (vyro::bench::ClipHelpAsked(argc, argv, "ROUNDS")) return 0;
  vyro::bench::BenchApplication app(argc, argv);
  const std::optional<vyro::bench::ClipArgs> args = vyro::bench::ReadClipArgs(argc, argv, "ROUNDS", 3, 10);
  if (!args) return 2;
  const QString clip = QFileInfo(args->clip).absoluteFilePath();
  const int n = args->count;
  QTemporaryDir folder;

  // The window with a collection of the clip, one entry per round and one more.
  vyro::FrmFileOpen& f = vyro::bench::ShownMainWindow(folder, clip, n + 1);
  f.filList->setCurrentRow(0);

  // The show timer, every 200 ms as in the program; the bench notes when each tick begins.
  QElapsedTimer clock;
  clock.start();
  double tickAt = -1, endAt = -1;
  std::vector<double> waits, toPicture, total, raw;
  bool watching = false, rawFailed = false;
  // The peer: raw libmpv, loadfile of the same file to its first picture.
  vyro::bench::RawMpv mpv;
  const QByteArray file = clip.toLocal8Bit();
  // The peer's turn, a while into the clip that has just come up: the show player is held
  // meanwhile and let go on one period of the show timer later (or at once when the peer took
  // longer), so that the clip still ends where it did between two ticks.
  auto rawTurn = [&] {
    vyro::CoverWindow* c = vyro::LoadedCover();
    QPointer<vyro::media::MediaPlayer> player = c ? c->Med_Saver : nullptr;
    const bool hold = player && !player->engine()->paused();
    if (hold) player->engine()->setPaused(true);
    QElapsedTimer t;
    t.start();
    if (mpv.load(file.constData()))
      raw.push_back(t.nsecsElapsed() / 1e6);
    else
      rawFailed = true;
    if (!hold) return;
    QTimer::singleShot(std::max<qint64>(0, 200 - t.elapsed()), Qt::PreciseTimer, [player] {
      if (player) player->engine()->setPaused(false);
    });
  };
  int pictures = 0, startedEntry = 0;
  QTimer showTimer;
  showTimer.setInterval(200);
  showTimer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&showTimer, &QTimer::timeout, [&] {
    const double now = clock.nsecsElapsed() / 1e6;
    if (endAt >= 0 && tickAt < 0) tickAt = now;
    f.TimePlayShow_Timer();
    vyro::CoverWindow* c = vyro::LoadedCover();
    if (c && !watching) {
      watching = true;
      QObject::connect(c->Med_Saver, &vyro::media::MediaPlayer::ClipEnded, [&] {
        endAt = clock.nsecsElapsed() / 1e6;
        tickAt = -1;
        startedEntry = vyro::gShowState.gCurMovieIdx;
      });
      QObject::connect(c->Med_Saver->engine(), &vyro::media::Engine::frameReady, [&] {
        ++pictures;
        if (endAt < 0 || tickAt < 0 || vyro::gShowState.gCurMovieIdx == startedEntry) return;
        const double now = clock.nsecsElapsed() / 1e6;
        waits.push_back(tickAt - endAt);
        toPicture.push_back(now - tickAt);
        total.push_back(now - endAt);
        endAt = tickAt = -1;
        QTimer::singleShot(500, rawTurn);
      });
    }
  });
  vyro::bench::LoadAverages load;
  f.Label22_Click();
  f.TimePlayShow.setInterval(24 * 3600 * 1000);  // the bench's own timer ticks instead
  f.TimePlayShow.start();
  showTimer.start();
  QDeadlineTimer deadline(n * 10000 + 20000);
  while (f.TimePlayShow.isActive() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  showTimer.stop();
  if (int(total.size()) < n - 1) {
    std::fprintf(stderr, "the show moved on %zu times of %d\n", total.size(), n);
    return 1;
  }

  if (rawFailed || raw.empty()) {
    std::fprintf(stderr, "raw libmpv showed no picture\n");
    return 1;
  }
  load.Stop();
  using vyro::bench::Median;
  const double r = Median(raw), ours = Median(toPicture);
  vyro::bench::PrintRunLine(clip.toLocal8Bit().constData(), long(total.size()), "moves", load);
  std::printf("raw libmpv loads, one after each move:                                %8zu\n", raw.size());
  std::printf("clip end to the show timer's tick (the wait, up to 200 ms by design): %8.2f ms\n", Median(waits));
  std::printf("tick to the next entry's first picture on Med_Saver:                  %8.2f ms\n", ours);
  std::printf("clip end to the next entry's first picture, all told:                 %8.2f ms\n", Median(total));
  std::printf("raw libmpv loadfile to the first picture:                             %8.2f ms\n", r);
  std::printf("tick to picture against raw libmpv: %.2fx   at most 1.5x: %s\n", r > 0 ? ours / r : 0,
              r > 0 && ours / r <= 1.5 ? "met" : "not met");
  vyro::UnloadCover();
  vyro::UnloadMainForm();
  return 0;
}
