#pragma once
#include "platform/mediaplayer/engine.h"

#include <QSize>
#include <QVariantList>

#include <functional>
#include <optional>
#include <utility>

namespace vyro::media {

// One clip on a player widget's engine, and what the player widgets share about playing it:
// - the clip's state, and a play asked for while it still opens (carried out once it has opened);
// - the span a play runs over (the whole clip unless a span is set) and the plays one start
//   makes, each from the span's start;
// - one end per start: after the last play has run through, the host is told once. A stop, a
//   pause or a change of source never ends a play;
// - the position set while not playing, which reads back exactly as set until playback moves it;
// - events posted through the event loop, dropped when the source has changed since.
// The widgets keep their own units, members and events around it.
class ClipSession {
 public:
  enum class State { Empty, Opening, Stopped, Paused, Playing, Ended };

  // What the widget decides at the end of a play.
  class Host {
   public:
    // How many plays one start makes; nullopt: plays without end.
    virtual std::optional<int> playsPerStart() const = 0;
    // The last play of a start has run through its span; the clip still runs. The widget ends
    // it (end()) and posts its end event, or opens what plays next.
    virtual void playedOut() = 0;

   protected:
    ~Host() = default;
  };

  // A position set while not playing, in the unit the widget was given it in.
  struct Pin {
    double value = 0;
    int unit = 0;
  };

  // `owner` is the widget: events are posted to it and the engine's signals are handled in its
  // thread while it lives.
  ClipSession(QObject* owner, Engine& engine, Host& host);
  ClipSession(const ClipSession&) = delete;
  ClipSession& operator=(const ClipSession&) = delete;

  State state() const { return state_; }
  // A clip is open (neither none nor one still opening).
  bool loaded() const { return state_ != State::Empty && state_ != State::Opening; }
  // The clip's natural picture size; 0 x 0 while none is loaded.
  QSize pictureSize() const;

  // --- Source
  // A change of source: events posted before are dropped, and the clip's state, span, plays and
  // position set are cleared.
  void clear();
  // A clip starts opening; `thenPlay` plays it once it has opened.
  void opening(bool thenPlay = false);
  // The engine opened the clip: false when none was opening (the open is stale).
  bool opened();
  // Whether a play was asked for while the clip opened; the request is used up.
  bool takePlayRequest();
  // The clip failed to open or was let go: nothing is loaded.
  void unloaded();

  // --- Transport
  // Starts playing: from the span's start when the clip has ended, stands at the file's end, or
  // (stopped only) `standsAtSpanEnd` says it stands at the span's end. While the clip opens, the
  // play is carried out once it has opened. False when nothing was started.
  bool play(const std::function<bool()>& standsAtSpanEnd = nullptr);
  // Plays from where the clip stands, whatever its state.
  void start();
  // False when nothing was playing.
  bool pause();
  // Stops a playing or paused clip (and, with `ended`, an ended one). False when nothing was
  // stopped. Either way a play asked for while the clip opens is called off.
  bool stop(bool ended = false);
  // After the last play: the clip stays paused where it ended or, given `rewoundTo`, goes back to
  // the span's start, reading `rewoundTo` there at once.
  void end(std::optional<Pin> rewoundTo = std::nullopt);
  // Back to the span's start, stopped, reading `reading` there.
  void rewind(Pin reading);

  // --- Positions
  // Moves the clip to `seconds`. While it is not playing, the position reads `reading` until
  // playback moves it again, and an ended clip is stopped there.
  void moveTo(double seconds, Pin reading);
  const std::optional<Pin>& pinned() const { return pinned_; }
  double spanStart() const { return spanStart_; }
  void setSpanStart(double seconds);
  // 0: the clip's end.
  double spanEnd() const { return spanEnd_; }
  void setSpanEnd(double seconds);
  // Seconds where a play ends: the span's end inside the clip, else the clip's (0 while unknown).
  double playEnd() const;

  // --- Events
  // Runs `event` through the owner's event loop, unless the source has changed by then.
  void post(std::function<void()> event);
  // Posts a widget's event: `emitter` emits it by name, then the widget's Event signal by number.
  template <class Widget>
  void postEvent(Widget* widget, int number, QVariantList args, std::function<void()> emitter) {
    post([widget, number, args = std::move(args), emitter = std::move(emitter)] {
      emitter();
      emit widget->Event(number, args);
    });
  }
  // Bumped on every change of source.
  quint64 generation() const { return generation_; }

 private:
  void positionMoved();
  void ranThrough();

  QObject* owner_;
  Engine& engine_;
  Host& host_;
  State state_ = State::Empty;
  quint64 generation_ = 0;
  double spanStart_ = 0;
  double spanEnd_ = 0;
  std::optional<Pin> pinned_;
  int playsDone_ = 0;
  bool wantPlay_ = false;
};

}  // namespace vyro::media
