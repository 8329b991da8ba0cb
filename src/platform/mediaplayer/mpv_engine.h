#pragma once
#include "platform/mediaplayer/damage_check.h"
#include "platform/mediaplayer/engine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <cstdint>

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;
struct mpv_node;

namespace vyro {
class SharedLibrary;
}

namespace vyro::media {

// libmpv, opened when the first engine starts.
SharedLibrary& mpvLibrary();

// While one lives, threads other than the one that made it wait before they begin loading libmpv
// or the display's OpenGL driver (at most a few seconds). Making a thread waits while another
// thread loads libraries (the dynamic loader's lock), so the start makes all the threads that load
// them while holding this, and lets them begin together.
class LibraryLoadsHeld {
 public:
  LibraryLoadsHeld();
  ~LibraryLoadsHeld();
  LibraryLoadsHeld(const LibraryLoadsHeld&) = delete;
  LibraryLoadsHeld& operator=(const LibraryLoadsHeld&) = delete;
};
// Waits while a LibraryLoadsHeld made on another thread lives.
void waitWhileLibraryLoadsHeld();

// Process-wide settings of the libmpv engines, read when an engine is made.
struct MpvSettings {
  // Audio outputs tried in order. Tests use "null" (real time, no device) or "pcm".
  QString audioOutput = QStringLiteral("pipewire,pulse,alsa,null");
  // With audioOutput "pcm": the WAV file the sound is written to.
  QString pcmFile;
  // Bound of a network connection attempt, seconds.
  int networkTimeoutSeconds = 9;
  // Pictures are drawn through OpenGL even where the display's only OpenGL renderer is a software
  // one (see drawsThroughOpenGL). Read when a picture area first chooses how it draws.
  bool softwareOpenGL = false;
};
MpvSettings& mpvSettings();

// libmpv under the Engine interface. libmpv starts when the engine is first asked for a clip, a
// picture surface or a fact of the library, not when the engine is made. Events of mpv are taken on the thread that owns the
// engine (the user-interface thread), through the Qt event loop; open and seek waits take them
// directly, so no Qt event runs inside a wait.
//
// Pictures are drawn through the render API: the software renderer (renderTo) unless an OpenGL
// surface attaches itself (attachOpenGL) before or after a clip is opened.
class MpvEngine : public Engine {
  Q_OBJECT
 public:
  MpvEngine();
  ~MpvEngine() override;
  MpvEngine(const MpvEngine&) = delete;
  MpvEngine& operator=(const MpvEngine&) = delete;

  // Whether the media library reads `format` (a demuxer name such as "rm"), asked of a libmpv
  // instance of its own that ends with the call.
  static bool libraryReads(const char* format);
  // libmpv refuses to start unless numbers are formatted the C way: sets LC_NUMERIC to "C".
  static void useCNumbers();
  // The options libmpv is started with, in order (the benchmark starts bare libmpv with the same).
  static std::vector<std::pair<QByteArray, QByteArray>> startOptions(const MpvSettings& settings);

  // Starts libmpv if it has not started yet; false when it could not be set up at all (then
  // every open fails and says why).
  bool valid();

  // libmpv's own start (its libraries and its core) on a thread of its own, and with `firstClip`
  // that clip's opening up to its first picture; the first clip, or anything else that needs
  // libmpv, takes the core it made, waiting for it when it is not ready. libmpv's notices of the
  // clip opened ahead wait in the core's queue until open() takes the clip, so its opening (and a
  // damaged file's failure) is judged here as any other clip's.
  void prepare(const QString& firstClip = QString()) override;
  bool preparing() const override;

  void open(const QString& source) override;
  LoadState waitForOpen(int timeoutMs) override;
  void close() override;
  LoadState loadState() const override { return state_; }
  QString errorText() const override { return error_; }
  ClipInfo info() const override { return info_; }

