/*
 * Runs the animation over the remote control: note sprites that bounce to the sound level, or a
 * looping cloud clip in a second window. Start chooses between them, places the windows and starts
 * or stops the timer. Each tick reads the output meter, lets remote::PlanTick turn the level into
 * speed, count and picture, and has fullspeed draw a frame into picBackground, which paintEvent
 * copies to the screen. The meters and sprites must be loaded first, which EnsureLoaded sees to.
 * Both windows are single instances made on first use and kept until DropAnimationWindows.
 */
#include "remote/effects.h"

#include "base/file_names.h"
#include "base/folders.h"
#include "base/twips.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "remote/aud_effects.h"
#include "remote/frm_control.h"
#include "remote/remote_art.h"
#include "remote/remote_state.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

namespace vyro {

namespace {

// A sprite picture holds two squares side by side: the note at x 0 to 26 and its mask at x 27 to
// 53.
constexpr int kSpriteSize = 27;
// The drawing surface: 2010 x 1515 twips in pixels.
QSize SurfaceSize() { return QSize(TwipsToPixelsX(2010), TwipsToPixelsY(1515)); }

void Place(QWidget* w, double left, double top, double width, double height) {
  w->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), std::max(1, TwipsToPixelsX(width)),
                 std::max(1, TwipsToPixelsY(height)));
}

void SetAniRC(bool on) {
  if (MainFormLoaded()) MainForm().SetChecked(menus::mnu_AniRC, on);
}

// The animation windows stand over the remote control: the window manager keeps a window above the
// window it belongs to, also when that one is activated.
void KeepOverRemote(QWidget* w) {
  if (!RemoteWindowMade()) return;
  QWindow* remote = RemoteWindow().windowHandle();
  if (!remote) return;
  // Asking for the id makes Qt create the native window; before that windowHandle() can be null.
  w->winId();
  if (QWindow* own = w->windowHandle(); own && own->transientParent() != remote) own->setTransientParent(remote);
}

// A window laid over the remote takes the shape of its own area less the remote's buttons under it,
// so that each button of the remote stays in sight and takes its own clicks.
void LeaveRemoteButtonsUncovered(QWidget* w) {
  if (!RemoteWindowMade()) return;
  const FrmControl& remote = RemoteWindow();
  // The shape is worked out from the present positions and sizes, so this has to run after the
  // window is placed and again whenever it is moved.
  const QRegion whole(0, 0, w->width(), w->height());
  QRegion shape = whole;
  for (const auto& [name, spot] : remote.HotSpots()) {
    if (!spot || spot->isHidden()) continue;
    // Moves the button into this window's coordinates: remote at 100, button at 40 within it and
    // this window at 120 give 100 + 40 - 120 = 20.
    shape -= QRect(remote.pos() + spot->pos() - w->pos(), spot->size());
  }
  if (shape == whole)
    w->clearMask();
  else
    w->setMask(shape);
}

}  // namespace

// ---- Effects ---------------------------------------------------------------------------------------

Effects::Effects() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Effects"));
  shell::KeepOutOfTaskBar(this, /*takesKeyboard=*/false);
  Timer2.setInterval(20);
  connect(&Timer2, &QTimer::timeout, this, &Effects::Timer2_Timer);
  // Random is a replaceable member; NewStep uses 0.0 when it is empty.
  Random = [] {
    static std::mt19937 gen(std::random_device{}());
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
  };
}

Effects::~Effects() = default;

void Effects::EnsureLoaded() {
  // Form_Unload clears the mark, so the next use loads everything again.
  if (!loaded_) Form_Load();
}

