#include "platform/mediaplayer/mpv_engine.h"

#include "base/file_names.h"
#include "base/shared_library.h"
#include "platform/mediaplayer/damage_check.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <algorithm>
#include <chrono>
#include <tuple>
#include <clocale>
#include <malloc.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vyro::media {

namespace {

// A local clip as the system names it: the bytes of its name (one that is not UTF-8 comes carried
// in NameToQString's form and goes to libmpv as those bytes, which libmpv hands to the system as
// they are), made absolute against the working folder, which keeps libmpv from reading a name such
// as "-" as anything but a file; and what the system says of it.
struct LocalClip {
  std::string path;
  bool exists = false;
  bool readableFile = false;
};

LocalClip LookAtLocalClip(const QString& source) {
  LocalClip clip;
  clip.path = QStringToName(source);
  if (!clip.path.empty() && clip.path[0] != '/') {
    const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    if (folder) clip.path = std::string(folder.get()) + "/" + clip.path;
  }
  struct stat st {};
  clip.exists = ::stat(clip.path.c_str(), &st) == 0;
  clip.readableFile = clip.exists && S_ISREG(st.st_mode) && ::access(clip.path.c_str(), R_OK) == 0;
  return clip;
}

enum : uint64_t {
  kTimePos = 1,
  kEofReached,
  kDuration,
  kSeekable,
  kBuffering,
  kPausedForCache,
  kPause,
  kTrackList,
  kVideoParams,
  kContainerFps,
};

// A member of a node map, or nullptr.
const mpv_node* member(const mpv_node& map, const char* key) {
  if (map.format != MPV_FORMAT_NODE_MAP) return nullptr;
  for (int k = 0; k < map.u.list->num; ++k)
    if (std::strcmp(map.u.list->keys[k], key) == 0) return &map.u.list->values[k];
  return nullptr;
}

double nodeNumber(const mpv_node* n, double fallback) {
  if (!n) return fallback;
  if (n->format == MPV_FORMAT_DOUBLE) return n->u.double_;
  if (n->format == MPV_FORMAT_INT64) return double(n->u.int64);
  return fallback;
}

bool nodeFlag(const mpv_node* n) { return n && n->format == MPV_FORMAT_FLAG && n->u.flag; }

QString nodeText(const mpv_node* n) {
  return n && n->format == MPV_FORMAT_STRING ? QString::fromUtf8(n->u.string) : QString();
}

QString mpvText(mpv_handle* h, const char* name) {
  char* s = mpv_get_property_string(h, name);
  if (!s) return {};
  QString out = QString::fromUtf8(s);
  mpv_free(s);
  return out;
}

bool readFlag(mpv_handle* h, const char* name, bool fallback) {
  int v = 0;
  if (mpv_get_property(h, name, MPV_FORMAT_FLAG, &v) < 0) return fallback;
  return v != 0;
}

int64_t readInt(mpv_handle* h, const char* name, int64_t fallback) {
  int64_t v = 0;
  if (mpv_get_property(h, name, MPV_FORMAT_INT64, &v) < 0) return fallback;
  return v;
}

bool demuxerListed(mpv_handle* h, const char* format) {
  mpv_node list{};
  if (mpv_get_property(h, "demuxer-lavf-list", MPV_FORMAT_NODE, &list) < 0) return false;
  bool found = false;
  if (list.format == MPV_FORMAT_NODE_ARRAY)
    for (int i = 0; i < list.u.list->num && !found; ++i)
      found = list.u.list->values[i].format == MPV_FORMAT_STRING &&
              std::strcmp(list.u.list->values[i].u.string, format) == 0;
  mpv_free_node_contents(&list);
  return found;
}

QString versionOf(mpv_handle* h) {
  return mpvText(h, "mpv-version") + QStringLiteral(", FFmpeg ") + mpvText(h, "ffmpeg-version");
}

// The library's version text, the same for every engine, once a core has given it.
std::mutex versionMutex;
QString knownVersion;

void noteVersion(const QString& text) {
  std::lock_guard<std::mutex> lock(versionMutex);
  knownVersion = text;
}

QString noted() {
  std::lock_guard<std::mutex> lock(versionMutex);
  return knownVersion;
}

}  // namespace

void MpvEngine::useCNumbers() {
  // Set only when it differs: a probe on another thread then only reads the locale.
  const char* now = std::setlocale(LC_NUMERIC, nullptr);
  if (!now || std::strcmp(now, "C") != 0) std::setlocale(LC_NUMERIC, "C");
}

namespace {

// libmpv allocates a zeroed buffer of 10 MiB for every file it opens (the demuxer's probe) and
// frees it again once the file is open. By default the C library maps such a block afresh each
// time and hands it back when it is freed, so every open pays for faulting in 2,560 new pages
// before the first picture (a good part of 0.1 s on some virtual machines, while the window's
// thread waits for the clip). Blocks up to 16 MiB come from the heap instead, and up to 32 MiB
// of it is kept when freed, so the next open finds the pages in place. Once per process,
// before the first core is made.
void KeepLargeBuffersMapped() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
  });
}

}  // namespace

bool MpvEngine::libraryReads(const char* format) {
  useCNumbers();
  mpv_handle* h = mpv_create();
  if (!h) return false;
  for (auto [name, value] : {std::pair{"config", "no"}, {"terminal", "no"}, {"msg-level", "all=no"},
                             {"idle", "yes"}, {"vo", "null"}, {"ao", "null"},
                             {"load-scripts", "no"}, {"ytdl", "no"}, {"input-default-bindings", "no"}})
    mpv_set_option_string(h, name, value);
  const bool started = mpv_initialize(h) >= 0;
  if (started) noteVersion(versionOf(h));
  const bool yes = started && demuxerListed(h, format);
  mpv_terminate_destroy(h);
  return yes;
}

MpvSettings& mpvSettings() {
  static MpvSettings s;
  return s;
}

MpvEngine::MpvEngine() : settings_(mpvSettings()) {}

std::vector<std::pair<QByteArray, QByteArray>> MpvEngine::startOptions(const MpvSettings& s) {
  std::vector<std::pair<QByteArray, QByteArray>> o = {
      {"config", "no"},
      {"terminal", "no"},
      {"msg-level", "all=no"},
      {"idle", "yes"},
      {"keep-open", "yes"},
      {"pause", "yes"},
      {"vo", "libmpv"},
      {"ao", s.audioOutput.toUtf8()},
  };
  if (!s.pcmFile.isEmpty()) o.emplace_back("ao-pcm-file", s.pcmFile.toUtf8());
  o.insert(o.end(), {
                        {"hwdec", "no"},
                        {"gpu-hwdec-interop", "no"},
                        {"hr-seek", "yes"},
                        {"hr-seek-demuxer-offset", "1"},
                        // libmpv hands each frame over when it is due rather than ahead of time,
                        // so that drawing it on the window's thread never waits for its moment.
                        {"video-timing-offset", "0"},
                        {"audio-display", "no"},
                        {"input-default-bindings", "no"},
                        {"input-vo-keyboard", "no"},
                        {"osc", "no"},
                        {"load-scripts", "no"},
                        {"ytdl", "no"},
                        {"load-stats-overlay", "no"},
                        {"load-osd-console", "no"},
                        {"load-auto-profiles", "no"},
                        {"load-unsafe-playlists", "no"},
                        {"sub-auto", "no"},
                        {"audio-file-auto", "no"},
                        {"cover-art-auto", "no"},
                        {"resume-playback", "no"},
                        {"save-position-on-quit", "no"},
                        {"osd-level", "0"},
                        {"network-timeout", QByteArray::number(s.networkTimeoutSeconds)},
                    });
  return o;
}