  void setPaused(bool paused) override;
  bool paused() const override { return paused_; }
  void seek(double seconds) override;
  double position() const override { return position_; }
  bool seeking() const override { return seeking_; }
  bool waitForSeek(int timeoutMs) override;
  bool atEnd() const override { return atEnd_; }

  void setSpeed(double rate) override;
  void setGain(double gain) override;
  void setMute(bool muted) override;
  void setBalance(double pan) override;
  void setKeepAspect(bool on) override;
  bool repeatPart(std::optional<std::pair<double, double>> part) override;

  int bufferingPercent() const override;
  std::optional<double> statistic(Statistic which) const override;
  int trackCount() const override;
  QString trackDescription(int index) const override;
  std::optional<QString> metadata(const QString& key) const override;

  bool renderTo(QImage& target) override;
  bool canDemux(const QString& format) const override;
  QString versionText() const override;

  // OpenGL drawing: call with the GL context current. attachOpenGL replaces the software
  // renderer; detachOpenGL (context current again) frees the GL renderer before the context goes,
  // and puts the software renderer back when asked (not when the engine goes next).
  using GetProcAddress = void* (*)(void* ctx, const char* name);
  bool attachOpenGL(GetProcAddress getProc, void* getProcCtx);
  void detachOpenGL(bool fallBackToSoftware = true);
  // Draws into framebuffer object `fbo` of size w x h (bottom-up, as OpenGL counts).
  void renderOpenGL(int fbo, int w, int h);
  bool usesOpenGL() const { return glAttached_; }
  // Draws the newest frame through OpenGL when the engine must have it drawn while no Qt event
  // runs (inside its waits); set by the OpenGL surface, which makes its context current.
  void setOpenGLRedraw(std::function<void()> redraw) { glRedraw_ = std::move(redraw); }
  // Size the software renderer draws frames at between paints.
  void setFrameSize(QSize size) override { frameSize_ = size; }

  // The raw handle (libmpv started), for the benchmark that compares against direct libmpv
  // calls and for tests that read properties the interface does not carry.
  mpv_handle* handle();
  std::optional<double> peakDecibels() override;

 private:
  // A libmpv core made and initialised with the engine's options, or nullptr and why not. Runs on
  // any thread.
  struct Core {
    mpv_handle* handle = nullptr;
    QString error;
    // A clip opened ahead: its software renderer, its name and libmpv's number for it.
    mpv_render_context* render = nullptr;
    QString aheadSource;
    int64_t aheadId = -1;
    DamageCheck aheadDamage;  // its check for damage
  };
  static Core makeCore(const MpvSettings& settings);
  // makeCore, then `source` opened paused up to its first picture (or its failure, or the time
  // bound), its frames drawn as libmpv hands them over. Runs on any thread.
  static Core makeCoreAndOpen(const MpvSettings& settings, const QString& source);
  // Hands the core's notices and frames to this engine (libmpv's callbacks).
  void listen();
  // Lets a clip opened ahead go (libmpv stops it), and listens.
  void dropAhead();
  // libmpv's render-update callback: a frame is waiting to be drawn.
  static void frameWaiting(void* self);
  bool start();
  void drainEvents();
  void handleEvent(const mpv_event& ev);
  // info_ from what libmpv last reported (no call into libmpv).
  void refreshInfo();
  // refreshInfo, and infoChanged() when something changed, once a clip is loaded.
  void infoFromCore();
  // Reads the clip's facts from libmpv directly: only once its first picture is on show.
  void readCore();
  void readTracks(const mpv_node& list);
  void finishOpen();
  // A web file that cannot seek, opened again with a buffer that holds it; false when not needed.
  bool reopenWithBuffer();
  void setRenderer(bool openGL, GetProcAddress getProc, void* getProcCtx);
  void freeRenderer();
  void applyAudioFilter();
  void updateBuffering();
  void failOpen(const QString& text);
  double readDouble(const char* name, double fallback) const;
  void queueDrain();
  // libmpv holds back each frame until it has been drawn: draw it when one is waiting.
  void serviceFrame();
  // Runs ask(), a question to libmpv's core, drawing the pictures that wait meanwhile.
  template <class F>
  auto askCore(F ask) const;
  bool renderSoftware(QImage& target);
  mpv_event* waitEvent(double seconds);
  // Called on libmpv's threads when an event or a frame is waiting: ends a wait in waitEvent.
  void wake();

