/*
 * Shows one file in a window, as a picture, a movie or a message. open() settles the path, checks
 * that it is a regular file that can be read, tries it as a picture and otherwise hands it to the
 * media player. showPicture, showMovie and showMessage each add their widget to the one layout,
 * set shows_ and report a line. Afterwards shows_ decides whether Space and changes of the movie's
 * size have any effect, and fitted_ lets the window follow such a change without undoing a size
 * the user chose.
 */
#include "movie_viewer/viewer_window.h"

#include "platform/mediaplayer/engine.h"
#include "platform/mediaplayer/mediaplayer.h"

#include "base/file_names.h"
#include "base/plain_text.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace vyro::movie_viewer {

namespace fs = std::filesystem;

namespace {

// A still picture, scaled to the window with its proportions kept, black around it.
class PictureView : public QWidget {
 public:
  PictureView(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    // Promises Qt that paintEvent covers the whole widget, so nothing is erased beforehand; the
    // black fill there keeps that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (image_.isNull()) return;
    // Small pictures are enlarged too. A 1600 by 900 picture in an 800 by 600 window becomes 800
    // by 450, with 75 black rows above and below.
    const QSize size = image_.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image_);
  }

 private:
  QImage image_;
};

// The absolute, normalised form of the name the viewer was given.
fs::path absoluteFile(const std::string& argument, const std::string& workingFolder) {
  fs::path p(argument);
  if (p.is_relative()) p = fs::path(workingFolder) / p;
  // Works on the text alone: "/home/me" with "../a.png" gives "/home/a.png", and symbolic links
  // are not looked up. The result is absolute only if workingFolder is.
  return p.lexically_normal();
}

}  // namespace

QString WindowTitleFor(const QString& fileName) { return fileName + QStringLiteral(" - VyroPlayer Vyro"); }

// "/home/me/a.avi/" has no last component, so its parent "/home/me/a.avi" is taken and gives
// "a.avi". For "/" the parent is the path itself, which ends the loop with an empty name.
QString FileNameOf(const std::string& fileArgument) {
  fs::path p(fileArgument);
  while (!p.empty() && !p.has_filename() && p.has_parent_path() && p.parent_path() != p) p = p.parent_path();
  return QFile::decodeName(p.filename().string().c_str());
}

ViewerWindow::ViewerWindow(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  // Installed on the application, so that Space is seen before whichever child has the focus. The
  // QApplication must exist before the window does.
  qApp->installEventFilter(this);
}

ViewerWindow::~ViewerWindow() { qApp->removeEventFilter(this); }

void ViewerWindow::report(const QString& line) {
  if (reporter_) reporter_(line);
}

QString ViewerWindow::message() const { return message_ ? message_->text() : QString(); }

// Also true when there is no player or engine, so callers that mean a movie check shows_ first.
bool ViewerWindow::paused() const { return !player_ || !player_->engine() || player_->engine()->paused(); }

void ViewerWindow::open(const std::string& fileArgument, const std::string& workingFolder) {
  setWindowTitle(WindowTitleFor(FileNameOf(fileArgument)));
  const fs::path path = absoluteFile(fileArgument, workingFolder);
  // The player is given the name in the form that keeps its bytes; the messages show it as the
  // user reads it.
  file_ = NameToQString(path.string());
  const QString shown = NameForDisplay(path.string());

  std::error_code ec;
  // The form with ec does not throw; a failed lookup shows in the status, which is what the tests
  // below read.
  const fs::file_status status = fs::status(path, ec);
  // An empty name is tested by itself, because joined to the working folder it would give that
  // folder, which exists.
  if (fileArgument.empty() || !fs::exists(status)) {
    showMessage(QStringLiteral("The file \"%1\" does not exist.").arg(shown));
    return;
  }
  if (!fs::is_regular_file(status)) {
    showMessage(QStringLiteral("\"%1\" is not a file that can be shown.").arg(shown));
    return;
  }
  // Opened by its bytes: Qt would open a name that is not UTF-8 as another.
  QFile probe;
  // O_NONBLOCK keeps the window from hanging if the name has meanwhile become a pipe, and
  // O_CLOEXEC keeps the descriptor out of programs started later.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 || !probe.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    const QString why = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : probe.errorString();
    // probe owns the descriptor only once its open succeeds; until then it must be closed here.
    if (fd >= 0) ::close(fd);
    showMessage(QStringLiteral("The file \"%1\" cannot be read: %2.").arg(shown, why));
    return;
  }

  // A picture is known by its content, whatever its name says.
  QImageReader reader(&probe);
  reader.setDecideFormatFromContent(true);
  // Turns the picture as its stored orientation asks, so the size the window is fitted to is that
  // of the turned picture.
  reader.setAutoTransform(true);
  // canRead looks only at the start of the data. A picture that is recognised but fails in read()
  // gets the message and is not tried as a movie.
  if (reader.canRead()) {
    const QImage image = reader.read();
    if (image.isNull()) {
      showMessage(QStringLiteral("The picture \"%1\" cannot be shown: %2.").arg(shown, reader.errorString()));
      return;
    }
    showPicture(image);
    return;
  }
  probe.close();
  showMovie(shown);
}

