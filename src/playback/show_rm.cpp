// The show's RealMedia window.
#include "playback/show_rm.h"

#include "base/file_names.h"
#include "base/strings.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/playback_state.h"
#include "remote/remote_state.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/windows.h"
#include "show/show_events.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/error_log.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <memory>

namespace vyro {
namespace {

// Holds the one show window; empty until ShowRMWindow makes it and again after UnloadShowRMWindow.
std::unique_ptr<FrmShowRM>& instance() {
  static std::unique_ptr<FrmShowRM> w;
  return w;
}

// In pixels, while the player is placed in twips; 800 by 600 stands in when there is no primary
// screen.
QRect screenGeometry() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect(0, 0, 800, 600);
}

}  // namespace

FrmShowRM::FrmShowRM() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("FrmShowRM");
  setWindowTitle("FrmShowRM");
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  // Without this the black set in the palette would not be painted behind the player.
  setAutoFillBackground(true);
  RealAudio1 = new realplayer::RealPlayer(this);
  RealAudio1->setObjectName("RealAudio1");
  QObject::connect(RealAudio1, &realplayer::RealPlayer::ClipFinished, this, [this] { RMOnClosed(); });
  QObject::connect(RealAudio1, &realplayer::RealPlayer::ClickedPicture, this, [this] { RealAudio1_ClickedPicture(); });
  QObject::connect(RealAudio1, &realplayer::RealPlayer::Failed, this, [this] { RealAudio1_Failed(); });
  // Lets eventFilter see the player's resizes, which it needs to centre a clip whose size arrives
  // late.
  RealAudio1->installEventFilter(this);
}

// The player is a child widget, deleted only after this body, so it can still be stopped and
// emptied here.
FrmShowRM::~FrmShowRM() {
  if (!RealAudio1->RmSource().isEmpty()) {
    RealAudio1->RmStop();
    RealAudio1->setRmSource("");
    RealAudio1->hide();
  }
}

// Empties the main window's and the cover's media players if they are there, then loads, sizes and
// starts the entry on this window's player.
void FrmShowRM::ShowRMFile(int16_t Indexno) {
  gRealShowActive = true;
  if (MainFormLoaded() && MainForm().isVisible()) {
    MainForm().Med_Preview->PausePlayback();
    MainForm().Med_Preview->setClipSource("");
  }
  if (CoverWindow* cover = LoadedCover(); cover && cover->Visible() && cover->Med_Saver) {
    cover->Med_Saver->PausePlayback();
    cover->Med_Saver->setClipSource("");
  }
  gAudioDisplayOn = false;
  Movie& m = gMovies.Item(Indexno);
  const std::string name = m.Path() + m.MovieName();
  // The "://" test looks at path and name together, but a stream is opened by its name alone; a
  // local clip needs both.
  RealAudio1->setRmSource(NameToQString(InStr(UCase(name), "://") > 0 ? m.MovieName() : name));
  RealAudio1->displayCall(275, true);
  const QRect screen = screenGeometry();
  const double W = PixelsToTwipsX(screen.width()), H = PixelsToTwipsY(screen.height());
  // Cleared before any sizing, so the resizes made for a full-screen or fixed-size entry do not
  // make eventFilter move the player.
  centreOnNaturalSize_ = false;
  if (m.PlayFullScreen()) {
    shell::SetTwipsGeometry(RealAudio1, 0, 0, W, H);
    RealAudio1->setRmViewFlag(true);
  } else {
    double width = 0, height = 0;
    if (m.Playsize() == 0) {
      RealAudio1->displayCall(297, true);
      RealAudio1->displayCall(289);  // the player takes its clip's natural size
      width = PixelsToTwipsX(RealAudio1->width());
      height = PixelsToTwipsY(RealAudio1->height());
      m.Playsize(0);
      // A stream's picture size comes once it has connected: the player then takes it, and is
      // centred again.
      centreOnNaturalSize_ = true;
    } else {
      // One number gives both sides: with Playsize 6000 on a screen 20000 twips wide, the player
      // is 6000 square and its left edge is 10000 - 3000 = 7000.
      width = height = m.Playsize();
    }
    shell::SetTwipsGeometry(RealAudio1, W / 2 - width / 2, H / 2 - height / 2, width, height);
    RealAudio1->displayCall(277, true);
  }
  RealAudio1->show();
  RealAudio1->displayCall(307, true);
  RealAudio1->RmPlay();
  // Over the whole screen: maximised, and the screen's geometry too where no window manager runs.
  setGeometry(screen);
  setWindowState(windowState() | Qt::WindowMaximized);
  show();
}

