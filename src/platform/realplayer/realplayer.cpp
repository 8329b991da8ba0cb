/*
 * Drives a media engine behind a widget whose members can also be called by number. The session
 * keeps the clip's state and asks back through playsPerStart and playedOut, while the view holds
 * the picture's widget. Setting a source closes the old clip and opens the new one; the engine's
 * signals then lead to onOpened or fail. What RmPosition reads depends on pastEnd_ and the
 * session's pinned position together, so code that moves the clip has to keep both in step. The
 * availability probes use no control and can run before one exists.
 */
#include "platform/realplayer/realplayer.h"

#include "platform/mediaplayer/mpv_engine.h"

#include "platform/mediaplayer/player_widgets.h"
#include "platform/mediaplayer/video_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <system_error>

namespace vyro::realplayer {

using media::Engine;

namespace {
constexpr int kDisplayCalls[] = {275, 277, 289, 293, 297, 299, 307};
}

// session_ takes a reference to *engine_, so engine_ must stay declared before it in the class.
RealPlayer::RealPlayer(QWidget* parent)
    : QWidget(parent), engine_(media::createEngine()), session_(this, *engine_, *this) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
  // rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  view_ = media::makeVideoView(engine_.get(), this);
  view_->widget()->setGeometry(rect());
  view_->showPicture(false);
  connect(engine_.get(), &Engine::opened, this, &RealPlayer::onOpened);
  // A failure counts while a clip opens and also while it plays, as when a stream breaks off; in
  // other states it is ignored.
  connect(engine_.get(), &Engine::openFailed, this, [this] {
    if (session_.state() == State::Opening || session_.state() == State::Playing)
      fail(engine_->errorText());
  });
}

RealPlayer::~RealPlayer() {
  session_.clear();
  // libmpv ends before the picture surface's widget goes.
  delete media::endEngine(view_, engine_);
  delete fullScreen_;
}

bool RealPlayer::available() { return availableLater().get(); }

namespace {

// Builds a new deferred probe on each call, so a factory changed between calls is asked afresh.
// The trial engine is made and destroyed on the thread that first reads the answer.
std::shared_future<bool> customEngineAnswer() {
  return std::async(std::launch::deferred, [] {
           std::unique_ptr<Engine> e = media::createEngine();
           return e && e->canDemux(QStringLiteral("rm"));
         }).share();
}

// libmpv's answer does not change during a run: it is found once, on a thread of its own when
// that can be had, and shared.
std::shared_future<bool> libmpvAnswer() {
  static const std::shared_future<bool> answer = [] {
    // libmpv wants C numbers; the locale is set here, on the caller's thread, so that the worker
    // finds it already set.
    media::MpvEngine::useCNumbers();
    // std::async throws system_error when no thread can be started; the probe then runs on the
    // first reader's thread instead.
    try {
      return std::async(std::launch::async, [] { return media::MpvEngine::libraryReads("rm"); }).share();
    } catch (const std::system_error&) {
      return std::async(std::launch::deferred, [] { return media::MpvEngine::libraryReads("rm"); }).share();
    }
  }();
  return answer;
}

}  // namespace

std::shared_future<bool> RealPlayer::availableLater() {
  // Checked before the static below, so a factory installed after libmpv has answered still
  // decides.
  if (media::customEngineFactory()) return customEngineAnswer();
  // Nothing starts until the answer is first read (or the background probe starts it).
  static const std::shared_future<bool> answer =
      std::async(std::launch::deferred, [] { return libmpvAnswer().get(); }).share();
  return answer;
}

std::shared_future<bool> RealPlayer::availableInBackground() {
  if (media::customEngineFactory()) return customEngineAnswer();
  return libmpvAnswer();
}

void RealPlayer::post(int number, const QVariantList& args, std::function<void()> emitter) {
  session_.postEvent(this, number, args, std::move(emitter));
}

// A local file is waited for here, up to kLocalOpenTimeoutMs; an address returns at once and
// reports later through the engine's signals. An empty source just leaves the control without a
// clip. An unacceptable one sets errorText_ without emitting Failed, and RmSource then reads "".
void RealPlayer::setRmSource(const QString& source) {
  session_.clear();
  engine_->close();
  source_.clear();
  errorText_.clear();
  pastEnd_ = false;
  fitPending_ = false;
  view_->showPicture(false);
  update();
  if (source.isEmpty()) return;
  if (!media::isAcceptableSource(source)) {
    errorText_ = QStringLiteral("\"%1\" is neither a local file nor an http, https, mms, rtsp or "
                                "rtmp address.").arg(source);
    return;
  }
  source_ = source;
  // Must come before open(): the openFailed handler ignores failures unless the session is already
  // opening or playing.
  session_.opening();
  engine_->setMute(muted_);
  engine_->open(source);
  if (media::isAddress(source)) return;
  const quint64 gen = session_.generation();
  const Engine::LoadState s = engine_->waitForOpen(kLocalOpenTimeoutMs);
  // A handler that ran meanwhile set another source: that one is opening now.
  if (gen != session_.generation()) return;
  // Still opening after the wait means the time ran out. Success and failure are left to the
  // engine's signals.
  if (s == Engine::LoadState::Opening) {
    engine_->close();
    fail(QStringLiteral("The clip \"%1\" did not open within %2 seconds.")
             .arg(source)
             .arg(kLocalOpenTimeoutMs / 1000));
  }
}

