#include "platform/realplayer/realplayer.h"

#include "platform/mediaplayer/mpv_engine.h"

#include "platform/mediaplayer/video_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace vyro::realplayer {

using media::Engine;

namespace {
constexpr int kDisplayCalls[] = {275, 277, 289, 293, 297, 299, 307};
}

RealPlayer::RealPlayer(QWidget* parent) : QWidget(parent), engine_(media::createEngine()) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  view_ = media::makeVideoView(engine_.get(), this);
  view_->widget()->setGeometry(rect());
  view_->showPicture(false);
  connect(engine_.get(), &Engine::opened, this, &RealPlayer::onOpened);
  connect(engine_.get(), &Engine::openFailed, this, [this] {
    if (state_ == State::Opening || state_ == State::Playing)
      fail(engine_->errorText());
  });
  connect(engine_.get(), &Engine::reachedEnd, this, [this] {
    if (state_ == State::Playing) onEnd();
  });
}

RealPlayer::~RealPlayer() {
  ++generation_;
  // The picture surface frees libmpv's renderer while its OpenGL context is current; libmpv
  // ends before the surface's widget goes.
  QWidget* surface = nullptr;
  if (view_) {
    view_->release();
    surface = view_->widget();
    view_ = nullptr;
  }
  engine_.reset();
  delete surface;
}

bool RealPlayer::available() { return availableLater().get(); }

std::shared_future<bool> RealPlayer::availableLater() {
  if (media::customEngineFactory()) {
    return std::async(std::launch::deferred, [] {
             std::unique_ptr<Engine> e = media::createEngine();
             return e && e->canDemux(QStringLiteral("rm"));
           }).share();
  }
  // libmpv's answer does not change during a run.
  static const std::shared_future<bool> answer =
      std::async(std::launch::deferred, [] { return media::MpvEngine::libraryReads("rm"); }).share();
  return answer;
}

void RealPlayer::post(int number, const QVariantList& args, std::function<void()> emitter) {
  const quint64 gen = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, gen, number, args, emitter = std::move(emitter)] {
        if (gen != generation_) return;
        emitter();
        emit Event(number, args);
      },
      Qt::QueuedConnection);
}

void RealPlayer::setRmSource(const QString& source) {
  ++generation_;
  engine_->close();
  state_ = State::Empty;
  source_.clear();
  errorText_.clear();
  pinned_.reset();
  pastEnd_ = false;
  wantPlay_ = false;
  playsDone_ = 0;
  view_->showPicture(false);
  update();
  if (source.isEmpty()) return;
  if (!media::isAcceptableSource(source)) {
    errorText_ = QStringLiteral("\"%1\" is neither a local file nor an http, https, mms, rtsp or "
                                "rtmp address.").arg(source);
    return;
  }
  source_ = source;
  state_ = State::Opening;
  engine_->setMute(muted_);
  engine_->open(source);
  if (media::isAddress(source)) return;
  if (engine_->waitForOpen(kLocalOpenTimeoutMs) == Engine::LoadState::Opening) {
    engine_->close();
    fail(QStringLiteral("The clip \"%1\" did not open within %2 seconds.")
             .arg(source)
             .arg(kLocalOpenTimeoutMs / 1000));
  }
}

void RealPlayer::onOpened() {
  if (state_ != State::Opening) return;
  state_ = State::Stopped;
  view_->showPicture(engine_->info().hasVideo);
  view_->widget()->setGeometry(rect());
  if (autoplay_ || wantPlay_) RmPlay();
}

void RealPlayer::fail(const QString& text) {
  engine_->close();
  errorText_ = text;
  source_.clear();
  state_ = State::Empty;
  view_->showPicture(false);
}

void RealPlayer::RmPlay() {
  switch (state_) {
    case State::Empty:
    case State::Playing:
      return;
    case State::Opening:
      wantPlay_ = true;
      return;
    case State::Ended:
      engine_->seek(0);
      playsDone_ = 0;
      break;
    case State::Stopped:
      playsDone_ = 0;
      [[fallthrough]];
    case State::Paused:
      if (engine_->atEnd()) engine_->seek(0);
      break;
  }
  pinned_.reset();
  pastEnd_ = false;
  engine_->setPaused(false);
  state_ = State::Playing;
}

void RealPlayer::RmPause() {
  if (state_ == State::Opening) wantPlay_ = false;
  if (state_ != State::Playing) return;
  engine_->setPaused(true);
  state_ = State::Paused;
}

void RealPlayer::RmStop() {
  if (state_ == State::Opening) wantPlay_ = false;
  if (state_ != State::Playing && state_ != State::Paused && state_ != State::Ended) return;
  engine_->setPaused(true);
  engine_->seek(0);
  pinned_ = 0;
  pastEnd_ = false;
  state_ = State::Stopped;
}

void RealPlayer::RmPlayPause() {
  if (state_ == State::Playing) RmPause();
  else RmPlay();
}

int32_t RealPlayer::RmPosition() const {
  if (state_ == State::Empty || state_ == State::Opening) return 0;
  if (pastEnd_) return RmLength() + 1;
  if (pinned_) return *pinned_;
  return static_cast<int32_t>(std::llround(engine_->position() * 1000.0));
}

int32_t RealPlayer::RmLength() const {
  if (state_ == State::Empty || state_ == State::Opening) return 0;
  const media::ClipInfo info = engine_->info();
  return info.durationKnown ? static_cast<int32_t>(std::llround(info.duration * 1000.0)) : 0;
}

void RealPlayer::RmSeek(int32_t ms) {
  if (state_ == State::Empty || state_ == State::Opening) return;
  int32_t length = RmLength();
  if (ms < 0) ms = 0;
  if (length > 0 && ms > length) ms = length;
  pastEnd_ = false;
  engine_->seek(ms / 1000.0);
  if (state_ == State::Playing) {
    pinned_.reset();
  } else {
    if (state_ == State::Ended) state_ = State::Stopped;
    pinned_ = ms;
  }
}

