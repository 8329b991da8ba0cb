/*
 * Plays clips in a widget, between an engine that decodes and a session that keeps the playing
 * state and the queue of events. A source becomes a list of entries, one clip or those of a
 * playlist, which openEntry opens in turn; the engine's signals then lead to onOpened, which may
 * start playing, or to onOpenFailed, which tries the next entry or reports an error. Work that
 * outlasts a source compares the session's generation before it goes on. Sound and rate settings
 * are kept here and given to the engine again at each open. The dispatch methods map member
 * numbers to the named ones.
 */
#include "platform/mediaplayer/mediaplayer.h"

#include "base/file_names.h"
#include "platform/inet/inet.h"
#include "platform/mediaplayer/asx.h"
#include "platform/mediaplayer/player_widgets.h"
#include "platform/mediaplayer/video_view.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>

// Member table: number, the name used here, and the other names windows use for it.
//
//   2001 StartPlayback  (Play)             2002 StopPlayback (Stop)      2003 PausePlayback (Pause)
//   1026 ClipSource     (FileName)         1003 ClipDuration (Duration)
//   1027 PlayPosition   (CurrentPosition)  32   PositionUnit (DisplayMode; 0 seconds, 1 frames)
//   1059 DurationKnown  (duration valid)   15   SpanStart (SelectionStart)  16 SpanEnd (SelectionEnd)
//   1028 PlayRate       (Rate)             1030 RepeatCount (PlayCount)
//   1017 StartOnLoad    (AutoStart)        1018 AutoRewind
//   1032 SizeMode       (DisplaySize)      -500 AutoSize
//   1001 ImageWidth     1002 ImageHeight
//   19   PlayerVolume   (Volume)           20   PlayerBalance (Balance)  1089 AudioMuted (Mute)
//   1080 BufferingPercent                  1012 Seekable
//   1067 PlayerErrorCode                   1066 PlayerErrorText (error description)
//   1057 StreamTotal (number of codecs)    2008 CodecText(i)             2016 MediaInfoText(9|10|12)
//   1113 ConnectedBandwidth  1037 ReceptionRate  1041 PacketsLost  1050 ChannelName
//   1051 ChannelDescription  1052 ChannelUrl     1055 ContactEmail 1036 CreationDate
//   1020 CodecDownloadAllowed              23   ShowControls
//   2033 ShowPlayerDialog(kind)
//   Other display options (24, 26, 27, 29, 1013, 1014, 1015, 1021, 1025, 1045, 1064, 1069, 1086,
//   1088, 1107, 1108): stored and read back, no effect.
//
// Events: 10 ClipEnded, 13 KeyPressed, 14 PointerMoved, 16 ButtonPressed, 17 ButtonReleased,
// 23 PlayerError; a click after a release is Clicked (number -600).