void RealPlayer::onOpened() {
  if (!session_.opened()) return;
  view_->showPicture(engine_->info().hasVideo);
  if (!fullScreen_) view_->widget()->setGeometry(rect());
  if (fitPending_) fitToNatural();
  // takePlayRequest stays on the left: with autoplay_ first, a waiting request would not be taken
  // when autoplay is on.
  if (session_.takePlayRequest() || autoplay_) RmPlay();
}

// The error text and the empty source are in place before Failed is posted, so its handlers can
// read both.
void RealPlayer::fail(const QString& text) {
  engine_->close();
  errorText_ = text;
  source_.clear();
  session_.unloaded();
  view_->showPicture(false);
  session_.post([this] { emit Failed(); });
}

void RealPlayer::RmPlay() {
  if (session_.play()) pastEnd_ = false;
}

void RealPlayer::RmPause() { session_.pause(); }

void RealPlayer::RmStop() {
  // An ended clip stops too: it goes back to its start.
  if (!session_.stop(true)) return;
  session_.rewind({0});
  pastEnd_ = false;
}

void RealPlayer::RmPlayPause() {
  if (session_.state() == State::Playing) RmPause();
  else RmPlay();
}

// The order of the tests matters. With a 12.5 s clip, RmPosition reads 12501 once past the end,
// whatever is pinned; otherwise a pinned position is given back as it was set, and only then is
// the engine's time rounded, 3.2504 s giving 3250.
int32_t RealPlayer::RmPosition() const {
  if (!session_.loaded()) return 0;
  if (pastEnd_) return RmLength() + 1;
  if (const auto& pinned = session_.pinned()) return static_cast<int32_t>(pinned->value);
  return static_cast<int32_t>(std::llround(engine_->position() * 1000.0));
}

int32_t RealPlayer::RmLength() const {
  if (!session_.loaded()) return 0;
  const media::ClipInfo info = engine_->info();
  return info.durationKnown ? static_cast<int32_t>(std::llround(info.duration * 1000.0)) : 0;
}

// Clamps to the clip: with a length of 12500, -5 becomes 0 and 13000 becomes 12500. A length of 0
// means unknown, so there is no upper limit then. The session gets seconds for the move and the
// same place in milliseconds to keep.
void RealPlayer::RmSeek(int32_t ms) {
  if (!session_.loaded()) return;
  int32_t length = RmLength();
  if (ms < 0) ms = 0;
  if (length > 0 && ms > length) ms = length;
  pastEnd_ = false;
  session_.moveTo(ms / 1000.0, {double(ms)});
}

bool RealPlayer::RmPlayable() const {
  const State s = session_.state();
  return s == State::Stopped || s == State::Paused || s == State::Ended;
}
bool RealPlayer::RmPausable() const { return session_.state() == State::Playing; }
bool RealPlayer::RmTogglable() const { return RmPlayable() || RmPausable(); }
// An ended clip reads false here, although RmStop does accept one.
bool RealPlayer::RmStoppable() const {
  return session_.state() == State::Playing || session_.state() == State::Paused;
}

int RealPlayer::RmNaturalWidth() const { return session_.pictureSize().width(); }
int RealPlayer::RmNaturalHeight() const { return session_.pictureSize().height(); }

void RealPlayer::RmSoundOff(bool muted) {
  muted_ = muted;
  engine_->setMute(muted);
}

// With repeat off the answer is 1 whatever the count. With it on, a count of 3 gives 3, while an
// unset, zero or negative count gives nullopt, which means without bound.
std::optional<int> RealPlayer::playsPerStart() const {
  if (!repeat_) return 1;
  if (!playCount_ || *playCount_ <= 0) return std::nullopt;
  return *playCount_;
}

// pastEnd_ is raised before the events are posted, so handlers of event 26 already read the length
// plus 1. It drops again before event 11, whose handlers read 0.
void RealPlayer::playedOut() {
  session_.end();
  pastEnd_ = true;
  session_.post([this] {
    const quint64 gen = session_.generation();
    emit ClipFinished();
    emit Event(26, {});
    // A handler may have emptied or changed the source, or started the clip again.
    if (gen != session_.generation() || session_.state() != State::Ended) return;
    pastEnd_ = false;
    session_.rewind({0});
    emit ClipRewound();
    emit Event(11, {});
  });
}