MpvEngine::Core MpvEngine::makeCore(const MpvSettings& settings) {
  Core core;
  core.handle = mpv_create();
  if (!core.handle) {
    core.error = QString::fromStdString(mpvLibrary().Error());
    return core;
  }
  for (const auto& [name, value] : startOptions(settings))
    mpv_set_option_string(core.handle, name.constData(), value.constData());
  if (const int err = mpv_initialize(core.handle); err < 0) {
    mpv_terminate_destroy(core.handle);
    core.handle = nullptr;
    core.error = QString::fromUtf8(mpv_error_string(err));
    return core;
  }
  mpv_observe_property(core.handle, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
  mpv_observe_property(core.handle, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
  mpv_observe_property(core.handle, kDuration, "duration", MPV_FORMAT_DOUBLE);
  mpv_observe_property(core.handle, kSeekable, "seekable", MPV_FORMAT_FLAG);
  mpv_observe_property(core.handle, kBuffering, "cache-buffering-state", MPV_FORMAT_INT64);
  mpv_observe_property(core.handle, kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
  mpv_observe_property(core.handle, kPause, "pause", MPV_FORMAT_FLAG);
  mpv_observe_property(core.handle, kTrackList, "track-list", MPV_FORMAT_NODE);
  mpv_observe_property(core.handle, kVideoParams, "video-params", MPV_FORMAT_NODE);
  mpv_observe_property(core.handle, kContainerFps, "container-fps", MPV_FORMAT_DOUBLE);
  return core;
}

namespace {

// How long a clip opened ahead is waited for on the worker; past that, the engine's own wait
// goes on where the worker left off.
constexpr double kAheadOpenSeconds = 8.0;
// While libmpv opens a clip, how often the check of its start for damage is looked at: a clip it
// finds damaged is let go then, whatever libmpv is still reading of it.
constexpr std::chrono::milliseconds kDamageLookMs{50};
// While the window waits for a clip to open, how long it waits for libmpv between two passes of
// its own events.
constexpr std::chrono::milliseconds kOpenLookMs{10};

// Wakes the worker that opens a clip ahead: a frame to draw, or a notice to read.
struct AheadWaiter {
  std::mutex mutex;
  std::condition_variable condition;
  bool woken = false;
  static void wake(void* self) {
    auto* w = static_cast<AheadWaiter*>(self);
    {
      std::lock_guard<std::mutex> lock(w->mutex);
      w->woken = true;
    }
    w->condition.notify_one();
  }
};

}  // namespace

MpvEngine::Core MpvEngine::makeCoreAndOpen(const MpvSettings& settings, const QString& source) {
  Core core = makeCore(settings);
  if (!core.handle || source.isEmpty()) return core;
  // The clip's notices go to the core's own queue, untouched, for the engine to read; the worker
  // follows the opening through a client of its own.
  mpv_handle* watch = mpv_create_client(core.handle, "ahead");
  if (!watch) return core;
  int advanced = 0;
  mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                               {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  if (mpv_render_context_create(&core.render, core.handle, params) < 0) {
    core.render = nullptr;
    mpv_destroy(watch);
    return core;
  }
  AheadWaiter waiter;
  std::atomic<bool> frame{false};
  struct Wake {
    AheadWaiter* waiter;
    std::atomic<bool>* frame;
  } wakeFrame{&waiter, &frame};
  mpv_render_context_set_update_callback(
      core.render,
      [](void* p) {
        auto* w = static_cast<Wake*>(p);
        *w->frame = true;
        AheadWaiter::wake(w->waiter);
      },
      &wakeFrame);
  mpv_set_wakeup_callback(watch, &AheadWaiter::wake, &waiter);
  mpv_observe_property(watch, 1, "eof-reached", MPV_FORMAT_FLAG);

  const std::string name = QStringToName(source);
  const char* cmd[] = {"loadfile", name.c_str(), "replace", nullptr};
  mpv_node result{};
  if (mpv_command_ret(core.handle, cmd, &result) >= 0) {
    if (const mpv_node* id = member(result, "playlist_entry_id"); id && id->format == MPV_FORMAT_INT64)
      core.aheadId = id->u.int64;
    mpv_free_node_contents(&result);
    core.aheadSource = source;
    core.aheadDamage = DamageCheck(name);
  }
  // Frames are drawn small: libmpv holds each one back until it has been drawn.
  constexpr int kSide = 64;
  std::vector<uchar> buffer(kSide * kSide * 4 + 64);
  uchar* pixels = buffer.data() + (64 - reinterpret_cast<uintptr_t>(buffer.data()) % 64) % 64;
  int size[2] = {kSide, kSide};
  size_t stride = kSide * 4;
  char format[] = "bgr0";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kAheadOpenSeconds);
  bool loaded = false, done = core.aheadSource.isEmpty();
  while (!done && std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard<std::mutex> lock(waiter.mutex);
      waiter.woken = false;
    }
    // A clip whose start is damaged is left to the engine, which refuses it.
    if (const auto damage = core.aheadDamage.answerNow(); damage && !damage->empty()) break;
    if (frame.exchange(false)) {
      mpv_render_param draw[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, pixels},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
      mpv_render_context_render(core.render, draw);
    }
    for (mpv_event* ev = mpv_wait_event(watch, 0); ev->event_id != MPV_EVENT_NONE && !done;
         ev = mpv_wait_event(watch, 0)) {
      switch (ev->event_id) {
        case MPV_EVENT_FILE_LOADED:
          loaded = true;
          break;
        case MPV_EVENT_PLAYBACK_RESTART:
          done = loaded;
          break;
        case MPV_EVENT_END_FILE:
          // A failure, or a playlist going on with its entries: the engine follows from here.
          done = static_cast<mpv_event_end_file*>(ev->data)->playlist_entry_id == core.aheadId;
          break;
        case MPV_EVENT_PROPERTY_CHANGE: {
          auto* p = static_cast<mpv_event_property*>(ev->data);
          if (loaded && p->format == MPV_FORMAT_FLAG && *static_cast<int*>(p->data)) done = true;
          break;
        }
        default:
          break;
      }
    }
    if (done) break;
    std::unique_lock<std::mutex> lock(waiter.mutex);
    const auto until = std::min<std::chrono::steady_clock::time_point>(
        std::chrono::time_point_cast<std::chrono::steady_clock::duration>(deadline),
        std::chrono::steady_clock::now() + kDamageLookMs);
    waiter.condition.wait_until(lock, until, [&] { return waiter.woken; });
  }
  mpv_render_context_set_update_callback(core.render, nullptr, nullptr);
  mpv_destroy(watch);
  return core;
}

void MpvEngine::prepare(const QString& firstClip) {
  if (started_ || preparing_.valid()) return;
  // libmpv wants C numbers; the locale is set here, so that the worker finds it set already.
  useCNumbers();
  KeepLargeBuffersMapped();
  // Only a local file that can be read is opened ahead, by the absolute name open() gives libmpv.
  QString ahead;
  if (!firstClip.isEmpty() && isAcceptableSource(firstClip) && !isAddress(firstClip)) {
    const LocalClip clip = LookAtLocalClip(firstClip);
    if (clip.readableFile) ahead = NameToQString(clip.path);
  }
  try {
    preparing_ = std::async(std::launch::async, [settings = settings_, ahead, firstClip] {
      Core core = makeCoreAndOpen(settings, ahead);
      if (!core.aheadSource.isEmpty()) core.aheadSource = firstClip;
      return core;
    });
  } catch (const std::system_error&) {
    // No thread to be had: the core is made when it is first needed.
  }
}

bool MpvEngine::preparing() const {
  return preparing_.valid() && preparing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool MpvEngine::start() {
  // libmpv is started when a clip is first asked for (or ahead of that, beside the event loop, by
  // prepare()), not when the engine is made: a window holds its players from the start, and
  // libmpv with its libraries takes a good part of a second to come up.
  if (started_) return mpv_ != nullptr;
  started_ = true;
  useCNumbers();
  KeepLargeBuffersMapped();
  // The options as they were when the engine was made.
  Core core = preparing_.valid() ? preparing_.get() : makeCore(settings_);
  mpv_ = core.handle;
  if (!mpv_) {
    startError_ = core.error;
    return false;
  }
  if (core.render) {
    // A clip opened ahead: its notices stay in the queue until open() takes the clip (or close()
    // lets it go), so none is read before the clip counts as opening.
    {
      QMutexLocker lock(&renderMutex_);
      render_ = core.render;
    }
    aheadSource_ = core.aheadSource;
    aheadId_ = core.aheadId;
    aheadDamage_ = std::move(core.aheadDamage);
    if (aheadSource_.isEmpty()) listen();
    // The player let go of its clip before the core was taken.
    if (dropAheadOnStart_) dropAhead();
  } else {
    listen();
    setRenderer(false, nullptr, nullptr);
  }
  // What was set before libmpv started.
  if (speed_ != 1.0) setSpeed(speed_);
  if (gain_ != 1.0) setGain(gain_);
  if (muted_) setMute(true);
  if (!keepAspect_) setKeepAspect(false);
  applyAudioFilter();
  return true;
}

bool MpvEngine::valid() { return start(); }

void MpvEngine::listen() {
  aheadSource_.clear();
  mpv_set_wakeup_callback(
      mpv_,
      [](void* self) {
        auto* e = static_cast<MpvEngine*>(self);
        e->wake();
        e->queueDrain();
      },
      this);
  QMutexLocker lock(&renderMutex_);
  if (!render_) return;
  mpv_render_context_set_update_callback(render_, &MpvEngine::frameWaiting, this);
  // The frame the worker drew last is drawn again here.
  frameDirty_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        serviceFrame();
        emit frameReady();
      },
      Qt::QueuedConnection);
}

void MpvEngine::frameWaiting(void* self) {
  auto* e = static_cast<MpvEngine*>(self);
  e->frameDirty_ = true;
  e->wake();
  QMetaObject::invokeMethod(
      e,
      [e] {
        e->serviceFrame();
        emit e->frameReady();
      },
      Qt::QueuedConnection);
}

mpv_handle* MpvEngine::handle() {
  start();
  return mpv_;
}

MpvEngine::~MpvEngine() {
  // A core made ahead that nothing took.
  if (preparing_.valid()) {
    const Core core = preparing_.get();
    if (core.render) mpv_render_context_free(core.render);
    if (core.handle) mpv_terminate_destroy(core.handle);
  }
  if (!mpv_) return;
  mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
  freeRenderer();
  mpv_terminate_destroy(mpv_);
  mpv_ = nullptr;
}

void MpvEngine::queueDrain() {
  // Called on an mpv thread: hand over to the owner's thread through the event loop.
  QMetaObject::invokeMethod(this, [this] { drainEvents(); }, Qt::QueuedConnection);
}

void MpvEngine::drainEvents() {
  if (!mpv_) return;
  for (;;) {
    mpv_event* ev = mpv_wait_event(mpv_, 0);
    if (ev->event_id == MPV_EVENT_NONE) break;
    handleEvent(*ev);
  }
}

void MpvEngine::setRenderer(bool openGL, GetProcAddress getProc, void* getProcCtx) {
  QMutexLocker lock(&renderMutex_);
  if (render_) {
    mpv_render_context_set_update_callback(render_, nullptr, nullptr);
    mpv_render_context_free(render_);
    render_ = nullptr;
  }
  int advanced = 0;
  mpv_opengl_init_params gl{};
  gl.get_proc_address = getProc;
  gl.get_proc_address_ctx = getProcCtx;
  mpv_render_param params[4];
  int n = 0;
  if (openGL) {
    params[n++] = {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)};
    params[n++] = {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl};
  } else {
    params[n++] = {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)};
  }
  params[n++] = {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced};
  params[n++] = {MPV_RENDER_PARAM_INVALID, nullptr};
  if (mpv_render_context_create(&render_, mpv_, params) < 0) {
    render_ = nullptr;
    return;
  }
  mpv_render_context_set_update_callback(render_, &MpvEngine::frameWaiting, this);
}