namespace vyro::media {

namespace {

// The numbers that dispatchGet and dispatchSet treat as plain on/off options. A number that is
// neither here nor in their switches is unknown to them; option and setOption do not check this
// list.
constexpr int kDisplayOptions[] = {23,   24,   26,   27,   29,   1013, 1014, 1015, 1018, 1020,
                                   1021, 1025, 1045, 1064, 1069, 1086, 1088, 1107, 1108};

// One button for a press or release. The values are bits, the same ones mouseMoveEvent combines
// for the buttons held down.
int buttonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

int shiftCode(Qt::KeyboardModifiers m) {
  // Bits that add up: Shift with Alt gives 5.
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
         (m & Qt::AltModifier ? 4 : 0);
}

std::optional<int32_t> toLong(std::optional<double> v) {
  if (!v) return std::nullopt;
  // Clamped before the conversion, as a double outside the range of int32_t has no defined result:
  // 3000000000 becomes 2147483647.
  return static_cast<int32_t>(std::llround(std::clamp(*v, -2147483648.0, 2147483647.0)));
}

template <typename T>
QVariant wrap(const std::optional<T>& v) {
  // A reading that is not available becomes an invalid QVariant, which a caller can tell from a
  // real 0.
  return v ? QVariant::fromValue(*v) : QVariant();
}

}  // namespace

MediaPlayer::MediaPlayer(QWidget* parent)
    : QWidget(parent), engine_(createEngine()), session_(this, *engine_, *this) {
  // Without tracking, Qt reports moves only while a button is down, and PointerMoved would miss
  // the rest.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills the whole widget, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  options_[1018] = true;   // AutoRewind
  options_[23] = true;     // ShowControls
  view_ = makeVideoView(engine_.get(), this);
  view_->widget()->setGeometry(rect());
  view_->showPicture(false);

  connect(engine_.get(), &Engine::opened, this, &MediaPlayer::onOpened);
  connect(engine_.get(), &Engine::openFailed, this, &MediaPlayer::onOpenFailed);
  connect(engine_.get(), &Engine::infoChanged, this, &MediaPlayer::layoutVideo);
}

MediaPlayer::~MediaPlayer() {
  // The session is cleared and the fetch thread joined before anything else goes, because that
  // thread posts its reply to this object.
  session_.clear();
  stopFetch();
  // libmpv ends before the picture surface's widget goes.
  QWidget* surface = endEngine(view_, engine_);
  // In full-screen mode the surface is a child of fullScreen_ and is deleted with that window;
  // here it is deleted only while the player itself is its parent.
  if (surface && surface->parent() == this) delete surface;
  delete fullScreen_;  // holds the surface in full-screen mode
}

bool MediaPlayer::usesOpenGL() const { return view_ && view_->usesOpenGL(); }

// ---------------------------------------------------------------------------------- events

void MediaPlayer::post(int number, const QVariantList& args, std::function<void()> emitter) {
  // The callers' emitters capture their values by copy, so they do not depend on the Qt event they
  // came from.
  session_.postEvent(this, number, args, std::move(emitter));
}

// ---------------------------------------------------------------------------------- source

void MediaPlayer::setClipSource(const QString& source) {
  // The old clip's session and fetch end before any field is reset, so nothing of theirs can be
  // taken for the new source.
  session_.clear();
  stopFetch();
  // A new clip replaces the old one inside the engine; only "" lets go of it outright.
  if (source.isEmpty()) engine_->close();
  errorCode_ = 0;
  errorText_.clear();
  openTimedOut_ = false;
  entries_.clear();
  entry_ = 0;
  source_.clear();
  view_->showPicture(false);
  update();
  if (source.isEmpty()) return;

  if (!isAcceptableSource(source)) {
    // source_ is still empty at this point, so the message has to name the argument.
    failSource(QStringLiteral("\"%1\" cannot be played: only local files and http, https, mms, "
                              "rtsp and rtmp addresses are opened.").arg(source));
    return;
  }
  const bool address = isAddress(source);
  // Anything from the first question mark on is cut off before the ending is compared, so
  // "list.asx?id=3" counts as a playlist.
  const bool playlistName = source.section(QLatin1Char('?'), 0, 0).endsWith(
      QLatin1String(".asx"), Qt::CaseInsensitive);
  source_ = source;
  // Comes before the fetch and the open, because onOpenFailed moves on to a playlist's next entry
  // only while the state is Opening.
  session_.opening();

  if (address) {
    if (playlistName) {
      fetchPlaylist(source);
    } else {
      // An address without the .asx ending goes straight to the engine; its content is not looked
      // into, as a local file's is.
      entries_ = {source};
      openEntry(0);
    }
    return;
  }

  // A local playlist: read it here (libmpv has no reader for ASX). Only a regular file is looked
  // into, and the open never waits: a named pipe under a clip's name would hold the window until
  // some program wrote to it.
  QFile file;
  const int fd = ::open(QStringToName(source).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat st {};
  // The check is made on the open descriptor, so it holds for the very file that is read. QFile
  // takes the descriptor over and closes it; a descriptor of anything but a regular file is closed
  // here.
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
  else if (fd >= 0)
    ::close(fd);
  // peek leaves the position at the start, so the read below still gets the whole text. A file
  // that could not be opened and is not named .asx goes to the engine, whose failure then reports
  // it.
  if (playlistName || (file.isOpen() && asx::looksLikeAsx(file.peek(4096).toStdString()))) {
    if (!file.isOpen()) {
      failSource(QStringLiteral("The playlist \"%1\" cannot be read.").arg(source));
      return;
    }
    QByteArray text = file.read(kPlaylistMaxBytes);
    // References in the list are resolved against its folder, made absolute because the source may
    // be a relative path.
    const QString folder = NameToQString(std::filesystem::absolute(QStringToName(source)).parent_path().string());
    if (!loadPlaylistText(text, folder)) return;
  } else {
    entries_ = {source};
  }
  openEntry(0);
}

bool MediaPlayer::loadPlaylistText(const QByteArray& text, const QString& base) {
  const std::string body = text.toStdString();
  const bool remote = isAddress(base);
  for (const std::string& ref : asx::entryReferences(body)) {
    QString entry = NameToQString(asx::resolveReference(ref, QStringToName(base)));
    // A playlist fetched from an address names addresses only.
    if (remote && !isAddress(entry)) continue;
    if (isAcceptableSource(entry)) entries_.push_back(entry);
  }
  // A true result promises at least one entry, which openEntry(0) relies on. On false the error
  // has already been reported, so the callers just return.
  if (entries_.empty()) {
    failSource(QStringLiteral("The playlist \"%1\" names no clip that can be played.").arg(source_));
    return false;
  }
  return true;
}

// Lives on the heap so that the pointer the thread holds stays good until stopFetch has joined it.
struct MediaPlayer::Fetch {
  std::atomic<bool> cancel{false};
  std::thread thread;
};

// Stops a fetch still running (libcurl looks at the flag every few milliseconds) and waits for its
// thread; a reply it posted meanwhile is dropped by the session's generation.
void MediaPlayer::stopFetch() {
  if (!fetch_) return;
  fetch_->cancel = true;
  // The thread reads the cancel flag inside this object, so it must have ended before the reset
  // below.
  if (fetch_->thread.joinable()) fetch_->thread.join();
  fetch_.reset();
}

void MediaPlayer::fetchPlaylist(const QString& address) {
  stopFetch();
  fetch_ = std::make_unique<Fetch>();
  // Taken on the window's thread when the fetch starts; fetched compares it with the generation at
  // the time the reply arrives.
  const quint64 gen = session_.generation();
  Fetch* fetch = fetch_.get();
  fetch_->thread = std::thread([this, fetch, gen, url = address.toStdString()] {
    inet::Options options;
    // The whole fetch is bounded, so a server that trickles bytes cannot hold it.
    options.connectTimeoutMs = kPlaylistFetchTimeoutMs;
    options.totalTimeoutMs = kPlaylistFetchTimeoutMs;
    options.maxReplyBytes = size_t(kPlaylistMaxBytes);
    inet::Reply reply = inet::Get(url, options, &fetch->cancel);
    // A cancelled fetch posts nothing, since the source it was for has been given up.
    if (reply.failure == inet::Failure::Cancelled) return;
    // The reply goes to the window's thread; the player waits for this thread before it goes.
    QMetaObject::invokeMethod(this, [this, gen, reply = std::move(reply)] { fetched(gen, reply); },
                              Qt::QueuedConnection);
  });
}

void MediaPlayer::fetched(quint64 gen, const inet::Reply& reply) {
  // The reply may have waited in the event queue while another source was set. This must come
  // before stopFetch, which would otherwise end the new source's fetch.
  if (gen != session_.generation()) return;
  // The thread has nothing left to do once it has posted, so the join is short. The reply belongs
  // to the posted call, not to fetch_, and outlives the reset.
  stopFetch();
  switch (reply.failure) {
    case inet::Failure::TooLarge:
      failSource(QStringLiteral("The playlist \"%1\" is larger than %2 KB: it is not read.")
                     .arg(source_)
                     .arg(kPlaylistMaxBytes / 1024));
      return;
    case inet::Failure::Timeout:
      failSource(QStringLiteral("The playlist \"%1\" did not arrive within %2 seconds.")
                     .arg(source_)
                     .arg(kPlaylistFetchTimeoutMs / 1000));
      return;
    case inet::Failure::None:
      // None means only that the transfer worked; an answer such as 404 still ends as an error.
      if (reply.ok()) break;
      failSource(QStringLiteral("The playlist \"%1\" could not be fetched: the server answered %2 %3.")
                     .arg(source_)
                     .arg(reply.status)
                     .arg(QString::fromStdString(reply.statusText)));
      return;
    default:
      failSource(QStringLiteral("The playlist \"%1\" could not be fetched: %2")
                     .arg(source_, QString::fromStdString(reply.error)));
      return;
  }
  // The playlist's own address is the base, so relative references resolve against it and local
  // names in the list are skipped.
  if (!loadPlaylistText(QByteArray::fromStdString(reply.body), source_)) return;
  openEntry(0);
}

void MediaPlayer::openEntry(int index) {
  entry_ = index;
  openTimedOut_ = false;
  // A reference into entries_, good only up to the wait below: handlers that run there can set
  // another source and clear the list.
  const QString& name = entries_.at(size_t(index));
  // The engine gets all settings before the open, so that the clip's first moments already have
  // the right speed and sound.
  engine_->setSpeed(rate_);
  applyGain();
  engine_->setMute(muted_);
  engine_->setBalance(balance_ / 10000.0);
  engine_->open(name);
  if (isAddress(name)) return;  // the events follow as the stream connects
  const quint64 gen = session_.generation();
  // Events run during this wait, so onOpened or onOpenFailed, and with them a whole new source,
  // can be handled before it returns.
  Engine::LoadState s = engine_->waitForOpen(kLocalOpenTimeoutMs);
  // A handler that ran meanwhile set another source: that one is opening now.
  if (gen != session_.generation()) return;
  // A timeout is treated like any failed entry. In a playlist onOpenFailed calls openEntry again
  // for the next one, so the waits add up, one for each local entry that does not answer.
  if (s == Engine::LoadState::Opening) {
    engine_->close();
    openTimedOut_ = true;
    onOpenFailed();
  }
  // Loaded or Failed were handled by onOpened / onOpenFailed, which the engine called.
}

void MediaPlayer::onOpened() {
  // When the session does not accept the open, nothing is shown or started.
  if (!session_.opened()) return;
  view_->showPicture(engine_->info().hasVideo);
  layoutVideo();
  // The pending request is taken first on purpose: with startOnLoad_ in front, a true value would
  // skip the call and leave the request behind for later.
  if (session_.takePlayRequest() || startOnLoad_) session_.start();
  update();
}

void MediaPlayer::onOpenFailed() {
  // With three entries, failures at 0 and 1 lead on to 1 and 2; a failure at 2 finds 3 < 3 false
  // and is reported.
  if (session_.state() == State::Opening && entry_ + 1 < int(entries_.size())) {
    openEntry(entry_ + 1);  // a playlist goes on with its next entry
    return;
  }
  // Read before failSource closes the engine. The timeout wording is for an engine that gives no
  // words of its own.
  QString text = engine_->errorText();
  if (text.isEmpty())
    text = QStringLiteral("The clip \"%1\" did not open within %2 seconds.")
               .arg(source_)
               .arg(kLocalOpenTimeoutMs / 1000);
  failSource(text);
}

void MediaPlayer::failSource(const QString& text) {
  // Callers build their text before this call, since source_ is cleared here. The error code and
  // text are set before the event is posted, so a PlayerError handler finds them in place.
  engine_->close();
  source_.clear();
  entries_.clear();
  session_.unloaded();
  errorCode_ = E_FAIL;
  errorText_ = text;
  view_->showPicture(false);
  update();
  post(23, {}, [this] { emit PlayerError(); });
}

// ---------------------------------------------------------------------------------- transport

void MediaPlayer::StartPlayback() {
  // Stopped where the span ends, the clip plays from the span's start.
  session_.play([this] {
    // The position is compared in seconds, so a pinned frame is converted first: frame 250 at 25
    // frames a second is 10 s. A pinned position goes before the engine's.
    const double end = session_.playEnd();
    const auto& pinned = session_.pinned();
    const double pos = pinned ? (pinned->unit == 1 && frameRate() > 0 ? pinned->value / frameRate()
                                                                      : pinned->value)
                              : engine_->position();
    // An end of 0 never counts as reached. The millisecond of slack takes in a position just short
    // of the end: for an end at 10 s, 9.9995 counts and 9.99 does not.
    return end > 0 && pos >= end - 1e-3;
  });
}

void MediaPlayer::PausePlayback() { session_.pause(); }

void MediaPlayer::StopPlayback() { session_.stop(); }

std::optional<int> MediaPlayer::playsPerStart() const {
  // No value means endless; a count of 0 or less still plays once.
  if (repeatCount_ >= kEndlessRepeat) return std::nullopt;
  return std::max(1, repeatCount_);
}

void MediaPlayer::playedOut() {
  if (entry_ + 1 < int(entries_.size())) {
    // A playlist: the next entry plays on; the end comes after the last one.
    session_.opening(true);
    openEntry(entry_ + 1);
    return;
  }
  // Rewound, the clip reads its span's start at once, as its picture will show.
  session_.end(AutoRewind() ? std::optional(ClipSession::Pin{session_.spanStart(), 0}) : std::nullopt);
  // Posted after the session has ended, so a handler that reads the position finds the rewound
  // one. Earlier playlist entries return above and post no ClipEnded.
  post(10, {}, [this] { emit ClipEnded(); });
}

// ---------------------------------------------------------------------------------- positions

double MediaPlayer::frameRate() const { return engine_->info().frameRate; }

bool MediaPlayer::DurationKnown() const {
  return session_.loaded() && engine_->info().durationKnown;
}

double MediaPlayer::durationIn(int unit) const {
  if (!DurationKnown()) return 0;
  const ClipInfo info = engine_->info();
  // Rounded to whole frames: 10.01 s at 29.97 frames a second is 299.9997, given as 300. Without a
  // frame rate the count is 0.
  if (unit == 1) return info.frameRate > 0 ? std::round(info.duration * info.frameRate) : 0;
  return info.duration;
}

double MediaPlayer::positionIn(int unit) const {
  if (!session_.loaded()) return 0;
  // A position that was set reads back exactly as given in its own unit, though the engine was
  // sent slightly before it. In the other unit it is converted: frame 100 at 25 frames a second
  // reads as 4 s.
  if (const auto& pinned = session_.pinned()) {
    if (pinned->unit == unit) return pinned->value;
    const double fps = frameRate();
    if (fps <= 0) return 0;
    return unit == 1 ? pinned->value * fps : pinned->value / fps;
  }
  const double seconds = engine_->position();
  if (unit == 0) return seconds;
  const double frames = seconds * frameRate();
  const double whole = std::round(frames);
  // Hides the noise of the multiplication: 99.9996 becomes 100, while 99.98 is a real place
  // between frames and stays.
  return std::fabs(frames - whole) < 1e-3 ? whole : frames;
}

void MediaPlayer::moveToIn(double value, int unit) {
  // NaN and infinities are ignored here, because the clamping below could pass them on as a
  // position.
  if (!session_.loaded() || !std::isfinite(value)) return;
  const double fps = frameRate();
  if (unit == 1 && fps <= 0) return;  // no frames to count
  double seconds = unit == 1 ? value / fps : value;
  const ClipInfo info = engine_->info();
  // The duration limit comes first and the limit at 0 last, so the result is never negative.
  if (info.durationKnown) seconds = std::min(seconds, info.duration);
  seconds = std::max(0.0, seconds);
  // The value to read back is clamped in the caller's unit. In a 4 s clip at 25 frames a second,
  // frame 200 becomes 100 here and 4 s above, and the engine is sent to 3.9995.
  double kept = std::max(0.0, value);
  if (info.durationKnown) kept = std::min(kept, unit == 1 ? std::round(info.duration * fps) : info.duration);
  // Half a millisecond early, so that a frame's own time never lands on the frame after it.
  session_.moveTo(std::max(0.0, seconds - 0.0005), {kept, unit});
}

double MediaPlayer::ClipDuration() const { return durationIn(unit_); }
double MediaPlayer::PlayPosition() const { return positionIn(unit_); }
void MediaPlayer::setPlayPosition(double value) { moveToIn(value, unit_); }

double MediaPlayer::ClipDurationSeconds() const { return durationIn(0); }
double MediaPlayer::PlayPositionSeconds() const { return positionIn(0); }
void MediaPlayer::setPlayPositionSeconds(double seconds) { moveToIn(seconds, 0); }

double MediaPlayer::UnitToSeconds(double value) const {
  if (unit_ != 1) return value;
  const double fps = frameRate();
  // Without a frame rate frames cannot be converted, and the result is 0 rather than a division by
  // zero.
  return fps > 0 ? value / fps : 0;
}

void MediaPlayer::setSpanStart(double seconds) { session_.setSpanStart(seconds); }

double MediaPlayer::SpanEnd() const {
  // A span end of 0 or less means that none was set; the clip's end stands in for it, or 0 while
  // the duration is unknown.
  if (session_.spanEnd() > 0) return session_.spanEnd();
  const ClipInfo info = engine_->info();
  return DurationKnown() ? info.duration : 0;
}

void MediaPlayer::setSpanEnd(double seconds) { session_.setSpanEnd(seconds); }

bool MediaPlayer::waitUntilSettled(int timeoutMs) { return engine_->waitForSeek(timeoutMs); }

// ---------------------------------------------------------------------------------- playing

bool MediaPlayer::setPlayRate(double rate) {
  // Written as a negation so that NaN is refused too. Rates outside the limits are accepted and
  // clamped: 500 plays at 100 and still returns true.
  if (!(rate > 0) || !std::isfinite(rate)) return false;
  rate_ = std::clamp(rate, 0.01, 100.0);
  engine_->setSpeed(rate_);
  return true;
}

// ---------------------------------------------------------------------------------- picture

int MediaPlayer::ImageWidth() const { return session_.pictureSize().width(); }

int MediaPlayer::ImageHeight() const { return session_.pictureSize().height(); }

void MediaPlayer::setSizeMode(int mode) {
  sizeMode_ = mode;
  layoutVideo();
}

void MediaPlayer::setAutoSize(bool on) {
  autoSize_ = on;
  layoutVideo();
}

// Places the picture for the current size mode, and enters or leaves full screen. It runs again on
// each resize, mode change and infoChanged signal, so it has to give the same result when nothing
// changed.
void MediaPlayer::layoutVideo() {
  if (!view_) return;
  QWidget* v = view_->widget();
  const ClipInfo info = engine_->info();
  if (sizeMode_ == 5) {
    // Full screen: the picture alone, fitted into a borderless window over the player's screen.
    if (!fullScreen_) {
      fullScreen_ = openFullScreen(this, v, this);
      // fullScreen_ is deleted by this class. If closing the window deleted it, the pointer would
      // dangle and the picture surface would go with it.
      fullScreen_->setAttribute(Qt::WA_DeleteOnClose, false);
      fullScreen_->setMouseTracking(true);
      view_->showPicture(info.hasVideo && session_.loaded());
      fullScreen_->showFullScreen();
      fullScreen_->activateWindow();
    }
    return;
  }
  if (fullScreen_) {
    fullScreen_->removeEventFilter(this);
    // The surface moves back before the window is deleted, since Qt deletes a widget's children
    // with it. setParent also hides a widget, so showPicture must come after.
    v->setParent(this);
    view_->showPicture(info.hasVideo && session_.loaded());
    delete fullScreen_;
    fullScreen_ = nullptr;
  }
  if (sizeMode_ == 0 && info.hasVideo && info.width > 0 && info.height > 0) {
    // resize leads back here through resizeEvent; the comparison of sizes ends that loop once the
    // player fits the clip.
    if (autoSize_ && size() != QSize(info.width, info.height)) resize(info.width, info.height);
    // Centres the picture at its own size. A larger one gets a negative offset and is cropped
    // evenly: 640 wide in a player of 320 starts at -160.
    v->setGeometry((width() - info.width) / 2, (height() - info.height) / 2, info.width, info.height);
  } else {
    v->setGeometry(rect());
  }
}

bool MediaPlayer::eventFilter(QObject* watched, QEvent* e) {
  // Mouse and keys over the full-screen window are the player's, as over the player itself.
  if (watched != fullScreen_) return QWidget::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress: mousePressEvent(static_cast<QMouseEvent*>(e)); return true;
    case QEvent::MouseButtonRelease:
      // The full-screen window's area decides whether this was a click; the player's own rectangle
      // would reject releases in the rest of the screen.
      releasedOver(static_cast<QMouseEvent*>(e), fullScreen_->rect());
      return true;
    case QEvent::MouseMove: mouseMoveEvent(static_cast<QMouseEvent*>(e)); return true;
    case QEvent::KeyPress: keyPressEvent(static_cast<QKeyEvent*>(e)); return true;
    default: return false;
  }
}

void MediaPlayer::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  layoutVideo();
}

