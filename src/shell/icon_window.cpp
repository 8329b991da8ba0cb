#include "shell/icon_window.h"

#include "art/art.h"
#include "base/folders.h"
#include "base/strings.h"
#include "base/twips.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "playback/playback_state.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "skin/skin_state.h"
#include "store/collection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace vyro {
namespace {
frmIcon* theIcon = nullptr;
// How often the clock looks again while it waits for its media library.
constexpr int kClockWaitMs = 10;
}

frmIcon& IconForm() {
  if (!theIcon) {
    dialogs::AtApplicationEnd(&UnloadIconForm);
    theIcon = new frmIcon;
  }
  return *theIcon;
}
bool IconFormLoaded() { return theIcon != nullptr; }
void UnloadIconForm() {
  delete theIcon;
  theIcon = nullptr;
}

std::string Module2::GetFontSize() {
  // The system font is 12 points; its height in pixels grows with the screen's resolution
  // (16 pixels at 96 dots an inch).
  const QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return "SMALL";
  const int height = int(12.0 * s->logicalDotsPerInchY() / 72.0 + 0.5);
  return int16_t(height) > 16 ? "LARGE" : "SMALL";
}

frmIcon::frmIcon(QWidget* parent) : QWidget(parent) {
  setObjectName("frmIcon");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowIcon(art::ProgramIcon());
  // The paint covers the whole window: no background is painted under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetCaption("Vyro");
  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, &frmIcon::Timer1_Timer);
  Timer1.start();
  // Load: the font-size probe chooses the window's size.
  try {
    gSmallFonts = Module2::GetFontSize() != "LARGE";
  } catch (const std::exception&) {
    gSmallFonts = false;
  }
  SetLargeFonts(!gSmallFonts);
  if (gSmallFonts) {
    SetSize(2972, 2636);
  } else {
    SetSize(2472, 2136);
  }
  // Centred on the screen at first show.
  if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

frmIcon::~frmIcon() {
  if (theIcon == this) theIcon = nullptr;
}

void frmIcon::SetCaption(const std::string& c) {
  caption_ = c;
  setWindowTitle(QString::fromStdString(c));
}

void frmIcon::SetSize(double w, double h) {
  const QSize size(TwipsToPixelsX(w), TwipsToPixelsY(h));
  // The window system restores a minimised window that is given a new size, and the window
  // manager's answer would reach the resize handler as the user's restore: a window that stands
  // minimised takes its size once it stands restored.
  if (isMinimized()) {
    pendingSize_ = size;
    return;
  }
  pendingSize_.reset();
  setFixedSize(size);
}

media::MediaPlayer* frmIcon::Player() {
  // The clock's player is made when the clock first plays.
  if (!MediaPlayer1) {
    MediaPlayer1 = new media::MediaPlayer(this);
    MediaPlayer1->setObjectName("MediaPlayer1");
    if (gSmallFonts)
      shell::SetTwipsGeometry(MediaPlayer1, 1260, 950, 555, 375);
    else
      shell::SetTwipsGeometry(MediaPlayer1, 11260, 960, 555, 375);
    MediaPlayer1->hide();
    connect(MediaPlayer1, &media::MediaPlayer::PlayerError, this, &frmIcon::MediaPlayer1_Error);
    // After its last play the clock is over until it is asked for again.
    connect(MediaPlayer1, &media::MediaPlayer::ClipEnded, this, [this] { clockOn_ = false; });
  }
  return MediaPlayer1;
}

void frmIcon::HidePlayer() {
  if (MediaPlayer1) MediaPlayer1->hide();
}

void frmIcon::paintEvent(QPaintEvent*) {
  // The window's drawing surface is fresh at its first paint: its pages come in one call rather
  // than one fault each.
  if (!surfaceProvided_) {
    surfaceProvided_ = true;
    shell::ProvideSurfacePages(this);
  }
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  const QImage& pic = art::SkinPicture(art::pic::IconWindow);
  p.drawImage(QRect(QPoint(0, 0), pic.size().scaled(size(), Qt::KeepAspectRatioByExpanding)), pic);
}

void frmIcon::Minimise() {
  minimised_ = true;
  ShowStateLater();
  FollowClock();
  Form_Resize();
}

void frmIcon::Restore() {
  minimised_ = false;
  ShowStateLater();
  FollowClock();
  Form_Resize();
}

bool frmIcon::Shows() const { return isVisible() && !minimised_ && !isMinimized(); }

void frmIcon::FollowClock() {
  if (!clockOn_ || !Shows()) {
    // Also a play asked for while the clip still opens is called off.
    if (MediaPlayer1) MediaPlayer1->PausePlayback();
    return;
  }
  if (clockPending_ || (MediaPlayer1 && MediaPlayer1->Playing())) return;
  clockPending_ = true;
  QTimer::singleShot(0, this, [this] { StartClock(); });
}

void frmIcon::ShowMinimised() {
  Minimise();
  show();
}

void frmIcon::ShowStateLater() {
  if (statePending_) return;
  statePending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        statePending_ = false;
        // A hidden window takes its state when it is shown.
        if (!isVisible() || minimised_ == isMinimized()) return;
        if (minimised_)
          showMinimized();
        else
          showNormal();
      },
      Qt::QueuedConnection);
}