void Effects::Form_Load() {
  loaded_ = true;
  speed = 25;
  count = 100;
  gNoLevelMeter = false;
  MeterMode = 0;
  InputMeter = OutputMeter = mixer::Control{};
  if (mixer::Open(0, &MixerHandle) != mixer::kNoError) gNoLevelMeter = true;
  // The recording line's own meter is preferred, and the microphone's is the second choice.
  if (!AudEffects::FindMeterControl(MixerHandle, mixer::kDstWaveIn, mixer::kPeakMeter, InputMeter))
    AudEffects::FindMeterControl(MixerHandle, mixer::kSrcMicrophone, mixer::kPeakMeter, InputMeter);
  // MeterMode records which line the output meter came from, 1 for the speakers and 2 for wave
  // output, because PlanTick takes it into account. With neither meter, gNoLevelMeter makes the
  // first tick stop the timer.
  if (AudEffects::FindMeterControl(MixerHandle, mixer::kDstSpeakers, mixer::kPeakMeter, OutputMeter)) {
    MeterMode = 1;
  } else if (AudEffects::FindMeterControl(MixerHandle, mixer::kSrcWaveOut, mixer::kPeakMeter, OutputMeter)) {
    MeterMode = 2;
  } else {
    gNoLevelMeter = true;
    MeterMode = 0;
  }
  readBuffer = 0;
  Scale = InputMeter.dwControlID != 0 ? remote::ScaleOf(InputMeter.lMaximum) : 0;
  for (int i = 0; i < 7; ++i) Picture[size_t(i)] = remote::PaintNoteSprite(i + 1);
  // This picture stays until a tick's plan names another.
  ChoosePicture(4);
  picBackground = QImage(SurfaceSize(), QImage::Format_RGB32);
  picBackground.fill(Qt::black);
}

void Effects::Form_Unload() {
  Timer2.stop();
  QWidget::hide();
  loaded_ = false;
  MixerHandle = 0;
}

void Effects::Show() {
  EnsureLoaded();
  ++shows_;
  KeepOverRemote(this);
  QWidget::show();
}
void Effects::Hide() { QWidget::hide(); }
bool Effects::Visible() const { return QWidget::isVisible(); }
void Effects::SetOnTop(bool on) {
  onTop_ = on;
  // Changing a window flag makes Qt hide the window, so its visibility is read before and restored
  // after.
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (shown) QWidget::show();
}

void Effects::ChoosePicture(int number) {
  // A number outside 1 to 7 keeps the present picture.
  if (number < 1 || number > 7) return;
  facePicture = number;
  picFace = Picture[size_t(number - 1)];
}

int16_t Effects::NewStep() { return int16_t(remote::NewStep(speed, Random ? Random() : 0.0)); }

void Effects::reset() {
  // At 0, 0 each sprite that is drawn counts as past the top and left edges, so the next frame
  // gives it a fresh step and sends it down and to the right.
  x.fill(0);
  y.fill(0);
}

void Effects::fullspeed() {
  picBackground.fill(Qt::black);
  const int w = picBackground.width(), h = picBackground.height();
  // count serves as the last index, not as a number of sprites: 10 draws sprites 0 to 10. The
  // clamp keeps it inside the arrays.
  const int last = std::clamp<int>(count, 0, remote::kSpriteCount - 1);
  QPainter p(&picBackground);
  for (int i = 0; i <= last; ++i) {
    // The margin is the 27-pixel sprite and 3 more. On a surface 101 high, a note at y 72 is past
    // 71 and turns back with a new step.
    if (y[size_t(i)] > h - 30) {
      yUp[size_t(i)] = false;
      yStep[size_t(i)] = NewStep();
    } else if (y[size_t(i)] < 1) {
      yUp[size_t(i)] = true;
      yStep[size_t(i)] = NewStep();
    }
    if (x[size_t(i)] > w - 30) {
      xUp[size_t(i)] = false;
      xStep[size_t(i)] = NewStep();
    } else if (x[size_t(i)] < 1) {
      xUp[size_t(i)] = true;
      xStep[size_t(i)] = NewStep();
    }
    // Despite its name, a true yUp adds to y, which moves the note down the screen.
    y[size_t(i)] = int16_t(y[size_t(i)] + (yUp[size_t(i)] ? yStep[size_t(i)] : -yStep[size_t(i)]));
    x[size_t(i)] = int16_t(x[size_t(i)] + (xUp[size_t(i)] ? xStep[size_t(i)] : -xStep[size_t(i)]));
    // The notes keep moving even when there is no picture to draw.
    if (picFace.isNull()) continue;
    // The mask (white around, black under the note) with AND, then the note (black around) with OR.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(QPoint(x[size_t(i)], y[size_t(i)]), picFace, QRect(kSpriteSize, 0, kSpriteSize, kSpriteSize));
    p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    p.drawImage(QPoint(x[size_t(i)], y[size_t(i)]), picFace, QRect(0, 0, kSpriteSize, kSpriteSize));
  }
  // The painter has to let go of the image before processEvents, since events handled there can
  // paint from picBackground or, through Stopit, fill it.
  p.end();
  ++framesDrawn;
  update();
  QCoreApplication::processEvents();
}