void MediaPlayer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The black shows around a picture smaller than the player, and everywhere while the picture is
  // hidden.
  p.fillRect(rect(), Qt::black);
}

// ---------------------------------------------------------------------------------- sound

void MediaPlayer::applyGain() {
  // Hundredths of a decibel become a linear factor: -600 is -6 dB, 10 to the power -0.3, about
  // 0.5. The lowest setting is made true silence, where the formula would leave 0.00001.
  const double gain = volume_ <= -10000 ? 0.0 : std::pow(10.0, volume_ / 2000.0);
  engine_->setGain(gain);
}

void MediaPlayer::setPlayerVolume(int hundredthsDb) {
  volume_ = std::clamp(hundredthsDb, -10000, 0);
  applyGain();
}

void MediaPlayer::setPlayerBalance(int balance) {
  balance_ = std::clamp(balance, -10000, 10000);
  // The engine takes -1 to 1, so -5000 is sent as -0.5.
  engine_->setBalance(balance_ / 10000.0);
}

void MediaPlayer::setAudioMuted(bool muted) {
  muted_ = muted;
  engine_->setMute(muted);
}

// ---------------------------------------------------------------------------------- state

int MediaPlayer::BufferingPercent() const {
  return session_.state() == State::Empty ? 0 : engine_->bufferingPercent();
}