void RealPlayer::RmStatistics(bool show) {
  if (!show) return;
  media::showReadings(this, tr("Statistics"), [this] {
    QStringList lines;
    lines << tr("Clip: %1").arg(source_.isEmpty() ? tr("none") : source_)
          << tr("Length: %1 ms").arg(RmLength()) << tr("Position: %1 ms").arg(RmPosition())
          << tr("Picture: %1 x %2").arg(RmNaturalWidth()).arg(RmNaturalHeight())
          << tr("Buffering: %1%").arg(engine_->bufferingPercent());
    // Track numbers start at 1, so the last one equals trackCount().
    for (int i = 1; i <= engine_->trackCount(); ++i)
      lines << tr("Stream %1: %2").arg(i).arg(engine_->trackDescription(i));
    return lines;
  });
}

// The argument has no effect. The first call may block until libmpv has loaded and answered.
bool RealPlayer::RmProbe(bool) { return available(); }

QString RealPlayer::RmVersion() const { return engine_->versionText(); }

void RealPlayer::MainTainAspect(bool on) {
  keepAspect_ = on;
  engine_->setKeepAspect(on);
}

void RealPlayer::enterFullScreen() {
  if (fullScreen_) return;
  QWidget* v = view_->widget();
  fullScreen_ = openFullScreen(this, v, this);
  fullScreen_->setObjectName("RealPlayerFullScreen");
  view_->showPicture(session_.loaded() && engine_->info().hasVideo);
  fullScreen_->showFullScreen();
  fullScreen_->activateWindow();
  fullScreen_->setFocus();
}

// The picture's widget moves back before the window is deleted, or it would be destroyed as the
// window's child. setParent hides a widget, hence show(), and setGeometry catches up with resizes
// that resizeEvent skipped meanwhile. deleteLater is needed because eventFilter can call this
// while the window's own key press is being delivered.
void RealPlayer::LeaveFullScreen() {
  if (!fullScreen_) return;
  QWidget* v = view_->widget();
  fullScreen_->removeEventFilter(this);
  v->setParent(this);
  v->setGeometry(rect());
  v->show();
  view_->showPicture(session_.loaded() && engine_->info().hasVideo);
  fullScreen_->deleteLater();
  fullScreen_ = nullptr;
}

bool RealPlayer::eventFilter(QObject* watched, QEvent* e) {
  if (watched == fullScreen_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    LeaveFullScreen();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

// Order counts: 289 does nothing beyond being recorded unless 297 with true came earlier. If the
// clip is still opening, fitPending_ stays set and onOpened tries the fit again.
void RealPlayer::displayCall(int number, const QVariant& arg) {
  displayCalls_.emplace_back(number, arg);
  if (number == 293) enterFullScreen();
  if (number == 297) naturalSizeOn_ = arg.toBool();
  if (number == 289 && naturalSizeOn_) {
    fitPending_ = true;
    fitToNatural();
  }
}

// Returns with fitPending_ untouched while there is no clip or no picture size. The resize reaches
// the picture through resizeEvent.
void RealPlayer::fitToNatural() {
  const QSize natural = session_.pictureSize();
  if (!session_.loaded() || natural.isEmpty()) return;
  fitPending_ = false;
  resize(natural);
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

// True means the number is known, not that the value worked: 102 with a source that fails to open
// still returns true.
bool RealPlayer::dispatchSet(int number, const QVariant& v) {
  switch (number) {
    case 102: setRmSource(v.toString()); return true;
    case 106: setRmViewFlag(v.toBool()); return true;
    default: return false;
  }
}

QVariant RealPlayer::dispatchCall(int number, const QVariantList& args) {
  // A missing argument converts to 0 or false, so 269 without one seeks to the start and 231
  // without one turns repeat off.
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
  if (view_ && !fullScreen_) view_->widget()->setGeometry(rect());
}

void RealPlayer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
}

void RealPlayer::mouseReleaseEvent(QMouseEvent* e) {
  // The widget that got the press also gets the release, even outside its edges; dragging off
  // before letting go is therefore no click.
  if (rect().contains(e->position().toPoint())) post(28, {}, [this] { emit ClickedPicture(); });
}

void RealPlayer::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  post(29, {p.x(), p.y()}, [this, p] { emit PointerMoved(p.x(), p.y()); });
}

void RealPlayer::keyPressEvent(QKeyEvent* e) {
  const std::optional<int> code = media::typedCharacter(e);
  // Keys that type no character go to QWidget, which ignores them so that the parent can handle
  // them.
  if (!code) return QWidget::keyPressEvent(e);
  post(31, {*code}, [this, c = *code] { emit KeyPressed(c); });
}

}  // namespace vyro::realplayer