void Effects::Timer2_Timer() {
  // Exceptions end here because Qt does not support them leaving a slot; the next tick simply
  // tries again.
  try {
    EnsureLoaded();
    mixer::ReadValue(MixerHandle, OutputMeter, &readBuffer);  // a failed read keeps the last value
    Level = readBuffer;
    QCoreApplication::processEvents();
    // INT32_MIN has no positive counterpart in 32 bits, so it becomes INT32_MAX.
    if (Level < 0) Level = Level == INT32_MIN ? INT32_MAX : -Level;
    if (gNoLevelMeter) {
      Timer2.stop();
      return;
    }
    const remote::TickPlan plan = remote::PlanTick(MeterMode, Level, Scale);
    // Without a draw the last frame stays on screen.
    if (!plan.draw) return;
    speed = int16_t(plan.speed);
    count = int16_t(plan.count);
    // Picture 0 in the plan means keep the present one.
    if (plan.picture) ChoosePicture(plan.picture);
    fullspeed();
  } catch (const std::exception&) {
  }
}

void Effects::Start(bool Movie) {
  EnsureLoaded();
  Form1& clouds = CloudsWindowOf();
  FrmControl* remoteWin = RemoteWindowMade() ? &RemoteWindow() : nullptr;
  const double rl = remoteWin ? remoteWin->GetTwips(RemoteControlWindow::kLeft) : 0;
  const double rt = remoteWin ? remoteWin->GetTwips(RemoteControlWindow::kTop) : 0;
  if (Movie) {
    Timer2.stop();
    clouds.Hide();
    if (gSmallFonts)
      Place(&clouds, rl + 1800, rt + 980, 1200, 1050);
    else
      Place(&clouds, rl + 1450, rt + 795, 950, 810);
    LeaveRemoteButtonsUncovered(&clouds);
    const std::filesystem::path clip = ProgramFolder() / "Cloud.m1v";
    std::error_code ec;
    // Without the clip the start ends here, with the timer already stopped and the cloud window
    // hidden.
    if (!std::filesystem::exists(clip, ec)) return;
    media::MediaPlayer* p = clouds.Player();
    p->setFileName({});
    p->setShowControls(false);
    p->resize(clouds.size());
    p->setFileName(NameToQString(clip.string()));
    p->setDisplaySize(4);
    p->resize(clouds.size());
    p->setPlayCount(10000);
    p->setRate(1.0);
    p->Play();
    p->show();
    p->move(0, 0);
    p->Play();
    p->setEnabled(false);
    Hide();
    clouds.Show();
  } else {
    // The pointer is tested directly because Player() would create a player just to silence it.
    if (clouds.MediaPlayer1) {
      clouds.MediaPlayer1->hide();
      clouds.MediaPlayer1->Pause();
      clouds.MediaPlayer1->setFileName({});
    }
    clouds.Hide();
    Show();
  }
  // The animation is tied to a visible remote. When it is hidden, the note window is unloaded, and
  // the next start looks up the meters afresh.
  if (RemoteControl().Visible()) {
    if (gSmallFonts)
      Place(this, rl + 1800, rt + 980, 1200, 1050);
    else
      Place(this, rl + 1430, rt + 780, 1000, 850);
    LeaveRemoteButtonsUncovered(this);
    SetAniRC(true);
    reset();
    // Hands activation back to the remote after the animation windows have been shown.
    if (remoteWin) remoteWin->activateWindow();
    if (Movie) {
      Timer2.stop();
    } else {
      Timer2.start();
      Show();
    }
  } else {
    Timer2.stop();
    Hide();
    Form_Unload();
  }
}