bool MediaPlayer::Seekable() const {
  return session_.loaded() && engine_->info().seekable;
}

int MediaPlayer::StreamTotal() const {
  return session_.loaded() ? engine_->trackCount() : 0;
}

QString MediaPlayer::CodecText(int index) const { return engine_->trackDescription(index); }

QString MediaPlayer::MediaInfoText(int item) const {
  QStringList keys;
  switch (item) {
    case 9: keys = {QStringLiteral("artist"), QStringLiteral("author")}; break;
    case 10: keys = {QStringLiteral("copyright")}; break;
    case 12: keys = {QStringLiteral("comment"), QStringLiteral("description")}; break;
    default: return {};
  }
  // The first key that has a value wins, so an artist is preferred to an author.
  for (const QString& k : keys)
    if (auto v = engine_->metadata(k)) return *v;
  return {};
}

std::optional<int32_t> MediaPlayer::ConnectedBandwidth() const {
  return toLong(engine_->statistic(Statistic::ConnectedBandwidth));
}
std::optional<int32_t> MediaPlayer::ReceptionRate() const {
  return toLong(engine_->statistic(Statistic::ReceptionRate));
}
std::optional<int32_t> MediaPlayer::PacketsLost() const {
  return toLong(engine_->statistic(Statistic::PacketsLost));
}
// Channel information belongs to the old streaming servers' announcements; no engine here
// reads any, so these are always unavailable.
std::optional<QString> MediaPlayer::ChannelName() const { return std::nullopt; }
std::optional<QString> MediaPlayer::ChannelDescription() const { return std::nullopt; }
std::optional<QString> MediaPlayer::ChannelUrl() const { return std::nullopt; }
std::optional<QString> MediaPlayer::ContactEmail() const { return std::nullopt; }

