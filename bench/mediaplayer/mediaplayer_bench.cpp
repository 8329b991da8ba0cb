// Times the media player widget against direct libmpv calls on the same clip, in one run:
// open until the length is known (and the first picture is on show), an exact seek, and a
// step of one frame. Both sides use the same options and the software renderer.
// Usage: mediaplayer_bench CLIP [ITERATIONS]
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"

#include <QApplication>
#include <QElapsedTimer>

#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Direct libmpv: one handle with the options the engine uses, a software render context that is
// drawn whenever libmpv has a frame.
struct Raw {
  mpv_handle* h = nullptr;
  mpv_render_context* rc = nullptr;
  std::atomic<bool> dirty{false};
  std::vector<unsigned char> pixels = std::vector<unsigned char>(320 * 4 * 240 + 64);

  Raw() {
    h = mpv_create();
    for (auto [k, v] : {std::pair{"config", "no"}, {"terminal", "no"}, {"idle", "yes"},
                        {"keep-open", "yes"}, {"pause", "yes"}, {"vo", "libmpv"}, {"ao", "null"},
                        {"hwdec", "no"}, {"hr-seek", "yes"}, {"hr-seek-demuxer-offset", "1"}})
      mpv_set_option_string(h, k, v);
    mpv_initialize(h);
    mpv_render_param p[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                            {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_create(&rc, h, p);
    mpv_render_context_set_update_callback(
        rc, [](void* self) { static_cast<Raw*>(self)->dirty = true; }, this);
  }
  ~Raw() {
    mpv_render_context_free(rc);
    mpv_terminate_destroy(h);
  }
  void draw() {
    if (!dirty.exchange(false)) return;
    int size[2] = {320, 240};
    size_t stride = 320 * 4;
    char fmt[] = "bgr0";
    mpv_render_param p[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                            {MPV_RENDER_PARAM_SW_FORMAT, fmt},
                            {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                            {MPV_RENDER_PARAM_SW_POINTER, pixels.data()},
                            {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(rc, p);
  }
  void waitFor(mpv_event_id id) {
    for (;;) {
      draw();
      mpv_event* e = mpv_wait_event(h, 0.005);
      if (e->event_id == id) return;
    }
  }
  void open(const char* file) {
    const char* cmd[] = {"loadfile", file, "replace", nullptr};
    mpv_command(h, cmd);
    waitFor(MPV_EVENT_FILE_LOADED);
    waitFor(MPV_EVENT_PLAYBACK_RESTART);
    double d = 0;
    mpv_get_property(h, "duration", MPV_FORMAT_DOUBLE, &d);
  }
  void seek(double t) {
    QByteArray s = QByteArray::number(t, 'f', 6);
    const char* cmd[] = {"seek", s.constData(), "absolute+exact", nullptr};
    mpv_command(h, cmd);
    waitFor(MPV_EVENT_PLAYBACK_RESTART);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CLIP [ITERATIONS]\n", argv[0]);
    return 2;
  }
  const QString clip = QString::fromLocal8Bit(argv[1]);
  const int n = argc > 2 ? std::max(3, atoi(argv[2])) : 15;
  vyro::media::mpvSettings().audioOutput = QStringLiteral("null");

  Raw raw;
  vyro::media::MediaPlayer player;
  player.resize(320, 240);
  player.setStartOnLoad(false);
  QElapsedTimer t;
  std::vector<double> rawOpen, ourOpen, rawSeek, ourSeek, rawStep, ourStep;
  const QByteArray file = clip.toLocal8Bit();
  const double targets[] = {1.2, 0.4, 1.6, 0.8};
  for (int i = 0; i < n; ++i) {
    // Alternate which side goes first, so neither profits from a warm cache alone.
    for (int side = 0; side < 2; ++side) {
      const bool ours = (side + i) % 2 == 0;
      t.start();
      if (ours) {
        player.setClipSource(clip);
        if (!player.DurationKnown()) return 1;
        ourOpen.push_back(t.nsecsElapsed() / 1e6);
      } else {
        raw.open(file.constData());
        rawOpen.push_back(t.nsecsElapsed() / 1e6);
      }
      const double target = targets[i % 4];
      t.start();
      if (ours) {
        player.setPositionUnit(0);
        player.setPlayPosition(target);
        player.waitUntilSettled(10000);
        ourSeek.push_back(t.nsecsElapsed() / 1e6);
      } else {
        raw.seek(target - 0.0005);
        rawSeek.push_back(t.nsecsElapsed() / 1e6);
      }
      for (int k = 1; k <= 5; ++k) {
        t.start();
        if (ours) {
          player.setPositionUnit(1);
          player.setPlayPosition(player.PlayPosition() + 1);
          player.waitUntilSettled(10000);
          ourStep.push_back(t.nsecsElapsed() / 1e6);
        } else {
          raw.seek(target + k / 25.0 - 0.0005);
          rawStep.push_back(t.nsecsElapsed() / 1e6);
        }
      }
      QCoreApplication::processEvents();
    }
  }
  auto row = [](const char* what, const std::vector<double>& r, const std::vector<double>& o) {
    const double a = median(r), b = median(o);
    std::printf("%-28s raw libmpv %8.2f ms   our layer %8.2f ms   %+6.1f%%\n", what, a, b,
                a > 0 ? (b - a) / a * 100 : 0);
  };
  std::printf("clip %s, %d rounds (medians)\n", file.constData(), n);
  row("open to duration known", rawOpen, ourOpen);
  row("exact seek", rawSeek, ourSeek);
  row("frame step", rawStep, ourStep);
  return 0;
}