void MpvEngine::serviceFrame() {
  if (!frameDirty_.exchange(false)) return;
  if (glAttached_) {
    if (glRedraw_) glRedraw_();
    return;
  }
  QSize size = frameSize_;
  // Without a picture area, the clip's own size; while that is not known yet, the size drawn
  // last (each change of size costs the renderer a new scaler).
  if (!size.isValid() || size.isEmpty()) {
    if (info_.width > 0 && info_.height > 0) size = QSize(info_.width, info_.height);
    else if (core_.demuxWidth > 0 && core_.demuxHeight > 0) size = QSize(core_.demuxWidth, core_.demuxHeight);
    else if (!frame_.isNull()) size = frame_.size();
    else size = QSize(64, 64);
  }
  if (frame_.size() != size) frame_ = QImage(size, QImage::Format_RGB32);
  renderSoftware(frame_);
}

void MpvEngine::wake() {
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    woken_ = true;
  }
  wakeCondition_.notify_one();
}

mpv_event* MpvEngine::waitEvent(double seconds) {
  // Both libmpv's event callback and its frame callback end the wait, so a frame that libmpv
  // holds back until it has been drawn is drawn as soon as it is ready, and an event is taken as
  // soon as it comes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, seconds));
  for (;;) {
    {
      // What comes from here on wakes the wait below: nothing slips in between the look and it.
      std::lock_guard<std::mutex> lock(wakeMutex_);
      woken_ = false;
    }
    serviceFrame();
    mpv_event* ev = mpv_wait_event(mpv_, 0);
    if (ev->event_id != MPV_EVENT_NONE || std::chrono::steady_clock::now() >= deadline) return ev;
    std::unique_lock<std::mutex> lock(wakeMutex_);
    if (!wakeCondition_.wait_until(lock, deadline, [this] { return woken_; })) return ev;
  }
}