std::optional<QDateTime> MediaPlayer::CreationDate() const {
  for (const char* key : {"creation_time", "date"}) {
    if (auto v = engine_->metadata(QString::fromLatin1(key))) {
      // A value that does not parse as an ISO date is passed over, and the next key gets its turn.
      QDateTime d = QDateTime::fromString(*v, Qt::ISODate);
      if (d.isValid()) return d;
    }
  }
  return std::nullopt;
}

bool MediaPlayer::option(int number) const {
  auto it = options_.find(number);
  // An option never set reads as false, and looking it up adds no entry.
  return it != options_.end() && it->second;
}

void MediaPlayer::setOption(int number, bool on) {
  options_[number] = on;
}

// ---------------------------------------------------------------------------------- dialog

void MediaPlayer::ShowPlayerDialog(int kind) {
  // The lines are built inside the function handed over, so they show the values at the time it is
  // called.
  showReadings(this, kind == 1 ? tr("Statistics") : tr("Player options"), [this, kind] {
    QStringList lines;
    auto opt = [](std::optional<int32_t> v) {
      return v ? QString::number(*v) : QStringLiteral("not available");
    };
    if (kind == 1) {
      lines << tr("Clip: %1").arg(source_.isEmpty() ? tr("none") : source_)
            << tr("Picture: %1 x %2").arg(ImageWidth()).arg(ImageHeight())
            << tr("Frame rate: %1").arg(frameRate(), 0, 'f', 3)
            << tr("Buffering: %1%").arg(BufferingPercent())
            << tr("Reception rate (bps): %1").arg(opt(ReceptionRate()))
            << tr("Connected bandwidth (bps): %1").arg(opt(ConnectedBandwidth()))
            << tr("Packets lost: %1").arg(opt(PacketsLost()));
      // Streams are numbered from 1, and CodecText takes the same numbers.
      for (int i = 1; i <= StreamTotal(); ++i) lines << tr("Stream %1: %2").arg(i).arg(CodecText(i));
    } else {
      lines << tr("Rate: %1").arg(rate_) << tr("Play count: %1").arg(repeatCount_)
            << tr("Volume: %1 dB").arg(volume_ / 100.0) << tr("Balance: %1").arg(balance_)
            << tr("Muted: %1").arg(muted_ ? tr("yes") : tr("no"));
    }
    return lines;
  });
}

