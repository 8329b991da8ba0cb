/*
 * Plays clips that exist as descriptions, with time that moves when a test says so. A World
 * replaces the engine factory, and each SimEngine it makes enters itself in the World's list and
 * writes its calls to the World's log. World::advance moves the clock in small steps and ticks the
 * listed engines. A tick takes an engine from Opening to Loaded or Failed, then through buffering
 * and playback to the end of the clip. Signals are emitted from inside these calls, so handlers
 * may run before open, seek or tick returns.
 */
#include "platform/mediaplayer/simulation.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vyro::media::sim {

namespace {
QString num(double v) { return QString::number(v, 'f', 3); }
}  // namespace

World::World() {
  // The lambda holds this World, which is why the destructor puts the old factory back before
  // anything else. `made_` goes up and is not reset, so a number is not used twice.
  previous_ = setEngineFactory([this] { return std::make_unique<SimEngine>(*this, ++made_); });
}

World::~World() {
  setEngineFactory(std::move(previous_));
  // Engines that outlive the world (widgets not yet deleted) must not call back into it.
  for (SimEngine* e : engines_) {
    // Closing still writes to the log, so it has to come while the World's members are alive; the
    // flag then keeps the engine's destructor away from the list.
    e->close();
    e->orphaned_ = true;
  }
}

void World::addClip(const QString& name, Clip clip) { clips_.insert(name, std::move(clip)); }

const Clip* World::find(const QString& name) const {
  auto it = clips_.constFind(name);
  return it == clips_.constEnd() ? nullptr : &it.value();
}

void World::record(int engine, const QString& op, const QString& arg) {
  calls_.push_back({engine, op, arg});
}

bool World::called(const QString& op, const QString& arg) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    // A null `arg` matches any argument, while an empty but non-null one matches just the calls
    // recorded without an argument.
    return c.op == op && (arg.isNull() || c.arg == arg);
  });
}

int World::count(const QString& op) const {
  return int(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == op; }));
}

QStringList World::dispatchSets() const {
  QStringList out;
  for (const Call& c : calls_)
    if (c.op == QLatin1String("set")) out << c.arg;
  return out;
}