void MpvEngine::freeRenderer() {
  QMutexLocker lock(&renderMutex_);
  if (!render_) return;
  mpv_render_context_set_update_callback(render_, nullptr, nullptr);
  mpv_render_context_free(render_);
  render_ = nullptr;
}

bool MpvEngine::attachOpenGL(GetProcAddress getProc, void* getProcCtx) {
  if (!start()) return false;
  // A clip opened ahead would lose its picture with the renderer it was opened with: the first
  // open opens it again.
  dropAhead();
  setRenderer(true, getProc, getProcCtx);
  glAttached_ = render_ != nullptr;
  if (!glAttached_) {
    setRenderer(false, nullptr, nullptr);
    return false;
  }
  // A clip opened before the picture surface existed lost its video track when the renderer
  // changed; pick it again.
  if (state_ == LoadState::Loaded && videoTrack_ > 0)
    mpv_set_property_string(mpv_, "vid", QByteArray::number(videoTrack_).constData());
  return true;
}

void MpvEngine::detachOpenGL(bool fallBackToSoftware) {
  if (!glAttached_) return;
  glAttached_ = false;
  freeRenderer();
  if (!fallBackToSoftware) return;
  if (mpv_) setRenderer(false, nullptr, nullptr);
  if (state_ == LoadState::Loaded && videoTrack_ > 0)
    mpv_set_property_string(mpv_, "vid", QByteArray::number(videoTrack_).constData());
}

void MpvEngine::renderOpenGL(int fbo, int w, int h) {
  QMutexLocker lock(&renderMutex_);
  if (!render_ || !glAttached_) return;
  mpv_opengl_fbo target{fbo, w, h, 0};
  int flip = 1;
  mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                               {MPV_RENDER_PARAM_FLIP_Y, &flip},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  mpv_render_context_render(render_, params);
}

bool MpvEngine::renderTo(QImage& target) {
  if (!render_ || glAttached_ || target.isNull()) return false;
  if (!frameDirty_ && !frame_.isNull() && frame_.size() == target.size()) {
    target = frame_;
    return true;
  }
  frameDirty_ = false;
  if (!renderSoftware(target)) return false;
  frame_ = target;
  return true;
}

bool MpvEngine::renderSoftware(QImage& target) {
  QMutexLocker lock(&renderMutex_);
  if (!render_ || glAttached_ || target.isNull()) return false;
  if (target.format() != QImage::Format_RGB32) target = target.convertToFormat(QImage::Format_RGB32);
  // The software renderer wants rows aligned to 64 bytes; QImage aligns to 4, so render into an
  // aligned buffer when the width does not give that by itself.
  const int w = target.width(), h = target.height();
  int size[2] = {w, h};
  char format[] = "bgr0";
  size_t stride = (static_cast<size_t>(w) * 4 + 63) / 64 * 64;
  uchar* pixels = nullptr;
  if (static_cast<size_t>(target.bytesPerLine()) == stride &&
      reinterpret_cast<uintptr_t>(target.bits()) % 64 == 0) {
    pixels = target.bits();
  } else {
    // QImage cannot be told its stride without its own buffer: use a separate aligned block.
    std::vector<uchar> buffer(stride * h + 64);
    uchar* base = buffer.data() + (64 - reinterpret_cast<uintptr_t>(buffer.data()) % 64) % 64;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, base},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_render(render_, params) < 0) return false;
    for (int y = 0; y < h; ++y) std::memcpy(target.scanLine(y), base + y * stride, size_t(w) * 4);
    return true;
  }
  mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                               {MPV_RENDER_PARAM_SW_FORMAT, format},
                               {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                               {MPV_RENDER_PARAM_SW_POINTER, pixels},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  return mpv_render_context_render(render_, params) >= 0;
}

bool MpvEngine::canDemux(const QString& format) const {
  if (!const_cast<MpvEngine*>(this)->start()) return false;
  return demuxerListed(mpv_, format.toUtf8().constData());
}

QString MpvEngine::versionText() const {
  // An engine that has not started does not start for a text the library gave already.
  if (!started_)
    if (QString known = noted(); !known.isEmpty()) return known;
  if (!const_cast<MpvEngine*>(this)->start()) return {};
  QString text = versionOf(mpv_);
  noteVersion(text);
  return text;
}

void MpvEngine::failOpen(const QString& text) {
  state_ = LoadState::Failed;
  error_ = text;
  info_ = {};
  emit openFailed();
}