// ---------------------------------------------------------------------------------- input

void MediaPlayer::mousePressEvent(QMouseEvent* e) {
  // Kept until the release, where it decides whether press and release make a click.
  pressed_ = e->button();
  const int b = buttonCode(e->button()), s = shiftCode(e->modifiers());
  const QPoint p = e->position().toPoint();
  post(16, {b, s, p.x(), p.y()}, [this, b, s, p] { emit ButtonPressed(b, s, p.x(), p.y()); });
}

void MediaPlayer::mouseReleaseEvent(QMouseEvent* e) { releasedOver(e, rect()); }

void MediaPlayer::releasedOver(QMouseEvent* e, const QRect& area) {
  const int b = buttonCode(e->button()), s = shiftCode(e->modifiers());
  const QPoint p = e->position().toPoint();
  post(17, {b, s, p.x(), p.y()}, [this, b, s, p] { emit ButtonReleased(b, s, p.x(), p.y()); });
  // A click needs the same button released inside the area, and is posted after ButtonReleased.
  // Any release clears the memory: left down, right down, right up gives a right click, and the
  // left release after it gives none.
  if (pressed_ == e->button() && area.contains(p))
    post(-600, {b, s, p.x(), p.y()}, [this, b, s, p] { emit Clicked(b, s, p.x(), p.y()); });
  pressed_ = Qt::NoButton;
}