void FrmShowRM::RMPause() { RealAudio1->RmPause(); }
void FrmShowRM::RMPlay() { RealAudio1->RmPlay(); }

// Releases the player and reports the clip as done. While gRemoteRepeat is set it leaves the clip
// loaded and reports nothing.
void FrmShowRM::RMOnClosed() {
  if (gRemoteRepeat || RealAudio1->RmPosition() <= RealAudio1->RmLength()) return;
  // Keeps the release from nesting: the first call makes the count 1 and goes on, while a call
  // arriving during the stop or the emptying makes it 2 and returns. The count goes back to 0 once
  // the player is released.
  if (++closing_ != 1) return;
  RealAudio1->RmStop();
  gRealShowActive = false;
  RealAudio1->setRmSource("");
  RealAudio1->RmRepeatMode(false);
  RealAudio1->RmRepeat(false);
  closing_ = 0;
  // Set last, so whoever sees the flag finds the player already stopped and emptied.
  gShowClipDone = true;
}

namespace {

// Pauses before reading the position, seeks to what `target` returns, then plays and pauses again,
// so a step ends paused. Forward steps ask for a length because their limit would otherwise be 0
// and send the clip back to its start.
void stepTo(realplayer::RealPlayer& p, bool needsLength, int32_t (*target)(int32_t, int32_t)) {
  if (needsLength && p.RmLength() <= 0) return;
  p.RmPause();
  const int32_t position = p.RmPosition();
  p.RmSeek(target(position, p.RmLength()));
  p.RmPlay();
  p.RmPause();
}

}  // namespace

void FrmShowRM::AdvRMSh1() {
  stepTo(*RealAudio1, true, [](int32_t p, int32_t len) { return p + 1000 > len ? len : p + 1000; });
}
void FrmShowRM::AdvRMsh5() {
  // Stops a second short of the end instead of on it: at 57000 of 60000, 62000 is too far, so it
  // goes to 59000.
  stepTo(*RealAudio1, true, [](int32_t p, int32_t len) { return p + 5000 > len ? len - 1000 : p + 5000; });
}
void FrmShowRM::RewRMsh1() {
  stepTo(*RealAudio1, false, [](int32_t p, int32_t) { return p - 1000 < 0 ? 0 : p - 1000; });
}
void FrmShowRM::RewRMsh5() {
  stepTo(*RealAudio1, false, [](int32_t p, int32_t) { return p - 5000 < 0 ? 0 : p - 5000; });
}

// Pauses 40 times, letting events run before every tenth pause; the last action is therefore a
// pause, whatever those events did.
void FrmShowRM::RealAudio1_ClickedPicture() {
  for (int i = 1; i <= 40; ++i) {
    if (i % 10 == 0) QCoreApplication::processEvents();
    RealAudio1->RmPause();
  }
  RemoteControl().Show();
}

void FrmShowRM::Form_Click() { RemoteControl().Show(); }

void FrmShowRM::RealAudio1_Failed() {
  // The order matters: MainForm() is asked for its timer only once the main form is known to be
  // loaded. Failures outside a running show are ignored.
  if (!gRealShowActive || !MainFormLoaded() || !MainForm().TimePlayShow.isActive()) return;
  if (show::OnShowPlayerFailed(gShowState))
    SubMain::LogError("Show stopped: " + RealAudio1->errorText().toStdString(), false, false);
}

// Recentres in pixels each time the player changes size while it shows a clip at its natural size.
// The event is passed on, so the player still handles its own resize.
bool FrmShowRM::eventFilter(QObject* watched, QEvent* e) {
  if (watched == RealAudio1 && e->type() == QEvent::Resize && centreOnNaturalSize_) {
    const QRect screen = screenGeometry();
    RealAudio1->move(screen.width() / 2 - RealAudio1->width() / 2, screen.height() / 2 - RealAudio1->height() / 2);
  }
  return QWidget::eventFilter(watched, e);
}

void FrmShowRM::mouseReleaseEvent(QMouseEvent* e) {
  // A release outside the window, after dragging off it, does not count as a click.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Form_Click();
  QWidget::mouseReleaseEvent(e);
}

FrmShowRM& ShowRMWindow() {
  if (!instance()) {
    // Registered whenever a window is made, so it is destroyed at the application's end; if it was
    // unloaded earlier, the reset finds nothing to do.
    dialogs::AtApplicationEnd(&UnloadShowRMWindow);
    instance() = std::make_unique<FrmShowRM>();
  }
  return *instance();
}

bool ShowRMWindowLoaded() { return bool(instance()); }

void UnloadShowRMWindow() { instance().reset(); }

}  // namespace vyro