void World::advance(int ms) {
  while (ms > 0) {
    // advance(25) runs steps of 10, 10 and 5 ms; zero or a negative value does nothing.
    int step = std::min(ms, 10);
    ms -= step;
    // The clock moves before the ticks, so engines compare against the time at the end of the
    // step.
    now_ += step;
    // Engines may be created or destroyed by handlers: work on a copy, check membership.
    std::vector<SimEngine*> engines = engines_;
    // An engine made by a handler during this loop is not in the copy and gets its first tick in
    // the next step.
    for (SimEngine* e : engines)
      if (std::find(engines_.begin(), engines_.end(), e) != engines_.end()) e->tick(step);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

SimEngine::SimEngine(World& world, int number) : world_(world), number_(number) {
  world_.engines_.push_back(this);
}

SimEngine::~SimEngine() {
  // A window that lives until the application ends (a show window a test left loaded) deletes its
  // player after the test's world is gone.
  if (orphaned_) return;
  auto& list = world_.engines_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void SimEngine::open(const QString& source) {
  world_.record(number_, QStringLiteral("open"), source);
  source_ = source;
  // Position and load state start afresh here; speed, gain, mute and balance carry over from the
  // clip before.
  error_.clear();
  position_ = 0;
  atEnd_ = false;
  paused_ = true;
  durationKnown_ = false;
  openedAt_ = world_.now();
  if (!isAcceptableSource(source)) {
    state_ = LoadState::Failed;
    error_ = QStringLiteral("\"%1\" is neither a local file nor an http, https, mms, rtsp or rtmp "
                            "address.").arg(source);
    emit openFailed();
    return;
  }
  const Clip* c = world_.find(source);
  if (!c) {
    state_ = LoadState::Failed;
    error_ = isAddress(source) ? QStringLiteral("The address \"%1\" cannot be reached.").arg(source)
                               : QStringLiteral("The file \"%1\" does not exist.").arg(source);
    if (!isAddress(source)) {
      emit openFailed();
      return;
    }
    // An unknown address does not fail inside open(). It gets a failing clip with no delay, so the
    // next tick, or waitForOpen, reports the failure.
    clip_ = Clip{};
    clip_.failsToOpen = true;
    clip_.errorText = error_;
    state_ = LoadState::Opening;
    return;
  }
  clip_ = *c;
  buffering_ = clip_.buffering.empty() ? 100 : 0;
  state_ = LoadState::Opening;
  // A local name without a delay is loaded before open() returns; an address waits for a tick or
  // waitForOpen even when its delay is 0.
  if (clip_.openDelayMs <= 0 && !isAddress(source)) finishOpen();
}

void SimEngine::finishOpen() {
  if (clip_.failsToOpen) {
    state_ = LoadState::Failed;
    error_ = clip_.errorText;
    emit openFailed();
    return;
  }
  state_ = LoadState::Loaded;
  loadedAt_ = world_.now();
  // A positive delay is settled later by tick(); a negative one leaves the duration unknown for
  // good.
  durationKnown_ = clip_.durationDelayMs == 0;
  updateBuffering();
  emit opened();
}

void SimEngine::updateBuffering() {
  const qint64 since = world_.now() - loadedAt_;
  int buffering = clip_.buffering.empty() ? 100 : 0;
  // The last step reached wins, which relies on time order: with (0, 20), (500, 60), (1000, 100),
  // 700 ms after loading gives 60.
  for (const auto& [at, percent] : clip_.buffering) {
    if (since < at) break;
    buffering = percent;
  }
  if (buffering != buffering_) {
    buffering_ = buffering;
    emit bufferingChanged(buffering_);
  }
}

Engine::LoadState SimEngine::waitForOpen(int timeoutMs) {
  // No virtual time passes here. The clip's whole delay is compared, not what is left of it: 300
  // ms within a timeout of 500 finishes at once, 800 stays Opening.
  if (state_ == LoadState::Opening && clip_.openDelayMs <= timeoutMs) finishOpen();
  return state_;
}

void SimEngine::close() {
  // Closing an empty engine is not logged, so closing twice in a row records one "close".
  if (state_ != LoadState::Empty) world_.record(number_, QStringLiteral("close"));
  state_ = LoadState::Empty;
  source_.clear();
  error_.clear();
  position_ = 0;
  atEnd_ = false;
  paused_ = true;
  buffering_ = 100;
}

ClipInfo SimEngine::info() const {
  ClipInfo i;
  if (state_ != LoadState::Loaded) return i;
  i.durationKnown = durationKnown_;
  i.duration = durationKnown_ ? clip_.duration : 0;
  i.frameRate = clip_.frameRate;
  i.width = clip_.width;
  i.height = clip_.height;
  i.hasVideo = clip_.height > 0;
  i.hasAudio = clip_.hasAudio;
  i.seekable = clip_.seekable;
  return i;
}

void SimEngine::setPaused(bool paused) {
  if (state_ != LoadState::Loaded) return;
  world_.record(number_, paused ? QStringLiteral("pause") : QStringLiteral("play"));
  paused_ = paused;
}

void SimEngine::seek(double seconds) {
  if (state_ != LoadState::Loaded) return;
  // The log keeps the target as asked, before clamping, and even when the clip cannot seek.
  world_.record(number_, QStringLiteral("seek"), num(seconds));
  if (!clip_.seekable) return;
  seconds = std::clamp(seconds, 0.0, clip_.duration);
  // The first frame at or after the target, like an exact seek of the real engine.
  if (clip_.frameRate > 0) {
    // At 25 fps, 1.01 s is 25.25 frames, so it lands on frame 26, at 1.04 s. In a 2 s clip a seek
    // to 2.0 is held to the last frame, 49, at 1.96 s. The 1e-6 keeps rounding noise from pushing
    // an exact frame to the next.
    double frames = std::ceil(seconds * clip_.frameRate - 1e-6);
    double last = std::floor(clip_.duration * clip_.frameRate - 1e-6);
    seconds = std::min(frames, std::max(0.0, last)) / clip_.frameRate;
  }
  position_ = seconds;
  atEnd_ = false;
  emit positionChanged();
  emit seekFinished();
}

void SimEngine::tick(int ms) {
  if (state_ == LoadState::Opening) {
    if (world_.now() - openedAt_ >= clip_.openDelayMs) finishOpen();
    return;
  }
  if (state_ != LoadState::Loaded) return;
  qint64 since = world_.now() - loadedAt_;
  if (!durationKnown_ && clip_.durationDelayMs > 0 && since >= clip_.durationDelayMs) {
    durationKnown_ = true;
    emit infoChanged();
  }
  updateBuffering();
  // setPaused does not clear `atEnd_`, so playing on from the end moves nothing until a seek, open
  // or close has cleared it.
  if (paused_ || atEnd_ || buffering_ < 100) return;
  // Whole microseconds, so that a clip of whole milliseconds ends on the step it should.
  position_ = std::round(position_ * 1e6 + ms * 1000.0 * speed_) / 1e6;
  if (position_ >= clip_.duration - 1e-9) {
    // The end state is complete before the signals go out, so a handler may seek back and play
    // again at once.
    position_ = clip_.duration;
    atEnd_ = true;
    paused_ = true;
    emit positionChanged();
    emit reachedEnd();
    return;
  }
  emit positionChanged();
}

void SimEngine::setSpeed(double rate) {
  world_.record(number_, QStringLiteral("speed"), num(rate));
  // A rate of zero or less is logged but leaves the speed as it was.
  if (rate > 0) speed_ = rate;
}
void SimEngine::setGain(double gain) {
  world_.record(number_, QStringLiteral("gain"), num(gain));
  gain_ = gain;
}
void SimEngine::setMute(bool muted) {
  world_.record(number_, QStringLiteral("mute"), muted ? QStringLiteral("on") : QStringLiteral("off"));
  muted_ = muted;
}
void SimEngine::setBalance(double pan) {
  world_.record(number_, QStringLiteral("balance"), num(pan));
  pan_ = pan;
}

void SimEngine::setKeepAspect(bool on) {
  world_.record(number_, QStringLiteral("aspect"), on ? QStringLiteral("yes") : QStringLiteral("no"));
}

int SimEngine::bufferingPercent() const {
  return state_ == LoadState::Loaded || state_ == LoadState::Opening ? buffering_ : 100;
}

std::optional<double> SimEngine::statistic(Statistic which) const {
  if (state_ != LoadState::Loaded) return std::nullopt;
  switch (which) {
    case Statistic::ReceptionRate: return clip_.receptionRate;
    case Statistic::ConnectedBandwidth: return clip_.connectedBandwidth;
    case Statistic::PacketsLost: return clip_.packetsLost;
  }
  return std::nullopt;
}

int SimEngine::trackCount() const {
  return state_ == LoadState::Loaded ? int(clip_.tracks.size()) : 0;
}

QString SimEngine::trackDescription(int index) const {
  // Tracks count from 1. Unless a clip is loaded the count is 0, so any index gives an empty text.
  if (index < 1 || index > trackCount()) return {};
  return clip_.tracks.at(index - 1);
}

std::optional<QString> SimEngine::metadata(const QString& key) const {
  if (state_ != LoadState::Loaded || !clip_.metadata.contains(key)) return std::nullopt;
  return clip_.metadata.value(key);
}

bool SimEngine::canDemux(const QString& format) const { return world_.demuxers.contains(format); }

void SimEngine::noteDispatchSet(int number, const QVariant& value) {
  // `number_` is the engine's place in the order of creation, `number` the member being set.
  world_.record(number_, QStringLiteral("set"), QString::number(number) + QLatin1Char('=') + value.toString());
}

bool SimEngine::renderTo(QImage& target) {
  if (state_ != LoadState::Loaded || clip_.height <= 0 || target.isNull()) return false;
  // A plain picture that shows which frame is on show: grey, with the frame number written.
  target.fill(QColor(64, 64, 64));
  QPainter p(&target);
  p.setPen(Qt::white);
  // The inverse of the rounding in seek(): 1.04 s at 25 fps shows frame 26, counting from 0.
  int frame = clip_.frameRate > 0 ? int(std::lround(position_ * clip_.frameRate)) : 0;
  p.drawText(target.rect(), Qt::AlignCenter, QStringLiteral("frame %1").arg(frame));
  return true;
}

}  // namespace vyro::media::sim
