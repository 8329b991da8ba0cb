#pragma once
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The playback engine under the player widgets: one clip at a time, positions in seconds.
// Two implementations: libmpv (mpv_engine.h) and a simulation on a virtual clock (simulation.h).
// The widgets (MediaPlayer, RealPlayer) build the control semantics on top of this small
// interface, so both engines behave the same way to their callers; what the two widgets share
// of those semantics is the clip session (clip_session.h).
namespace vyro::media {

// What the engine knows about the open clip.
struct ClipInfo {
  bool durationKnown = false;
  double duration = 0;     // seconds; valid when durationKnown
  double frameRate = 0;    // frames per second; 0 when the clip has no picture or none is known
  int width = 0;           // natural picture size in pixels; 0 for sound only
  int height = 0;
  bool hasVideo = false;
  bool hasAudio = false;
  bool seekable = false;
};

// Readings for the stream information window that a backend may or may not be able to give.
enum class Statistic {
  ReceptionRate,     // bits per second currently received
  ConnectedBandwidth,
  PacketsLost,
};

class Engine : public QObject {
  Q_OBJECT
 public:
  enum class LoadState { Empty, Opening, Loaded, Failed };

  Engine();
  ~Engine() override;

  // Starts opening a local path or an address, paused at its start. Returns at once.
  virtual void open(const QString& source) = 0;
  // Waits up to timeoutMs for the open started last to finish. A wait that lasts runs the Qt event
  // loop meanwhile (RunEventsWhileOpening), so the program paints and answers; it ends early when
  // another open or a close comes in meanwhile. Returns the state reached.
  virtual LoadState waitForOpen(int timeoutMs) = 0;
  // Lets go of the clip at once.
  virtual void close() = 0;

  virtual LoadState loadState() const = 0;
  virtual QString errorText() const = 0;  // why the last open failed
  virtual ClipInfo info() const = 0;

  virtual void setPaused(bool paused) = 0;
  virtual bool paused() const = 0;
  // Moves to the first frame at or after `seconds`. Asynchronous; position() follows once done.
  virtual void seek(double seconds) = 0;
  // Time of the frame on show (seconds from the clip's start).
  virtual double position() const = 0;
  // True while a seek is under way.
  virtual bool seeking() const = 0;
  // Waits up to timeoutMs, without running the Qt event loop, until no seek is under way.
  virtual bool waitForSeek(int timeoutMs) = 0;
  // True once playback has run into the end of the file (the last frame stays on show).
  virtual bool atEnd() const = 0;

  virtual void setSpeed(double rate) = 0;
  // Linear amplitude factor 0..1 of the sound (the widgets map their own volume scales onto it).
  virtual void setGain(double gain) = 0;
  virtual void setMute(bool muted) = 0;
  // -1 (left only) .. 0 (centre) .. 1 (right only).
  virtual void setBalance(double pan) = 0;
  // Whether the picture keeps its proportions inside the player (true, the default) or fills it.
  virtual void setKeepAspect(bool /*on*/) {}
  // Repeats the part `part` (from, to; seconds) of the clip without end while it plays, going back
  // at its end by itself, so that nothing past the part shows however late the caller looks;
  // nullopt ends the repeat (a new clip ends it too). False when the engine does not repeat a part
  // by itself: the caller then goes back on its own.
  virtual bool repeatPart(std::optional<std::pair<double, double>> /*part*/) { return false; }

  // 0..100: how full the network buffer is; 100 for local files and once buffering is done.
  virtual int bufferingPercent() const = 0;
  virtual std::optional<double> statistic(Statistic which) const = 0;
  // Tracks of the clip (audio and video streams) and a description of each, 1-based.
  virtual int trackCount() const = 0;
  virtual QString trackDescription(int index) const = 0;
  // A metadata tag of the clip ("artist", "copyright", "comment", ...); nullopt when absent.
  virtual std::optional<QString> metadata(const QString& key) const = 0;

  // Draws the frame on show into `target` (any size; the picture is scaled to fit, black
  // around it). Returns false when there is nothing to draw.
  virtual bool renderTo(QImage& target) = 0;
  // Whether the engine can read the container format named as FFmpeg names it ("rm", ...).
  virtual bool canDemux(const QString& format) const = 0;
  // A member the widget was given by number (its dispatchSet), before the widget carries it out;
  // for an engine that keeps a record of them. The widget does the work itself.
  virtual void noteDispatchSet(int /*number*/, const QVariant& /*value*/) {}
  // Version text of the engine and its decoders.
  virtual QString versionText() const = 0;
  // Size of the picture area, so the engine can draw ahead at the size that will be painted.
  virtual void setFrameSize(QSize) {}
  // Starts, on a thread of its own, what the first clip would otherwise wait for on this thread
  // (the media library's own start, and with `firstClip` that clip's opening up to its first
  // picture); preparing() is true until that has ended. A later open() of the same name takes
  // the clip opened ahead, and reports its opening (a failure too) as an open of its own would,
  // on the engine's thread; another name opens as usual. Engines that start at once do nothing.
  virtual void prepare(const QString& firstClip = QString()) { (void)firstClip; }
  virtual bool preparing() const { return false; }
  // The peak level (dBFS) of the sound the engine plays now; nullopt while it plays nothing or
  // cannot measure it. An engine may start measuring only once it is asked (the first answers are
  // then nullopt), and stop again at a later clip when nobody asks any more.
  virtual std::optional<double> peakDecibels() { return std::nullopt; }

 signals:
  void opened();                 // the clip is loaded; info() is valid
  void openFailed();             // the clip cannot be played; errorText() says why
  void infoChanged();            // duration, picture size or seekability became known or changed
  void positionChanged();        // position() moved (playback or a finished seek)
  void seekFinished();
  void reachedEnd();             // playback ran into the end of the file
  void bufferingChanged(int percent);
  void frameReady();             // a new picture can be drawn
};

// Where the widgets get their engines from. The default makes libmpv engines; tests install the
// simulation (see simulation.h) for the whole process.
using EngineFactory = std::function<std::unique_ptr<Engine>()>;
std::unique_ptr<Engine> createEngine();
// Installs a factory; returns the one it replaces. An empty function restores libmpv.
EngineFactory setEngineFactory(EngineFactory factory);
// Whether a factory other than libmpv's is installed (the simulation).
bool customEngineFactory();

// The highest peak level (dBFS) among the engines that play now; nullopt when none plays sound.
std::optional<double> PlayingPeakDecibels();

// Whether a source may be opened at all: a local file name, or an address whose scheme is http,
// https, mms, rtsp or rtmp (any letter case). Everything else (other schemes, the backend's own
// internal protocols, empty text) is refused.
bool isAcceptableSource(const QString& source);

// While a player waits for a local clip to open, the program goes on: one pass of its events, the
// user's clicks, keys and close requests held back (held_input.h) until the command that waited
// has finished (they run then, once each, after any box it showed). An engine calls it between its
// looks at the open.
void RunEventsWhileOpening();
// Whether a player of this program waits for a clip to open now: a command of the program's own
// timers that would open another clip waits until it has.
bool OpenWaiting();
// True when the source names an address (contains "://").
bool isAddress(const QString& source);

}  // namespace vyro::media