void MpvEngine::open(const QString& source) {
  ++opens_;
  // A clip opened ahead is taken when this is it; its notices, waiting in the queue, are read from
  // here on as those of any clip. Another name lets it go as the new clip replaces it.
  const bool ahead = start() && !aheadSource_.isEmpty();
  const bool takeAhead = ahead && source == aheadSource_;
  const int64_t aheadId = aheadId_;
  if (ahead) listen();
  if (!takeAhead) drainEvents();
  source_ = source;
  info_ = {};
  error_.clear();
  position_ = 0;
  seeking_ = false;
  atEnd_ = false;
  videoTrack_ = 0;
  restarted_ = false;
  fileLoaded_ = false;
  bufferedOpen_ = false;
  origin_ = 0;
  damageCheck_ = {};
  core_ = {};
  buffering_ = isAddress(source) ? 0 : 100;
  paused_ = true;
  pauseAsked_ = true;
  playAskedSinceSeek_ = false;
  if (!start()) {
    failOpen(startError_.isEmpty()
                 ? QStringLiteral("The media engine (libmpv) could not be started.")
                 : QStringLiteral("The media engine (libmpv) could not be started: %1.").arg(startError_));
    return;
  }
  // A part the clip before repeated is no part of this one.
  repeatPart(std::nullopt);
  if (!isAcceptableSource(source)) {
    failOpen(QStringLiteral("\"%1\" is neither a local file nor an http, https, mms, rtsp or rtmp "
                            "address.").arg(source));
    return;
  }
  QString target = source;
  if (!isAddress(source)) {
    const LocalClip clip = LookAtLocalClip(source);
    if (!clip.exists) {
      failOpen(QStringLiteral("The file \"%1\" does not exist.").arg(source));
      return;
    }
    if (!clip.readableFile) {
      failOpen(QStringLiteral("The file \"%1\" cannot be read.").arg(source));
      return;
    }
    target = NameToQString(clip.path);
  }
  if (takeAhead) {
    state_ = LoadState::Opening;
    damageCheck_ = std::move(aheadDamage_);
    expectedId_ = aheadId;
    startedId_ = -1;
    redirected_ = false;
    return;
  }
  // The clip's start is checked for damage while libmpv opens it.
  if (!isAddress(source)) damageCheck_ = DamageCheck(QStringToName(target));
  // A meter nobody reads any more stays out of the new clip's filters.
  applyAudioFilter();
  state_ = LoadState::Opening;
  mpv_set_property_string(mpv_, "pause", "yes");
  const std::string t = QStringToName(target);
  const char* cmd[] = {"loadfile", t.c_str(), "replace", nullptr};
  mpv_node result{};
  expectedId_ = -1;
  startedId_ = -1;
  redirected_ = false;
  if (mpv_command_ret(mpv_, cmd, &result) < 0) {
    failOpen(QStringLiteral("The clip \"%1\" could not be opened.").arg(source));
    return;
  }
  if (result.format == MPV_FORMAT_NODE_MAP) {
    for (int k = 0; k < result.u.list->num; ++k) {
      if (std::strcmp(result.u.list->keys[k], "playlist_entry_id") == 0 &&
          result.u.list->values[k].format == MPV_FORMAT_INT64)
        expectedId_ = result.u.list->values[k].u.int64;
    }
  }
  mpv_free_node_contents(&result);
}

Engine::LoadState MpvEngine::waitForOpen(int timeoutMs) {
  // The clip counts as loaded once its first picture is on show (or its sound has started), so
  // positions count from that picture and a file that holds no decodable picture is found out
  // before anyone plays it. A clip whose start the check finds damaged is refused as soon as the
  // check says so: libmpv may go on looking for a picture in such a file for as long as it is let.
  // Meanwhile the program's events run, between short looks at the open; a handler that opens
  // or closes a clip of this engine ends the wait for this one.
  QDeadlineTimer deadline(timeoutMs);
  const quint64 open = opens_;
  auto waiting = [&] { return mpv_ && state_ == LoadState::Opening && opens_ == open; };
  while (waiting() && !deadline.hasExpired()) {
    if (const auto damage = damageCheck_.answerNow(); damage && !damage->empty()) {
      refuseDamaged(QString::fromStdString(*damage));
      break;
    }
    const qint64 wait = std::min<qint64>(deadline.remainingTime(), kOpenLookMs.count());
    mpv_event* ev = waitEvent(std::max<qint64>(1, wait) / 1000.0);
    if (ev->event_id != MPV_EVENT_NONE) handleEvent(*ev);
    if (waiting()) RunEventsWhileOpening();
  }
  return state_;
}

template <class F>
auto MpvEngine::askCore(F ask) const {
  // The window's thread draws the pictures. While one waits to be drawn, libmpv's core can be
  // held up by it (libmpv gives up waiting after 0.2 s), so a question to the core from here goes
  // through a thread of its own while this one goes on drawing.
  if (QThread::currentThread() != thread() || !render_) return ask();
  auto* self = const_cast<MpvEngine*>(this);
  self->serviceFrame();
  auto answer = std::async(std::launch::async, std::move(ask));
  while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) self->serviceFrame();
  return answer.get();
}

bool MpvEngine::reopenWithBuffer() {
  // A file on a web server that serves no byte ranges comes once, from its start to its end: a
  // reader that must go back (an MP4 whose index lies behind its pictures) waits for ever for bytes
  // the link has passed. Such a file of a known size is opened again with a byte buffer that keeps
  // all of it, so that the reader goes back inside the buffer. A live stream has no size and plays
  // as it comes.
  if (bufferedOpen_ || !isAddress(source_)) return false;
  const auto [seekable, size] = askCore([h = mpv_] {
    return std::pair{readFlag(h, "seekable", true), readInt(h, "file-size", -1)};
  });
  if (seekable || size <= 0) return false;
  bufferedOpen_ = true;
  // The buffer keeps half of itself behind the reading point; libmpv takes at most 512 MiB.
  constexpr int64_t kMaxBuffer = int64_t(512) << 20;
  const int64_t bytes = std::min(kMaxBuffer, 2 * size + (int64_t(1) << 20));
  const QByteArray url = source_.toUtf8();
  const QByteArray options = "stream-buffer-size=" + QByteArray::number(qlonglong(bytes));
  mpv_node args[4];
  const char* keys[4] = {"name", "url", "flags", "options"};
  const char* values[4] = {"loadfile", url.constData(), "replace", options.constData()};
  for (int i = 0; i < 4; ++i) {
    args[i].format = MPV_FORMAT_STRING;
    args[i].u.string = const_cast<char*>(values[i]);
  }
  mpv_node_list list{4, args, const_cast<char**>(keys)};
  mpv_node command{};
  command.format = MPV_FORMAT_NODE_MAP;
  command.u.list = &list;
  mpv_node result{};
  if (mpv_command_node(mpv_, &command, &result) < 0) return false;
  if (const mpv_node* id = member(result, "playlist_entry_id"); id && id->format == MPV_FORMAT_INT64) {
    expectedId_ = id->u.int64;
    startedId_ = -1;
  }
  mpv_free_node_contents(&result);
  return true;
}

void MpvEngine::finishOpen() {
  // Reached at the first picture (or at the end of a file that showed none). Until then libmpv
  // may be waiting for its first frame to be drawn on this thread, and a synchronous call would
  // stall until its wait times out; from here on the core can answer at once.
  readCore();
  restarted_ = true;
  if (core_.hasVideo) origin_ = std::max(0.0, readDouble("time-pos", 0));
  position_ = 0;
  refreshInfo();
  const bool noPicture = !isAddress(source_) && info_.hasVideo && core_.videoWidth <= 0;
  const QString damage = noPicture ? QStringLiteral("no picture in it can be decoded") : damageFound();
  if (!damage.isEmpty()) return refuseDamaged(damage);
  state_ = LoadState::Loaded;
  updateBuffering();
  applyAudioFilter();  // a balance set while the clip opened
  emit opened();
}