  MpvSettings settings_;
  bool started_ = false;
  std::future<Core> preparing_;  // the core being made by prepare()
  // A clip opened ahead that no open() has taken yet; libmpv's callbacks wait until one does.
  QString aheadSource_;
  int64_t aheadId_ = -1;
  DamageCheck aheadDamage_;
  bool dropAheadOnStart_ = false;  // close() came while the core was still being made
  QString startError_;        // why libmpv could not be started
  mpv_handle* mpv_ = nullptr;
  mpv_render_context* render_ = nullptr;
  QMutex renderMutex_;
  bool glAttached_ = false;
  std::atomic<bool> frameDirty_{false};
  std::mutex wakeMutex_;
  std::condition_variable wakeCondition_;
  bool woken_ = false;        // an event or a frame came since waitEvent last looked
  QImage frame_;              // the software renderer's latest picture
  QSize frameSize_;
  std::function<void()> glRedraw_;
  bool fileLoaded_ = false;   // libmpv has loaded the clip; its first picture may still be due
  bool bufferedOpen_ = false; // the address was opened again with a buffer that holds it whole
  bool restarted_ = false;    // the first picture after loading is on show
  double origin_ = 0;         // time of the clip's first picture: position 0
  // The check of the opening clip's start for damage, and its answer: what is wrong with the clip,
  // or "" (also when the check could not tell within its bound).
  DamageCheck damageCheck_;
  QString damageFound();
  // Lets the opening clip go and fails the open, the clip being damaged as `damage` says.
  void refuseDamaged(const QString& damage);
  // What libmpv last reported of the clip, from its property events.
  struct CoreFacts {
    double duration = -1;
    bool seekable = false;
    bool hasVideo = false, hasAudio = false;
    int videoTrack = 0;
    int demuxWidth = 0, demuxHeight = 0;
    double demuxFps = 0;
    int videoWidth = 0, videoHeight = 0;
    double containerFps = 0;
    int64_t cacheFill = 100;
    bool pausedForCache = false;
  } core_;

  LoadState state_ = LoadState::Empty;
  quint64 opens_ = 0;  // opens asked for so far: a wait ends when another one comes in meanwhile
  QString error_;
  QString source_;
  ClipInfo info_;
  bool paused_ = true;
  double position_ = 0;
  bool seeking_ = false;
  double seekTarget_ = 0;
  QElapsedTimer seekClock_;        // since the last seek was asked for
  bool pauseAsked_ = true;         // what setPaused asked last (paused_ follows libmpv's notices)
  bool playAskedSinceSeek_ = false;  // the clip was let play since the last seek was asked for
  bool atEnd_ = false;
  int64_t expectedId_ = -1;        // playlist entry of the clip asked for last
  int64_t startedId_ = -1;
  bool redirected_ = false;
  int buffering_ = 100;
  double pan_ = 0;
  bool keepAspect_ = true;
  std::optional<std::pair<double, double>> repeatedPart_;  // what libmpv repeats (its A-B loop)
  double speed_ = 1.0;
  double gain_ = 1.0;
  bool muted_ = false;
  QString audioFilter_;
  // The level meter is in the sound's filters only while someone reads it: libmpv builds a filter
  // graph for every clip it opens, which makes each open several milliseconds slower.
  QElapsedTimer meterAsked_;       // since peakDecibels() was last called; invalid before
  bool meterWanted() const;
  // What libmpv was last given (its own defaults until then): the same value is not sent again.
  double appliedSpeed_ = 1.0;
  double appliedVolume_ = 100.0;
  bool appliedMute_ = false;
  int videoTrack_ = 0;             // id of the clip's first video track, 0 when none
};

}  // namespace vyro::media