void Effects::Stopit() {
  // While the clouds show, the note animation's state and the menu mark are left alone.
  if (CloudsWindowMade() && CloudsWindowOf().Visible()) return;
  Timer2.stop();
  // Blanking the buffer keeps the last frame from appearing when the window is next shown.
  picBackground.fill(Qt::black);
  Hide();
  SetAniRC(false);
}

void Effects::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The buffer is copied unscaled. Start makes the window smaller than the surface, so only its
  // top left part is seen and notes pass out of view before they turn.
  p.drawImage(0, 0, picBackground);
}

void Effects::mousePressEvent(QMouseEvent*) { Stopit(); }

// ---- Form1 -----------------------------------------------------------------------------------------

Form1::Form1() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Form1"));
  shell::KeepOutOfTaskBar(this, /*takesKeyboard=*/false);
  setWindowTitle(QStringLiteral("Form1"));
  resize(TwipsToPixelsX(1965), TwipsToPixelsY(1770));
}

Form1::~Form1() = default;

media::MediaPlayer* Form1::Player() {
  if (!MediaPlayer1) {
    // The window is the player's parent, so Qt deletes the player with it.
    MediaPlayer1 = new media::MediaPlayer(this);
    MediaPlayer1->setGeometry(TwipsToPixelsX(-60), 0, TwipsToPixelsX(2670), TwipsToPixelsY(2355));
    MediaPlayer1->setEnabled(false);
    connect(MediaPlayer1, &media::MediaPlayer::Clicked, this, [this] { MediaPlayer1_Click(); });
  }
  return MediaPlayer1;
}

void Form1::Show() {
  ++shows_;
  KeepOverRemote(this);
  QWidget::show();
}
void Form1::Hide() { QWidget::hide(); }
bool Form1::Visible() const { return QWidget::isVisible(); }
void Form1::EmptyPlayer() {
  // Does not create a player when there is none.
  if (MediaPlayer1) MediaPlayer1->setFileName({});
}
// Focus that lands on the clouds brings the remote control up again.
void Form1::Form_GotFocus() { RemoteControl().Show(); }
void Form1::MediaPlayer1_Click() {
  if (!MediaPlayer1) return;
  MediaPlayer1->hide();
  MediaPlayer1->Pause();
  MediaPlayer1->setFileName({});
  // Once this window is hidden, Stopit takes effect again.
  Hide();
  MediaPlayer1->setEnabled(false);
}
void Form1::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  Form_GotFocus();
}

// ---- The instances

namespace {
// Holding the pointer behind a function lets EffectsWindowMade test for the window without
// creating it.
std::unique_ptr<Effects>& EffectsInstance() {
  static std::unique_ptr<Effects> w;
  return w;
}
std::unique_ptr<Form1>& CloudsInstance() {
  static std::unique_ptr<Form1> w;
  return w;
}
}  // namespace

Effects& EffectsWindow() {
  if (!EffectsInstance()) {
    RemoteWindowsEndWithTheApplication();
    EffectsInstance() = std::make_unique<Effects>();
  }
  return *EffectsInstance();
}
Form1& CloudsWindowOf() {
  if (!CloudsInstance()) {
    RemoteWindowsEndWithTheApplication();
    CloudsInstance() = std::make_unique<Form1>();
  }
  return *CloudsInstance();
}
bool EffectsWindowMade() { return bool(EffectsInstance()); }
bool CloudsWindowMade() { return bool(CloudsInstance()); }
// References obtained earlier are invalid after this; the next access makes new windows.
void DropAnimationWindows() {
  CloudsInstance().reset();
  EffectsInstance().reset();
}

RemoteAnimationWindow& RemoteAnimation() { return EffectsWindow(); }
CloudsWindow& Clouds() { return CloudsWindowOf(); }

}  // namespace vyro