QString MpvEngine::damageFound() {
  // The check does on a thread of its own what libmpv has done up to the first picture: it has
  // answered by now, unless the file system holds it up, and it ends within its own bound.
  return QString::fromStdString(damageCheck_.take());
}

void MpvEngine::refuseDamaged(const QString& damage) {
  const QString name = source_;
  close();
  source_ = name;
  failOpen(QStringLiteral("The clip \"%1\" is damaged or incomplete (%2).").arg(name, damage));
}

void MpvEngine::dropAhead() {
  if (aheadSource_.isEmpty()) return;
  aheadDamage_ = {};
  listen();
  const char* cmd[] = {"stop", nullptr};
  mpv_command(mpv_, cmd);
}

void MpvEngine::close() {
  // A clip opened ahead that nothing took (once the core is taken, when it is still being made).
  dropAhead();
  if (!started_ && preparing_.valid()) dropAheadOnStart_ = true;
  if (mpv_ && state_ != LoadState::Empty) {
    const char* cmd[] = {"stop", nullptr};
    mpv_command(mpv_, cmd);
  }
  if (repeatedPart_) repeatPart(std::nullopt);
  damageCheck_ = {};
  expectedId_ = -1;
  startedId_ = -1;
  state_ = LoadState::Empty;
  source_.clear();
  info_ = {};
  error_.clear();
  position_ = 0;
  seeking_ = false;
  atEnd_ = false;
  buffering_ = 100;
}

