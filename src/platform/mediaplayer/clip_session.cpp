/*
 * Turns a widget's transport calls and the engine's signals into seeks, pauses and state changes
 * for one clip. A new source goes through clear(), opening() and opened(), after which
 * takePlayRequest() yields a play asked for meanwhile. While playing, a span end inside the clip
 * and the file's own end both lead to ranThrough(), which either starts the next play or calls the
 * host's playedOut().
 */
#include "platform/mediaplayer/clip_session.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace vyro::media {

// The owner is the connections' context: Qt cuts them when it is destroyed, not when this session
// is, so the session must stay valid while the engine can still signal.
ClipSession::ClipSession(QObject* owner, Engine& engine, Host& host)
    : owner_(owner), engine_(engine), host_(host) {
  QObject::connect(&engine, &Engine::positionChanged, owner, [this] { positionMoved(); });
  QObject::connect(&engine, &Engine::reachedEnd, owner, [this] {
    if (state_ == State::Playing) ranThrough();
  });
}

QSize ClipSession::pictureSize() const {
  if (!loaded()) return {0, 0};
  const ClipInfo info = engine_.info();
  return {info.width, info.height};
}

// ---------------------------------------------------------------------------------- source

void ClipSession::clear() {
  ++generation_;
  state_ = State::Empty;
  spanStart_ = 0;
  spanEnd_ = 0;
  pinned_.reset();
  playsDone_ = 0;
  wantPlay_ = false;
}

// Neither the generation nor the span is touched here, so dropping older events takes a clear()
// first.
void ClipSession::opening(bool thenPlay) {
  state_ = State::Opening;
  playsDone_ = 0;
  wantPlay_ = thenPlay;
}

bool ClipSession::opened() {
  if (state_ != State::Opening) return false;
  state_ = State::Stopped;
  return true;
}

bool ClipSession::takePlayRequest() { return std::exchange(wantPlay_, false); }

void ClipSession::unloaded() {
  state_ = State::Empty;
  wantPlay_ = false;
}

// ---------------------------------------------------------------------------------- transport

bool ClipSession::play(const std::function<bool()>& standsAtSpanEnd) {
  switch (state_) {
    case State::Empty:
    case State::Playing:
      return false;
    case State::Opening:
      wantPlay_ = true;
      return false;
    case State::Ended:
      playsDone_ = 0;
      engine_.seek(spanStart_);
      break;
    case State::Stopped:
      playsDone_ = 0;
      if (engine_.atEnd() || (standsAtSpanEnd && standsAtSpanEnd())) engine_.seek(spanStart_);
      break;
    // The count of plays is kept: with three plays per start, a clip paused in its second resumes
    // with that one and the third to go.
    case State::Paused:
      if (engine_.atEnd()) engine_.seek(spanStart_);
      break;
  }
  start();
  return true;
}

void ClipSession::start() {
  pinned_.reset();
  engine_.setPaused(false);
  state_ = State::Playing;
}

bool ClipSession::pause() {
  if (state_ == State::Opening) wantPlay_ = false;
  if (state_ != State::Playing) return false;
  engine_.setPaused(true);
  state_ = State::Paused;
  return true;
}

bool ClipSession::stop(bool ended) {
  if (state_ == State::Opening) wantPlay_ = false;
  if (state_ != State::Playing && state_ != State::Paused && !(ended && state_ == State::Ended))
    return false;
  engine_.setPaused(true);
  state_ = State::Stopped;
  return true;
}

void ClipSession::end(std::optional<Pin> rewoundTo) {
  engine_.setPaused(true);
  if (rewoundTo) {
    engine_.seek(spanStart_);
    pinned_ = rewoundTo;
  }
  state_ = State::Ended;
}

void ClipSession::rewind(Pin reading) {
  engine_.seek(spanStart_);
  pinned_ = reading;
  state_ = State::Stopped;
}

// ---------------------------------------------------------------------------------- the end

void ClipSession::positionMoved() {
  if (state_ != State::Playing) return;
  // The end of a span inside the clip; the file's own end comes as reachedEnd.
  const ClipInfo info = engine_.info();
  // In a 10 s clip a span of 2 to 5 ends inside; one ending at 10 or 12 does not, and is left to
  // reachedEnd.
  const bool inside = spanEnd_ > spanStart_ && info.durationKnown && spanEnd_ < info.duration;
  // A span played without end goes back at its end in the engine where it can: a busy caller
  // that looks late never sees the clip past it. Its position past the end (a seek there) still
  // goes back here.
  engine_.repeatPart(inside && !host_.playsPerStart() ? std::optional(std::pair{spanStart_, spanEnd_}) : std::nullopt);
  if (inside && engine_.position() >= playEnd() - 1e-6) ranThrough();
}

void ClipSession::ranThrough() {
  // With two plays per start, the first run counts 1 and goes back; the second counts 2 and
  // reaches the host.
  ++playsDone_;
  const std::optional<int> plays = host_.playsPerStart();
  if (!plays || playsDone_ < *plays) {
    engine_.seek(spanStart_);
    engine_.setPaused(false);
    return;
  }
  // The state is still Playing here, so the host has to change it, or a later signal at the end
  // counts another play.
  host_.playedOut();
}

// ---------------------------------------------------------------------------------- positions

void ClipSession::moveTo(double seconds, Pin reading) {
  engine_.seek(seconds);
  if (state_ == State::Playing) {
    pinned_.reset();
  } else {
    // Left as Ended, the next play() would seek to the span's start instead of playing from here.
    if (state_ == State::Ended) state_ = State::Stopped;
    pinned_ = reading;
  }
}

void ClipSession::setSpanStart(double seconds) { spanStart_ = std::max(0.0, seconds); }

// A negative end becomes 0, which no span start lies below, so playEnd() falls back to the clip's
// length.
void ClipSession::setSpanEnd(double seconds) { spanEnd_ = std::max(0.0, seconds); }

double ClipSession::playEnd() const {
  const ClipInfo info = engine_.info();
  if (spanEnd_ > spanStart_ && (!info.durationKnown || spanEnd_ < info.duration)) return spanEnd_;
  return info.durationKnown ? info.duration : 0;
}

// ---------------------------------------------------------------------------------- events

void ClipSession::post(std::function<void()> event) {
  // Taken when posting, so a clear() before the event loop gets to the event makes the numbers
  // differ.
  const quint64 gen = generation_;
  QMetaObject::invokeMethod(
      owner_,
      [this, gen, event = std::move(event)] {
        if (gen != generation_) return;  // the source changed since
        event();
      },
      Qt::QueuedConnection);
}

}  // namespace vyro::media