void frmIcon::setVisible(bool visible) {
  if (visible && heldOffDisplay_) return;
  // A window shown minimised is minimised before it is first mapped.
  if (visible && !isVisible()) {
    // A size given while the window was hidden reaches the window system now, while the window is
    // not minimised there: given on the way onto the display, it would restore the window.
    if (QWindow* handle = windowHandle(); handle && !isMinimized() && handle->size() != size()) handle->resize(size());
    const Qt::WindowStates state = windowState();
    setWindowState(minimised_ ? state | Qt::WindowMinimized : state & ~Qt::WindowMinimized);
  }
  QWidget::setVisible(visible);
  // A restore that the window manager carries out after this window was hidden (the window shown
  // restored as the busy indicator and hidden again at once) would leave it on the screen.
  if (QWindow* handle = windowHandle(); handle && handle != keptOffScreen_) {
    keptOffScreen_ = handle;
    desktop::KeepOffTheScreenWhileHidden(handle);
  }
  FollowClock();
}

void frmIcon::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
  if (e->type() == QEvent::WindowStateChange) {
    FollowClock();
    const bool now = isMinimized();
    if (!now && pendingSize_) {
      setFixedSize(*pendingSize_);
      pendingSize_.reset();
    }
    if (now != minimised_) {
      minimised_ = now;
      Form_Resize();
    }
  }
}

void frmIcon::Form_Activate() {
  if (gEarlyStartup) hide();
}

void frmIcon::Form_Resize() {
  if (gEarlyStartup) return;
  update();
  if (minimised_) return;
  if (gMinimised) {
    // The user restored the icon while the main window was hidden behind it.
    if (MainFormLoaded() && MainForm().isVisible()) return;
    Timer1.stop();
    FrmFileOpen& f = MainForm();
    f.show();
    hide();
    // Shown as the user brings it back, the main window is also activated: it comes to the front
    // with the keyboard, and its activation puts this window back into the task bar for it. The
    // activation follows the hiding of this window, which had the focus: a window manager hands the
    // focus on from a window that goes.
    f.raise();
    f.activateWindow();
    clockOn_ = false;
    if (MediaPlayer1) {
      MediaPlayer1->PausePlayback();
      MediaPlayer1->setClipSource("");
    }
    gMinimised = false;
    return;
  }
  if (gSkinLoading || gStartupPending || !MainFormLoaded()) return;
  // A main window that the window manager minimised (the button of its frame in mini mode) has no
  // button of its own in the task bar: this window's brings it back.
  FrmFileOpen& f = MainForm();
  if (f.isVisible() && f.isMinimized()) {
    f.showNormal();
    f.activateWindow();
  }
  f.PutIconintaskbar(true);
}

void frmIcon::Timer1_Timer() {
  if (!minimised_ || !MainFormLoaded()) return;
  const std::string pos = Trim(MainForm().Lbl_Pos->text().toStdString());
  if (pos.empty()) {
    SetCaption("Vyro");
    if (!stoppedMainTimers_) {
      FrmFileOpen& f = MainForm();
      f.Timer1.stop();
      f.Timer2.stop();
      f.Timer3.stop();
      f.Timer5.stop();
      stoppedMainTimers_ = true;
    }
    return;
  }
  if (!gCDPlaying) SetCaption(MainForm().Lbl_Pos->text().toStdString());
}

void frmIcon::Connecting(bool OnOff, bool IsStream) {
  SetCaption(IsStream ? "Locating Server" : "Vyro");
  if (!OnOff) return;
  clockOn_ = true;
  Restore();
  // The clock starts once the program waits for events again, if the window shows; a hidden
  // window (the start, a skin that loads behind it) starts it when it shows: until then nobody
  // would see its pictures.
  FollowClock();
}

void frmIcon::StartClock() {
  if (!clockOn_ || !Shows()) {
    clockPending_ = false;
    FollowClock();
    return;
  }
  // The clock's player starts its media library on a thread of its own. That thread is made
  // neither while the start builds its first screen nor while the start's libraries load, which
  // it would hold up: the clock waits for them.
  if (!clockPrepared_ && !SubMain::LibraryThreadsMayStart()) {
    QTimer::singleShot(kClockWaitMs, this, [this] { StartClock(); });
    return;
  }
  Player();
  const QString clock = QString::fromStdString(ProgramFolderText() + "clock.m1v");
  // The first clock starts the media library and opens the clip on a thread of their own; the
  // clock plays once they are there, the window's events running meanwhile.
  if (!clockPrepared_) {
    clockPrepared_ = true;
    MediaPlayer1->engine()->prepare(clock);
  }
  if (MediaPlayer1->engine()->preparing()) {
    QTimer::singleShot(kClockWaitMs, this, [this] { StartClock(); });
    return;
  }
  clockPending_ = false;
  try {
    MediaPlayer1->hide();
    shell::SetLeft(MediaPlayer1, 5000);
    if (MediaPlayer1->ClipSource() != clock) MediaPlayer1->setClipSource(clock);
    MediaPlayer1->show();
    if (gSmallFonts)
      shell::SetTwipsGeometry(MediaPlayer1, 1200, 900, 735, 495);
    else
      shell::SetTwipsGeometry(MediaPlayer1, 960, 720, 552, 372);
    MediaPlayer1->setPlayCount(100);
    MediaPlayer1->setOption(1018, true);
    MediaPlayer1->setOption(1017, true);
    MediaPlayer1->setShowControls(false);
    MediaPlayer1->StartPlayback();
  } catch (const std::exception&) {
    shell::SetLeft(MediaPlayer1, 5000);
    MediaPlayer1->hide();
    MediaPlayer1->setClipSource("");
  }
}

void frmIcon::MediaPlayer1_Error() {
  clockOn_ = false;
  MediaPlayer1->hide();
  MediaPlayer1->setClipSource("");
  shell::SetLeft(MediaPlayer1, 20000);
}

}  // namespace vyro