void MpvEngine::handleEvent(const mpv_event& ev) {
  switch (ev.event_id) {
    case MPV_EVENT_START_FILE: {
      auto* start = static_cast<mpv_event_start_file*>(ev.data);
      if (start->playlist_entry_id == expectedId_) {
        startedId_ = expectedId_;
      } else if (redirected_ && state_ == LoadState::Opening) {
        // A playlist file named its entries; the first of them is our clip now.
        expectedId_ = startedId_ = start->playlist_entry_id;
        redirected_ = false;
      }
      break;
    }
    case MPV_EVENT_FILE_LOADED:
      // Loaded, but the first picture is still on its way: opened() follows with it.
      if (state_ == LoadState::Opening && startedId_ == expectedId_ && expectedId_ >= 0) {
        if (reopenWithBuffer()) break;
        fileLoaded_ = true;
      }
      break;
    case MPV_EVENT_END_FILE: {
      auto* end = static_cast<mpv_event_end_file*>(ev.data);
      if (end->playlist_entry_id != expectedId_ || expectedId_ < 0) break;  // an earlier clip
      if (end->reason == MPV_END_FILE_REASON_REDIRECT) {
        redirected_ = true;  // a playlist goes on with its entry
        break;
      }
      if (state_ == LoadState::Opening && end->reason != MPV_END_FILE_REASON_STOP) {
        QString why = end->reason == MPV_END_FILE_REASON_ERROR
                          ? QString::fromUtf8(mpv_error_string(end->error))
                          : QStringLiteral("it holds no playable sound or picture");
        failOpen(QStringLiteral("The clip \"%1\" could not be played: %2.").arg(source_, why));
      } else if (state_ == LoadState::Loaded && end->reason == MPV_END_FILE_REASON_ERROR) {
        state_ = LoadState::Failed;
        error_ = QStringLiteral("Playing \"%1\" failed: %2.")
                     .arg(source_, QString::fromUtf8(mpv_error_string(end->error)));
        emit openFailed();
      }
      break;
    }
    case MPV_EVENT_VIDEO_RECONFIG:
    case MPV_EVENT_AUDIO_RECONFIG:
      infoFromCore();
      break;
    case MPV_EVENT_PLAYBACK_RESTART:
      if (state_ == LoadState::Opening && fileLoaded_) {
        // The first picture after loading: its time is position 0 from now on.
        finishOpen();
        break;
      }
      if (state_ != LoadState::Loaded) break;
      position_ = std::max(0.0, readDouble("time-pos", origin_) - origin_);
      if (seeking_) {
        // A restart may still belong to an earlier seek: done only once the picture is where
        // the last seek asked for (first frame at or after the target, or the clip's end).
        double frame = info_.frameRate > 0 ? 1.0 / info_.frameRate : 0.05;
        // While playing, the picture moves on between the restart and its handling here: as far
        // as the clip can have played since the seek was asked for. Whether it was let play comes
        // from what this engine asked, not from paused_: libmpv's pause notices come late, and a
        // stale "paused" handled just before the restart would take the picture that has played on
        // for one that missed the target, and no other restart would end the wait.
        const double played = playAskedSinceSeek_ ? speed_ * double(seekClock_.elapsed()) / 1000.0 : 0.0;
        bool there = !info_.durationKnown || std::fabs(position_ - seekTarget_) <= frame + 1e-3 ||
                     (position_ >= seekTarget_ - frame - 1e-3 &&
                      position_ <= seekTarget_ + frame + played + 1e-3) ||
                     (info_.durationKnown && seekTarget_ >= info_.duration - frame - 1e-3 &&
                      position_ >= info_.duration - 2 * frame) ||
                     readFlag(mpv_, "eof-reached", false);
        if (there) {
          seeking_ = false;
          emit positionChanged();
          emit seekFinished();
        }
      } else {
        emit positionChanged();
      }
      break;
    case MPV_EVENT_PROPERTY_CHANGE: {
      // The values come with the events: no call back into libmpv here, which could stall
      // while libmpv waits for a frame to be drawn.
      auto* p = static_cast<mpv_event_property*>(ev.data);
      const bool isDouble = p->format == MPV_FORMAT_DOUBLE, isFlag = p->format == MPV_FORMAT_FLAG;
      const double number = isDouble ? *static_cast<double*>(p->data) : 0;
      const bool flag = isFlag && *static_cast<int*>(p->data) != 0;
      switch (ev.reply_userdata) {
        case kTimePos:
          if (isDouble && state_ == LoadState::Loaded && !seeking_) {
            position_ = std::max(0.0, number - origin_);
            emit positionChanged();
          }
          break;
        case kEofReached:
          if (state_ == LoadState::Opening && fileLoaded_ && flag) {
            atEnd_ = true;
            finishOpen();  // the file ended before any picture showed
          } else if (state_ == LoadState::Loaded && flag && !atEnd_) {
            atEnd_ = true;
            position_ = std::max(0.0, readDouble("time-pos", position_ + origin_) - origin_);
            emit reachedEnd();
          } else if (!flag) {
            atEnd_ = false;
          }
          break;
        case kDuration:
          core_.duration = isDouble ? number : -1;
          infoFromCore();
          break;
        case kSeekable:
          core_.seekable = flag;
          infoFromCore();
          break;
        case kBuffering:
          core_.cacheFill = p->format == MPV_FORMAT_INT64 ? *static_cast<int64_t*>(p->data) : 100;
          if (state_ != LoadState::Empty && state_ != LoadState::Failed) updateBuffering();
          break;
        case kPausedForCache:
          core_.pausedForCache = flag;
          if (state_ != LoadState::Empty && state_ != LoadState::Failed) updateBuffering();
          break;
        case kPause:
          if (isFlag) paused_ = flag;
          break;
        case kTrackList:
          if (p->format == MPV_FORMAT_NODE) readTracks(*static_cast<mpv_node*>(p->data));
          infoFromCore();
          break;
        case kVideoParams: {
          const mpv_node* n = p->format == MPV_FORMAT_NODE ? static_cast<mpv_node*>(p->data) : nullptr;
          core_.videoWidth = n ? int(nodeNumber(member(*n, "w"), 0)) : 0;
          core_.videoHeight = n ? int(nodeNumber(member(*n, "h"), 0)) : 0;
          infoFromCore();
          break;
        }
        case kContainerFps:
          core_.containerFps = isDouble ? number : 0;
          infoFromCore();
          break;

        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

void MpvEngine::infoFromCore() {
  if (state_ != LoadState::Loaded) return;
  const ClipInfo before = info_;
  refreshInfo();
  const ClipInfo& i = info_;
  if (i.durationKnown != before.durationKnown || i.duration != before.duration ||
      i.frameRate != before.frameRate || i.width != before.width || i.height != before.height ||
      i.hasVideo != before.hasVideo || i.hasAudio != before.hasAudio || i.seekable != before.seekable)
    emit infoChanged();
}

void MpvEngine::readTracks(const mpv_node& list) {
  core_.hasVideo = core_.hasAudio = false;
  core_.videoTrack = core_.demuxWidth = core_.demuxHeight = 0;
  core_.demuxFps = 0;
  if (list.format != MPV_FORMAT_NODE_ARRAY) return;
  for (int t = 0; t < list.u.list->num; ++t) {
    const mpv_node& track = list.u.list->values[t];
    const QString type = nodeText(member(track, "type"));
    if (type == QLatin1String("video") && !nodeFlag(member(track, "albumart"))) {
      if (core_.hasVideo) continue;
      core_.hasVideo = true;
      core_.videoTrack = int(nodeNumber(member(track, "id"), 0));
      core_.demuxWidth = int(nodeNumber(member(track, "demux-w"), 0));
      core_.demuxHeight = int(nodeNumber(member(track, "demux-h"), 0));
      core_.demuxFps = nodeNumber(member(track, "demux-fps"), 0);
    } else if (type == QLatin1String("audio")) {
      core_.hasAudio = true;
    }
  }
}

void MpvEngine::readCore() {
  core_.duration = readDouble("duration", -1);
  core_.seekable = readFlag(mpv_, "seekable", false);
  core_.videoWidth = int(readInt(mpv_, "video-params/w", 0));
  core_.videoHeight = int(readInt(mpv_, "video-params/h", 0));
  core_.containerFps = readDouble("container-fps", 0);
  core_.cacheFill = readInt(mpv_, "cache-buffering-state", 100);
  core_.pausedForCache = readFlag(mpv_, "paused-for-cache", false);
  mpv_node list{};
  if (mpv_get_property(mpv_, "track-list", MPV_FORMAT_NODE, &list) >= 0) {
    readTracks(list);
    mpv_free_node_contents(&list);
  }
}

void MpvEngine::updateBuffering() {
  // A stream that still connects stays below 100 until its first picture.
  if (state_ == LoadState::Opening && !core_.pausedForCache) return;
  int before = buffering_;
  buffering_ = core_.pausedForCache ? int(std::clamp<int64_t>(core_.cacheFill, 0, 99)) : 100;
  if (buffering_ != before) emit bufferingChanged(buffering_);
}

double MpvEngine::readDouble(const char* name, double fallback) const {
  double v = 0;
  if (!mpv_ || mpv_get_property(mpv_, name, MPV_FORMAT_DOUBLE, &v) < 0) return fallback;
  return v;
}

void MpvEngine::refreshInfo() {
  ClipInfo i;
  double d = core_.duration - origin_;
  // Before the first picture a stream's length is a guess from its first packets.
  i.durationKnown = core_.duration > 0 && d > 0 && restarted_;
  i.duration = i.durationKnown ? d : 0;
  i.seekable = core_.seekable;
  i.hasVideo = core_.hasVideo;
  i.hasAudio = core_.hasAudio;
  videoTrack_ = core_.videoTrack;
  if (i.hasVideo) {
    i.width = core_.videoWidth > 0 && core_.videoHeight > 0 ? core_.videoWidth : core_.demuxWidth;
    i.height = core_.videoWidth > 0 && core_.videoHeight > 0 ? core_.videoHeight : core_.demuxHeight;
    i.frameRate = core_.containerFps > 0 ? core_.containerFps : core_.demuxFps;
  }
  info_ = i;
}

void MpvEngine::setPaused(bool paused) {
  if (!mpv_ || state_ != LoadState::Loaded) return;
  paused_ = paused;
  pauseAsked_ = paused;
  if (!paused) playAskedSinceSeek_ = true;
  mpv_set_property_string(mpv_, "pause", paused ? "yes" : "no");
}

void MpvEngine::seek(double seconds) {
  if (!mpv_ || state_ != LoadState::Loaded) return;
  if (seconds < 0) seconds = 0;
  seekTarget_ = seconds;
  seeking_ = true;
  seekClock_.start();
  playAskedSinceSeek_ = !pauseAsked_;
  atEnd_ = false;
  QByteArray t = QByteArray::number(seconds + origin_, 'f', 6);
  const char* cmd[] = {"seek", t.constData(), "absolute+exact", nullptr};
  if (mpv_command(mpv_, cmd) < 0) seeking_ = false;
}

bool MpvEngine::waitForSeek(int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (mpv_ && seeking_ && state_ == LoadState::Loaded && !deadline.hasExpired()) {
    mpv_event* ev = waitEvent(std::max<qint64>(1, deadline.remainingTime()) / 1000.0);
    if (ev->event_id != MPV_EVENT_NONE) handleEvent(*ev);
  }
  return !seeking_;
}

// Speed, volume and mute are libmpv's settings, kept from clip to clip: each is sent only when it
// differs from what libmpv has, since every set waits for libmpv's core, which is busiest just as
// a clip opens.
void MpvEngine::setSpeed(double rate) {
  if (!(rate > 0)) return;
  speed_ = rate;
  if (!mpv_ || rate == appliedSpeed_) return;
  if (mpv_set_property(mpv_, "speed", MPV_FORMAT_DOUBLE, &rate) >= 0) appliedSpeed_ = rate;
}

void MpvEngine::setGain(double gain) {
  gain_ = gain;
  // mpv's volume is a percentage on a cubic curve: amplitude = (volume / 100)^3.
  double volume = 100.0 * std::cbrt(std::clamp(gain, 0.0, 1.0));
  if (!mpv_ || volume == appliedVolume_) return;
  if (mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &volume) >= 0) appliedVolume_ = volume;
}

void MpvEngine::setMute(bool muted) {
  muted_ = muted;
  if (!mpv_ || muted == appliedMute_) return;
  int flag = muted ? 1 : 0;
  if (mpv_set_property(mpv_, "mute", MPV_FORMAT_FLAG, &flag) >= 0) appliedMute_ = muted;
}

void MpvEngine::setBalance(double pan) {
  pan = std::clamp(pan, -1.0, 1.0);
  if (pan == pan_) return;
  pan_ = pan;
  applyAudioFilter();
}

void MpvEngine::setKeepAspect(bool on) {
  keepAspect_ = on;
  if (mpv_) mpv_set_property_string(mpv_, "keepaspect", on ? "yes" : "no");
}

bool MpvEngine::repeatPart(std::optional<std::pair<double, double>> part) {
  if (!mpv_ || (part && state_ != LoadState::Loaded)) return false;
  if (part == repeatedPart_) return true;
  // libmpv's A-B loop: it goes back to A when playback reaches B, on its own threads.
  const QByteArray a = part ? QByteArray::number(part->first + origin_, 'f', 6) : QByteArray("no");
  const QByteArray b = part ? QByteArray::number(part->second + origin_, 'f', 6) : QByteArray("no");
  if (mpv_set_property_string(mpv_, "ab-loop-a", a.constData()) < 0 ||
      mpv_set_property_string(mpv_, "ab-loop-b", b.constData()) < 0) {
    repeatedPart_.reset();
    return false;
  }
  repeatedPart_ = part;
  return true;
}

void MpvEngine::applyAudioFilter() {
  if (!mpv_) return;
  QString graph;
  if (pan_ != 0) {
    // Balance: the far side is attenuated linearly, the near side stays at the clip's level.
    // Mono and stereo pass as they are and other layouts are mixed to stereo; the gains then
    // name the channels, so that a mono clip's one channel (front centre) goes to both sides
    // at its own level (a mix to stereo first would put it 3 dB lower on each).
    const double left = pan_ > 0 ? 1.0 - pan_ : 1.0;
    const double right = pan_ < 0 ? 1.0 + pan_ : 1.0;
    graph = QStringLiteral("@balance:lavfi=[aformat=channel_layouts=mono|stereo,"
                           "pan=stereo|FL=%1*FL+%1*FC|FR=%2*FR+%2*FC]")
                .arg(left, 0, 'f', 6)
                .arg(right, 0, 'f', 6);
  }
  // The level meter: the peak of each block of sound, read back by peakDecibels().
  if (meterWanted()) {
    if (!graph.isEmpty()) graph += QLatin1Char(',');
    graph += QStringLiteral("@meter:lavfi=[astats=metadata=1:reset=1]");
  }
  if (graph == audioFilter_) return;
  // While a clip opens libmpv may wait for its first frame to be drawn on this thread: the
  // filter follows once the first picture is on show (finishOpen).
  if (state_ == LoadState::Opening) return;
  audioFilter_ = graph;
  mpv_set_property_string(mpv_, "af", graph.toUtf8().constData());
}

namespace {
// How long the meter stays in the filters after the last reading: a clip opened later than that
// opens without it.
constexpr qint64 kMeterIdleMs = 2000;
}  // namespace

bool MpvEngine::meterWanted() const { return meterAsked_.isValid() && meterAsked_.elapsed() < kMeterIdleMs; }

std::optional<double> MpvEngine::peakDecibels() {
  meterAsked_.start();
  if (!mpv_ || state_ != LoadState::Loaded || paused() || atEnd() || muted_) return std::nullopt;
  if (!audioFilter_.contains(QLatin1String("@meter:"))) {
    // The first reading puts the meter in; it measures from the next block of sound on.
    applyAudioFilter();
    return std::nullopt;
  }
  mpv_node node;
  if (mpv_get_property(mpv_, "af-metadata/meter", MPV_FORMAT_NODE, &node) < 0) return std::nullopt;
  std::optional<double> db;
  if (node.format == MPV_FORMAT_NODE_MAP)
    for (int i = 0; i < node.u.list->num; ++i)
      if (std::strcmp(node.u.list->keys[i], "lavfi.astats.Overall.Peak_level") == 0 &&
          node.u.list->values[i].format == MPV_FORMAT_STRING) {
        bool ok = false;
        const double v = QString::fromUtf8(node.u.list->values[i].u.string).toDouble(&ok);
        if (ok) db = v;  // "-inf" for silence does not parse: no level
      }
  mpv_free_node_contents(&node);
  return db;
}

int MpvEngine::bufferingPercent() const { return state_ == LoadState::Loaded ? buffering_ : (isAddress(source_) ? buffering_ : 100); }

std::optional<double> MpvEngine::statistic(Statistic which) const {
  if (!mpv_ || state_ != LoadState::Loaded) return std::nullopt;
  switch (which) {
    case Statistic::ReceptionRate: {
      // Only a network clip has a download rate; bytes per second in mpv.
      if (!isAddress(source_)) return std::nullopt;
      int64_t bytes = 0;
      if (mpv_get_property(mpv_, "cache-speed", MPV_FORMAT_INT64, &bytes) < 0) return std::nullopt;
      return double(bytes) * 8.0;
    }
    case Statistic::ConnectedBandwidth:
    case Statistic::PacketsLost:
      return std::nullopt;  // libmpv does not measure these
  }
  return std::nullopt;
}


int MpvEngine::trackCount() const {
  if (!mpv_ || state_ != LoadState::Loaded) return 0;
  return askCore([h = mpv_] { return int(readInt(h, "track-list/count", 0)); });
}

QString MpvEngine::trackDescription(int index) const {
  if (index < 1 || index > trackCount()) return {};
  const QByteArray base = "track-list/" + QByteArray::number(index - 1) + "/";
  const auto [type, codec, decoder] = askCore([h = mpv_, base] {
    return std::tuple{mpvText(h, base + "type"), mpvText(h, base + "codec"), mpvText(h, base + "decoder-desc")};
  });
  QString text = type.isEmpty() ? codec : type + QStringLiteral(": ") + codec;
  if (!decoder.isEmpty()) text += QStringLiteral(" (") + decoder + QStringLiteral(")");
  return text;
}

std::optional<QString> MpvEngine::metadata(const QString& key) const {
  if (!mpv_ || state_ != LoadState::Loaded) return std::nullopt;
  QByteArray name = "metadata/by-key/" + key.toUtf8();
  char* s = mpv_get_property_string(mpv_, name.constData());
  if (!s) return std::nullopt;
  QString out = QString::fromUtf8(s);
  mpv_free(s);
  return out;
}

}  // namespace vyro::media