void MediaPlayer::mouseMoveEvent(QMouseEvent* e) {
  // A move can have several buttons down, so this is a mask where a press names one button: left
  // and right together give 3.
  int b = 0;
  if (e->buttons() & Qt::LeftButton) b |= 1;
  if (e->buttons() & Qt::RightButton) b |= 2;
  if (e->buttons() & Qt::MiddleButton) b |= 4;
  const int s = shiftCode(e->modifiers());
  const QPoint p = e->position().toPoint();
  post(14, {b, s, p.x(), p.y()}, [this, b, s, p] { emit PointerMoved(b, s, p.x(), p.y()); });
}

void MediaPlayer::keyPressEvent(QKeyEvent* e) {
  const std::optional<int> code = typedCharacter(e);
  // A key that types no character goes to QWidget, which leaves it for the parent widget to
  // handle.
  if (!code) return QWidget::keyPressEvent(e);
  post(13, {*code}, [this, c = *code] { emit KeyPressed(c); });
}

// ---------------------------------------------------------------------------------- dispatch

QVariant MediaPlayer::dispatchGet(int number, const QVariantList& args) const {
  switch (number) {
    case 1026: return ClipSource();
    case 1003: return ClipDuration();
    case 1027: return PlayPosition();
    case 32: return PositionUnit();
    case 1059: return DurationKnown();
    case 15: return SpanStart();
    case 16: return SpanEnd();
    case 1028: return PlayRate();
    case 1030: return RepeatCount();
    case 1017: return StartOnLoad();
    case 1032: return SizeMode();
    case -500: return AutoSize();
    case 1001: return ImageWidth();
    case 1002: return ImageHeight();
    case 19: return PlayerVolume();
    case 20: return PlayerBalance();
    case 1089: return AudioMuted();
    case 1080: return BufferingPercent();
    case 1012: return Seekable();
    case 1067: return PlayerErrorCode();
    case 1066: return PlayerErrorText();
    case 1057: return StreamTotal();
    // The items with an index need an argument; without one the result is an invalid QVariant, the
    // same as for an unknown number.
    case 2008: return args.isEmpty() ? QVariant() : QVariant(CodecText(args.at(0).toInt()));
    case 2016: return args.isEmpty() ? QVariant() : QVariant(MediaInfoText(args.at(0).toInt()));
    case 1113: return wrap(ConnectedBandwidth());
    case 1037: return wrap(ReceptionRate());
    case 1041: return wrap(PacketsLost());
    case 1050: return wrap(ChannelName());
    case 1051: return wrap(ChannelDescription());
    case 1052: return wrap(ChannelUrl());
    case 1055: return wrap(ContactEmail());
    case 1036: return wrap(CreationDate());
    default:
      for (int o : kDisplayOptions)
        if (o == number) return option(number);
      return {};
  }
}

