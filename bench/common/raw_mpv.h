#pragma once
// Direct libmpv for the benchmarks' peer side, with the options the player layer starts libmpv
// with, so that both sides do the same work.
#include "platform/mediaplayer/mpv_engine.h"

#include <QByteArray>

#include <mpv/client.h>
#include <mpv/render.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace vyro::bench {

// Direct libmpv: one handle started with the options the engine starts with, a software render
// context that draws each frame as soon as libmpv says it is ready: libmpv's event callback and
// its frame callback both wake the waiting thread, which draws a waiting frame first and then
// takes the events.
struct RawMpv {
  mpv_handle* h = nullptr;
  mpv_render_context* rc = nullptr;
  std::atomic<bool> dirty{false};
  std::mutex m;
  std::condition_variable cv;
  bool woken = false;
  std::vector<unsigned char> pixels = std::vector<unsigned char>(320 * 4 * 240 + 64);

  static void wake(void* self) {
    auto* r = static_cast<RawMpv*>(self);
    {
      std::lock_guard<std::mutex> lock(r->m);
      r->woken = true;
    }
    r->cv.notify_one();
  }

  RawMpv() {
    h = mpv_create();
    for (const auto& [name, value] : vyro::media::MpvEngine::startOptions(vyro::media::mpvSettings()))
      mpv_set_option_string(h, name.constData(), value.constData());
    mpv_initialize(h);
    mpv_set_wakeup_callback(h, &RawMpv::wake, this);
    mpv_render_param p[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                            {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_create(&rc, h, p);
    mpv_render_context_set_update_callback(
        rc,
        [](void* self) {
          static_cast<RawMpv*>(self)->dirty = true;
          wake(self);
        },
        this);
  }
  ~RawMpv() {
    mpv_set_wakeup_callback(h, nullptr, nullptr);
    mpv_render_context_set_update_callback(rc, nullptr, nullptr);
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
  // Waits (at most 10 s) for event `id`, drawing every frame as it comes.
  bool waitFor(mpv_event_id id) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(m);
        woken = false;
      }
      draw();
      for (mpv_event* e = mpv_wait_event(h, 0); e->event_id != MPV_EVENT_NONE; e = mpv_wait_event(h, 0))
        if (e->event_id == id) return true;
      std::unique_lock<std::mutex> lock(m);
      if (!cv.wait_until(lock, deadline, [this] { return woken; })) return false;
    }
  }
  // Loads `file` and waits until its first picture is on show.
  bool load(const char* file) {
    const char* cmd[] = {"loadfile", file, "replace", nullptr};
    return mpv_command(h, cmd) >= 0 && waitFor(MPV_EVENT_FILE_LOADED) && waitFor(MPV_EVENT_PLAYBACK_RESTART);
  }
  double duration() {
    double d = 0;
    return mpv_get_property(h, "duration", MPV_FORMAT_DOUBLE, &d) >= 0 ? d : 0;
  }
  bool pause() {
    int yes = 1;
    return mpv_set_property(h, "pause", MPV_FORMAT_FLAG, &yes) >= 0;
  }
  bool seek(double t) {
    QByteArray s = QByteArray::number(t, 'f', 6);
    const char* cmd[] = {"seek", s.constData(), "absolute+exact", nullptr};
    return mpv_command(h, cmd) >= 0 && waitFor(MPV_EVENT_PLAYBACK_RESTART);
  }
};


}  // namespace vyro::bench