void ViewerWindow::showMessage(const QString& text) {
  delete picture_;
  picture_ = nullptr;
  // Hidden and not deleted: the PlayerError handler calls this while the player is still sending
  // its signal.
  if (player_) player_->hide();
  if (!message_) {
    message_ = new PlainLabel(this);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setMargin(24);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout()->addWidget(message_);
  }
  message_->setText(text);
  message_->show();
  shows_ = Shows::Message;
  // Only a window not yet on screen takes the message size; a visible one keeps its own.
  if (!isVisible()) resize(480, 200);
  report(QStringLiteral("error ") + text);
}

void ViewerWindow::showPicture(const QImage& image) {
  picture_ = new PictureView(image, this);
  layout()->addWidget(picture_);
  shows_ = Shows::Picture;
  fitTo(image.size());
  report(QStringLiteral("picture"));
}

void ViewerWindow::showMovie(const QString& shown) {
  player_ = new media::MediaPlayer(this);
  player_->setAutoSize(false);
  player_->setSizeMode(4);
  // The viewer plays its movie over and over until it is closed.
  player_->setRepeatCount(media::MediaPlayer::kEndlessRepeat);
  player_->setStartOnLoad(true);
  layout()->addWidget(player_);
  connect(player_, &media::MediaPlayer::PlayerError, this, [this, shown] {
    // During loading shows_ is not yet Movie, so an error then is left to the ClipSource check
    // below and is not reported twice.
    if (shows_ == Shows::Movie)
      showMessage(QStringLiteral("The file \"%1\" cannot be shown: %2").arg(shown, player_->PlayerErrorText()));
  });
  player_->setClipSource(file_);
  if (player_->ClipSource().isEmpty()) {
    QString why = player_->PlayerErrorText();
    if (why.isEmpty()) why = QStringLiteral("it is not a picture or a movie this viewer can play.");
    showMessage(QStringLiteral("The file \"%1\" cannot be shown: %2").arg(shown, why));
    return;
  }
  shows_ = Shows::Movie;
  player_->StartPlayback();
  // The size may still be unknown here. The window then takes the default size, and followPicture
  // corrects it when the engine has news.
  fitTo(QSize(player_->ImageWidth(), player_->ImageHeight()));
  if (media::Engine* engine = player_->engine())
    connect(engine, &media::Engine::infoChanged, this, &ViewerWindow::followPicture);
  report(paused() ? QStringLiteral("paused") : QStringLiteral("playing"));
}

// The window takes the picture's own size, within three quarters of the screen and no smaller
// than 320 by 240.
QSize ViewerWindow::sizeFor(QSize natural) const {
  if (natural.isEmpty()) natural = QSize(480, 360);
  QSize limit(1024, 768);
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
    limit = s->availableGeometry().size() * 3 / 4;
  // On a screen with 1920 by 1080 available the limit is 1440 by 810: a 4000 by 2000 picture gives
  // 1440 by 720, and one of 100 by 50 is raised to 320 by 240.
  const QSize size = natural.width() > limit.width() || natural.height() > limit.height()
                         ? natural.scaled(limit, Qt::KeepAspectRatio)
                         : natural;
  return size.expandedTo(QSize(320, 240));
}

void ViewerWindow::fitTo(QSize natural) {
  fitted_ = natural;
  resize(sizeFor(natural));
}

void ViewerWindow::followPicture() {
  if (shows_ != Shows::Movie || !player_) return;
  const QSize now(player_->ImageWidth(), player_->ImageHeight());
  if (now.isEmpty() || now == fitted_) return;
  // Has to be worked out before fitted_ changes: the window counts as untouched while it has
  // exactly the size the last fit gave it. If the user dragged it, only fitted_ is updated.
  const bool ownSize = size() == sizeFor(fitted_);
  fitted_ = now;
  if (ownSize) resize(sizeFor(now));
}

void ViewerWindow::togglePause() {
  if (shows_ != Shows::Movie || !player_) return;
  if (paused())
    player_->StartPlayback();
  else
    player_->PausePlayback();
  // Asks the player again, so the line tells the state reached and not the one requested.
  report(paused() ? QStringLiteral("paused") : QStringLiteral("playing"));
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* e) {
  // Space anywhere in this window, whichever of its parts has the focus. The key is taken here,
  // once, so it does not travel on to the parents.
  if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Repeats from a held key are left out, or playback would flip back and forth. Other windows
    // of the program keep their Space key.
    if (k->key() == Qt::Key_Space && !k->isAutoRepeat() && static_cast<QWidget*>(watched)->window() == this) {
      togglePause();
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace vyro::movie_viewer