bool MediaPlayer::dispatchSet(int number, const QVariant& v) {
  // The engine is told of each set before it is carried out, including numbers that turn out to be
  // unknown and values that are refused.
  engine_->noteDispatchSet(number, v);
  switch (number) {
    // True means that the number is known, not that the clip opened: a failure shows in the error
    // members and the PlayerError event. For a local clip this call returns only after the wait
    // for its open.
    case 1026: setClipSource(v.toString()); return true;
    case 1027: setPlayPosition(v.toDouble()); return true;
    case 32: setPositionUnit(v.toInt()); return true;
    case 15: setSpanStart(v.toDouble()); return true;
    case 16: setSpanEnd(v.toDouble()); return true;
    // The one setter here whose refusal of a value reaches the caller.
    case 1028: return setPlayRate(v.toDouble());
    case 1030: setRepeatCount(v.toInt()); return true;
    case 1017: setStartOnLoad(v.toBool()); return true;
    case 1032: setSizeMode(v.toInt()); return true;
    case -500: setAutoSize(v.toBool()); return true;
    case 19: setPlayerVolume(v.toInt()); return true;
    case 20: setPlayerBalance(v.toInt()); return true;
    case 1089: setAudioMuted(v.toBool()); return true;
    default:
      for (int o : kDisplayOptions)
        if (o == number) {
          setOption(number, v.toBool());
          return true;
        }
      return false;
  }
}

QVariant MediaPlayer::dispatchCall(int number, const QVariantList& args) {
  switch (number) {
    case 2001: StartPlayback(); return true;
    case 2002: StopPlayback(); return true;
    case 2003: PausePlayback(); return true;
    // Without an argument the statistics are shown, as for kind 1.
    case 2033: ShowPlayerDialog(args.isEmpty() ? 1 : args.at(0).toInt()); return true;
    default: return {};
  }
}

}  // namespace vyro::media