bool RealPlayer::RmPlayable() const {
  return state_ == State::Stopped || state_ == State::Paused || state_ == State::Ended;
}
bool RealPlayer::RmPausable() const { return state_ == State::Playing; }
bool RealPlayer::RmTogglable() const { return RmPlayable() || RmPausable(); }
bool RealPlayer::RmStoppable() const {
  return state_ == State::Playing || state_ == State::Paused;
}

int RealPlayer::RmNaturalWidth() const {
  return state_ == State::Empty || state_ == State::Opening ? 0 : engine_->info().width;
}
int RealPlayer::RmNaturalHeight() const {
  return state_ == State::Empty || state_ == State::Opening ? 0 : engine_->info().height;
}

void RealPlayer::RmSoundOff(bool muted) {
  muted_ = muted;
  engine_->setMute(muted);
}

void RealPlayer::onEnd() {
  ++playsDone_;
  if (repeat_ && (!playCount_ || *playCount_ <= 0 || playsDone_ < *playCount_)) {
    engine_->seek(0);
    engine_->setPaused(false);
    return;
  }
  engine_->setPaused(true);
  state_ = State::Ended;
  pastEnd_ = true;
  const quint64 gen = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, gen] {
        if (gen != generation_) return;
        emit ClipFinished();
        emit Event(26, {});
        // A handler may have emptied or changed the source, or started the clip again.
        if (gen != generation_ || state_ != State::Ended) return;
        pastEnd_ = false;
        engine_->seek(0);
        pinned_ = 0;
        state_ = State::Stopped;
        emit ClipRewound();
        emit Event(11, {});
      },
      Qt::QueuedConnection);
}

void RealPlayer::RmStatistics(bool show) {
  if (!show) return;
  auto* w = new QWidget(this, Qt::Tool);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->setWindowTitle(tr("Statistics"));
  auto* label = new QLabel(w);
  (new QVBoxLayout(w))->addWidget(label);
  auto refresh = [this, label] {
    QStringList lines;
    lines << tr("Clip: %1").arg(source_.isEmpty() ? tr("none") : source_)
          << tr("Length: %1 ms").arg(RmLength()) << tr("Position: %1 ms").arg(RmPosition())
          << tr("Picture: %1 x %2").arg(RmNaturalWidth()).arg(RmNaturalHeight())
          << tr("Buffering: %1%").arg(engine_->bufferingPercent());
    for (int i = 1; i <= engine_->trackCount(); ++i)
      lines << tr("Stream %1: %2").arg(i).arg(engine_->trackDescription(i));
    label->setText(lines.join(QLatin1Char('\n')));
  };
  refresh();
  auto* timer = new QTimer(w);
  connect(timer, &QTimer::timeout, w, refresh);
  timer->start(1000);
  w->show();
}

bool RealPlayer::RmProbe(bool) { return available(); }

QString RealPlayer::RmVersion() const { return engine_->versionText(); }

void RealPlayer::displayCall(int number, const QVariant& arg) {
  displayCalls_.emplace_back(number, arg);
}

QVariant RealPlayer::dispatchGet(int number) const {
  switch (number) {
    case 102: return RmSource();
    case 259: return RmPosition();
    case 261: return RmLength();
    case 267: return RmPlayable();
    case 268: return RmPausable();
    case 205: return RmTogglable();
    case 206: return RmStoppable();
    case 265: return RmNaturalWidth();
    case 266: return RmNaturalHeight();
    case 106: return RmViewFlag();
    case 329: return RmVersion();
    default: return {};
  }
}

bool RealPlayer::dispatchSet(int number, const QVariant& v) {
  switch (number) {
    case 102: setRmSource(v.toString()); return true;
    case 106: setRmViewFlag(v.toBool()); return true;
    default: return false;
  }
}

QVariant RealPlayer::dispatchCall(int number, const QVariantList& args) {
  const QVariant a = args.isEmpty() ? QVariant() : args.at(0);
  switch (number) {
    case 257: RmPlay(); return true;
    case 258: RmPause(); return true;
    case 202: RmStop(); return true;
    case 201: RmPlayPause(); return true;
    case 269: RmSeek(a.toInt()); return true;
    case 229: RmSoundOff(a.toBool()); return true;
    case 231: RmRepeat(a.toBool()); return true;
    case 223: RmRepeatMode(a.toBool()); return true;
    case 227: RmPlayCount(static_cast<int16_t>(a.toInt())); return true;
    case 283: RmStatistics(a.toBool()); return true;
    case 235: return RmProbe(a.toBool()) ? QVariant(true) : QVariant();
    case 329: return RmVersion();
    default:
      for (int d : kDisplayCalls)
        if (d == number) {
          displayCall(number, a);
          return true;
        }
      return {};
  }
}

void RealPlayer::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (view_) view_->widget()->setGeometry(rect());
}

void RealPlayer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
}

void RealPlayer::mouseReleaseEvent(QMouseEvent* e) {
  if (rect().contains(e->position().toPoint())) post(28, {}, [this] { emit ClickedPicture(); });
}

void RealPlayer::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  post(29, {p.x(), p.y()}, [this, p] { emit PointerMoved(p.x(), p.y()); });
}

void RealPlayer::keyPressEvent(QKeyEvent* e) {
  if (e->text().isEmpty()) {
    QWidget::keyPressEvent(e);
    return;
  }
  const int code = e->text().at(0).unicode();
  post(31, {code}, [this, code] { emit KeyPressed(code); });
}

}  // namespace vyro::realplayer
