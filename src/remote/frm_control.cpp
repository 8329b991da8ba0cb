#include "remote/frm_control.h"

#include "base/folders.h"
#include "base/numeric.h"
#include "base/twips.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/realplayer/realplayer.h"
#include "playback/cd_audio.h"
#include "playback/playback_state.h"
#include "playback/show_rm.h"
#include "remote/aud_effects.h"
#include "remote/cdib_section.h"
#include "remote/cdib_section_region.h"
#include "remote/effects.h"
#include "remote/remote_layout.h"
#include "remote/remote_state.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/error_log.h"
#include "store/mod_file.h"
#include "store/playlist.h"
#include "transport/transport_state.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

namespace vyro {

using remote::Command;
using remote::Target;

namespace {

void PumpEvents() { QCoreApplication::processEvents(); }

// The selected entry, or null.
Movie* Selected() {
  const int16_t i = SubMain::SelectedIndex();
  if (i < 1 || i > gMovies.Count()) return nullptr;
  return &gMovies.Item(i);
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsStreamEntry(const Movie& m) { return Upper(m.Path() + m.MovieName()).find("://") != std::string::npos; }

media::MediaPlayer* CoverPlayer() { return LoadedCover() ? LoadedCover()->Med_Saver : nullptr; }
bool CoverVisible() { return LoadedCover() && LoadedCover()->Visible(); }

// Runs a step of a command; a failing step is skipped and the command goes on.
template <class F>
void Try(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}

// The main window's command timer is put back as it was when a command that switches it off ends.
class KeepCommandTimer {
 public:
  explicit KeepCommandTimer(QTimer& t) : timer_(t), wasOn_(t.isActive()) {}
  ~KeepCommandTimer() {
    if (wasOn_ && !timer_.isActive()) timer_.start();
  }

 private:
  QTimer& timer_;
  bool wasOn_;
};

}  // namespace

namespace remote {
std::string SelectedKind() {
  const Movie* m = Selected();
  return m ? Upper(ModFile::ExtensionOf(m->MovieName())) : std::string();
}
}  // namespace remote

// ---- The window ----------------------------------------------------------------------------------

namespace {
// Sees the events of every object of the program and lets each go on.
class PressWatch : public QObject {
 public:
  PressWatch(QObject* parent, std::function<void(QObject*, QEvent*)> see) : QObject(parent), see_(std::move(see)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    see_(watched, e);
    return false;
  }

 private:
  std::function<void(QObject*, QEvent*)> see_;
};
}  // namespace

// Out of the task bar, as a borderless window without a minimise button is. The window manager
// hands the keyboard to it when a box or the icon window goes, and it passes the keyboard on to the
// main window (HandKeyboardToMainWindow).
FrmControl::FrmControl() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  setWindowTitle(QStringLiteral("Vyro Viewer"));
  setObjectName(QStringLiteral("FrmControl"));
  shell::KeepOutOfTaskBar(this, /*takesKeyboard=*/true);
  setAttribute(Qt::WA_DeleteOnClose, false);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0, 0, 255));  // &H00FF0000&
  setPalette(p);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, &FrmControl::Timer1_Timer);
  // A press of a button or key in the main window once it shows again: the main window is back in
  // use, and the keyboard that comes here next comes for this window (its show), not because the
  // main window went.
  pressWatch_ = new PressWatch(this, [this](QObject* watched, QEvent* e) {
    if (!keyboardBeforeWent_ || (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::KeyPress) ||
        !MainFormLoaded() || !MainForm().isVisible())
      return;
    const auto* w = qobject_cast<const QWidget*>(watched);
    if (w && w->window() == &MainForm()) keyboardBeforeWent_ = false;
  });
  qApp->installEventFilter(pressWatch_);
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
    if (!w) return;
    if (w != windowHandle()) {
      // A pop-up (a menu, a completion list) has the keyboard for the window it stands in.
      if (w->type() == Qt::Popup || w->type() == Qt::ToolTip) return;
      keyboardBefore_ = w;
      keyboardBeforeSeen_ = true;
      keyboardBeforeWent_ = false;
      keyboardFell_ = false;
      return;
    }
    // Looked at once the window that went has gone for the program as well (a modal dialog ends
    // its run after its window has gone). A window minimised meanwhile went as well: the icon
    // window, restored from the task bar, has the keyboard until the main window shows for it and
    // it goes back into the task bar.
    QTimer::singleShot(0, this, [this] {
      keyboardFell_ = keyboardBeforeSeen_ && (keyboardBeforeWent_ || !keyboardBefore_ || !keyboardBefore_->isVisible() ||
                                              keyboardBefore_->windowStates().testFlag(Qt::WindowMinimized));
      HandKeyboardToMainWindow();
    });
  });
  MakeControls();
}

// The watch goes first: it looks at this window's members, which go before its children.
FrmControl::~FrmControl() { delete pressWatch_; }

void FrmControl::MakeControls() {
  using remote::kHotSpots;
  for (const remote::HotSpot& h : kHotSpots) {
    auto* l = new shell::Label(this, QString::fromLatin1(h.name));
    l->setToolTipText(h.tooltip);
    l->setAttribute(Qt::WA_TranslucentBackground);
    hotSpots_[h.name] = l;
  }
  Label10 = hotSpots_.at("Label10");
  Lbl_Mute = hotSpots_.at("Lbl_Mute");
  Label10->setForeColour(0x000000FF);
  shell::SetArialFont(Label10, 13.5, true);
  Label10->setAlignment(Qt::AlignCenter);
  Lbl_Mute->setForeColour(0x000000FF);
  shell::SetArialFont(Lbl_Mute, 12, true);
  Lbl_Tim = new shell::Label(this, QStringLiteral("Lbl_Tim"));
  Lbl_Tim->setForeColour(0x0000FFFF);
  shell::SetArialFont(Lbl_Tim, 8.25, true);
  Lbl_Tim->setAlignment(Qt::AlignCenter);
  Lbl_Tim->hide();

  auto on = [this](const char* name, void (FrmControl::*f)()) {
    connect(hotSpots_.at(name), &shell::Label::Click, this, f);
  };
  on("Lbl_AniRC", &FrmControl::Lbl_AniRC_Click);
  on("Lbl_ShowSlider", &FrmControl::Lbl_ShowSlider_Click);
  on("Label1", &FrmControl::Label1_Click);
  on("lbl_Rew1XLabel1", &FrmControl::Rew1);
  on("Lbl_Rew5", &FrmControl::Rew5);
  on("Lbl_1X", &FrmControl::Adv1);
  on("Lbl_5X", &FrmControl::Adv5);
  on("Lbl_AudMax", &FrmControl::Lbl_AudMax_Click);
  on("Lbl_AudioMin", &FrmControl::Lbl_AudioMin_Click);
  on("Lbl_Play", &FrmControl::Lbl_Play_Click);
  on("Lbl_Pause", &FrmControl::Lbl_Pause_Click);
  on("Lbl_20", &FrmControl::Lbl_20_Click);
  on("Lbl_50", &FrmControl::Lbl_50_Click);
  on("Lbl_025", &FrmControl::Lbl_025_Click);
  on("Label6", &FrmControl::Label6_Click);
  on("Label10", &FrmControl::Label10_Click);
  on("Lbl_NextMov", &FrmControl::Lbl_NextMov_Click);
  on("Lbl_PrevMov", &FrmControl::Lbl_PrevMov_Click);
  on("Lbl_Mute", &FrmControl::Lbl_Mute_Click);
  on("Lbl_MagMin", &FrmControl::Lbl_MagMin_Click);
  on("Lbl_Mag", &FrmControl::Lbl_Mag_Click);
  connect(hotSpots_.at("Lbl_Play"), &shell::Label::MouseUp, this, &FrmControl::Lbl_Play_MouseUp);
}

shell::Label* FrmControl::HotSpot(const std::string& name) const {
  const auto it = hotSpots_.find(name);
  return it == hotSpots_.end() ? nullptr : it->second;
}

void FrmControl::PlaceHotSpots(bool large) {
  for (const remote::HotSpot& h : remote::kHotSpots) {
    const remote::TwipsRect& r = large ? h.large : h.design;
    shell::SetTwipsGeometry(hotSpots_.at(h.name), r.left, r.top, r.width, r.height);
  }
  if (large) {
    const shell::Label* s = hotSpots_.at("Lbl_ShowSlider");
    shell::SetTwipsGeometry(Lbl_Tim, shell::Left(s), shell::Top(s) + shell::Height(s), 900, 600);
  } else {
    shell::SetTwipsGeometry(Lbl_Tim, remote::kTimLeft, remote::kTimTop, 900, 600);
  }
}

void FrmControl::PlaceWindow() {
  move(TwipsToPixelsX(left_), TwipsToPixelsY(top_));
}

double FrmControl::GetTwips(int which) const {
  switch (which) {
    case kLeft: return left_;
    case kTop: return top_;
    default: return PixelsToTwipsY(height());
  }
}

void FrmControl::SetTwips(int which, double v) {
  // Placing or sizing the window loads it first, so its own load's size and place come before.
  EnsureLoaded();
  switch (which) {
    case kLeft: left_ = v; PlaceWindow(); break;
    case kTop: top_ = v; PlaceWindow(); break;
    default: resize(width(), std::max(1, TwipsToPixelsY(v))); break;
  }
}

// ---- Load, activation, hiding

void FrmControl::EnsureLoaded() {
  if (!loaded_) Form_Load();
}

void FrmControl::Form_Load() {
  loaded_ = true;
  PictureMissing = false;
  const std::filesystem::path file = ProgramFolder() / "RCV.bmp";
  QImage picture;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) picture.load(QString::fromStdString(file.string()));
  if (picture.isNull()) {
    // Missing or unreadable: the remote is not available.
    dialogs::MsgBox("The Remote Control bitmap (RCV.BMP) is not present.\nThe Remote Control is therefore not available",
                    dialogs::Exclamation, "Missing Bitmap");
    if (MainFormLoaded() && MainForm().isVisible()) {
      MainForm().SetChecked(menus::mnu_Easy, false);
      MainForm().Action(menus::mnu_Easy)->setEnabled(false);
    }
    Try([] { SubMain::LogError("RC Bitmap is missing", false, false); });
    PictureMissing = true;
    return;
  }
  // The icon window's busy indicator runs while the remote loads; it goes away again afterwards
  // unless the icon window was showing already, or went into the task bar for the main window
  // meanwhile (the indicator's restore puts it back there). Hidden and shown again at once, a
  // window manager may take the window off the screen for good: it can see the show before the hide.
  const bool iconWasShown = IconFormLoaded() && IconForm().isVisible();
  Try([] {
    if (IconFormLoaded()) IconForm().Connecting(true, false);
  });
  struct IconBack {
    bool wasShown;
    ~IconBack() {
      if (!wasShown && IconFormLoaded()) {
        frmIcon& icon = IconForm();
        icon.Connecting(false, false);
        if (!(icon.isVisible() && icon.Minimised())) icon.hide();
      }
    }
  } iconBack{iconWasShown};
  picBackground = picture;
  Try([&] {
    cDIBSection dib;
    dib.CreateFromPicture(picBackground);
    if (!RegionShaper) RegionShaper = std::make_unique<cDIBSectionRegion>();
    RegionShaper->Create(dib, 0);
    resize(picBackground.size());
    RegionShaper->Applied(this, true);
  });
  Try([this] { MixerSetup(); });
  // Both layouts show the same picture width: 4815 twips at 15 a pixel, 3852 at 12.
  if (gSmallFonts) {
    resize(TwipsToPixelsX(remote::kDesignWidth), TwipsToPixelsY(remote::kDesignHeight));
    PlaceHotSpots(false);
  } else {
    resize(TwipsToPixelsX(remote::kLargeWidth), TwipsToPixelsY(remote::kLargeHeight));
    left_ = 0;
    PlaceWindow();
    PlaceHotSpots(true);
  }
  Timer1.start();
  update();
}

namespace {
constexpr const char* kNoMixerText =
    "Could not open the mixer Device on the soundcard. Vyro is unable to adjust the volume.";
}  // namespace

void FrmControl::MixerSetup() {
  MixerOpenResult = mixer::Open(0, &MixerHandle);
  if (MixerOpenResult != mixer::kNoError) dialogs::MsgBox(kNoMixerText, dialogs::OKOnly);
  VolumeControlFound = AudEffects::FindControl(MixerHandle, mixer::kDstSpeakers, mixer::kVolume, VolumeControl);
  if (VolumeControlFound) {
    VolumeMax = VolumeControl.lMaximum;
    VolumeMin = VolumeControl.lMinimum;
    CurrentVolume = VolumeMax;
  }
}

void FrmControl::Form_Unload() {
  if (MainFormLoaded() && MainForm().isVisible()) MainForm().SetChecked(menus::mnu_Easy, false);
  Timer1.stop();
  QWidget::hide();
  if (RegionShaper) RegionShaper->Destroy();
  loaded_ = false;
  PictureMissing = false;
  picBackground = QImage();
  // The mixer stays open for the life of the window object; the next load opens it again.
  MixerHandle = 0;
  VolumeControlFound = false;
  VolumeMin = VolumeMax = CurrentVolume = 0;
  VolumeControl = {};
}

void FrmControl::Show() {
  EnsureLoaded();
  if (PictureMissing) {
    // The activation that follows the show unloads the window: it never shows.
    Form_Unload();
    return;
  }
  ++shows_;
  if (!mainWatched_ && MainFormLoaded()) {
    MainForm().installEventFilter(this);
    mainWatched_ = true;
  }
  PlaceWindow();
  QWidget::show();
  desktop::RaiseAboveOwnWindows(windowHandle());
  StandOverShowWindow();
  Form_Activate();
}

void FrmControl::Hide() { QWidget::hide(); }
bool FrmControl::Visible() const { return QWidget::isVisible(); }

void FrmControl::SetOnTop(bool on) {
  onTop_ = on;
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (shown) {
    QWidget::show();
    StandOverShowWindow();
  }
}

void FrmControl::StandOverShowWindow() {
  if (!isVisible()) return;
  // The show window fills the screen and takes the keyboard: a window manager stacks it over every
  // window that does not belong to it.
  media::MediaPlayer* player = CoverVisible() ? CoverPlayer() : nullptr;
  QWindow* owner = player ? player->window()->windowHandle() : nullptr;
  desktop::SetOwner(windowHandle(), owner);
  if (owner) raise();
}

void FrmControl::Form_Activate() {
  if (PictureMissing) {
    Form_Unload();
    return;
  }
  if (MainFormLoaded() && MainForm().isVisible() && !FirstActivationDone) {
    FirstActivationDone = true;
    left_ = 0;
    PlaceWindow();
    MainForm().activateWindow();
  }
  if (gRealShowActive) Label10->setEnabled(true);
  Label10->setText(gRemoteRepeat ? QStringLiteral("On") : QString());
  if (gRealPlayerAvailable && gRealShowActive) {
    Try([] {
      realplayer::RealPlayer* ra = ShowRMWindow().RealAudio1;
      const bool on = gRemoteRepeat;
      if (ra) {
        ra->RmRepeat(on);
        ra->RmRepeatMode(on);
      }
    });
    gRemoteRepeat = !Label10->text().isEmpty();
  }
}

void FrmControl::Form_Click() {
  if (!gRealShowActive && MainFormLoaded() && MainForm().isVisible()) {
    FrmFileOpen& f = MainForm();
    const QScreen* s = f.screen() ? f.screen() : QGuiApplication::primaryScreen();
    const double sw = s ? PixelsToTwipsX(s->geometry().width()) : 0, sh = s ? PixelsToTwipsY(s->geometry().height()) : 0;
    f.Move((sw - f.Width()) / 2, (sh - f.Height()) / 2);
    gWindowDragging = false;
  }
}

void FrmControl::Form_GotFocus() { gWindowDragging = false; }

void FrmControl::Form_MouseDown(int Button, int Shift) {
  if (Button != 1) return;
  // The animations beside the remote stop while it moves.
  const bool clouds = CloudsWindowMade() && Clouds().Visible();
  const bool sprites = EffectsWindowMade() && RemoteAnimation().Visible();
  if (clouds || sprites) {
    AnimationWasOn = true;
    CloudsWereVisible = clouds;
    Clouds().Hide();
    RemoteAnimation().Stopit();
    if (MainFormLoaded()) MainForm().SetChecked(menus::mnu_AniRC, true);
  }
}

void FrmControl::Form_MouseUp(int Button, int Shift) {
  if (!AnimationWasOn || !MainFormLoaded() || !MainForm().Checked(menus::mnu_AniRC)) return;
  if (CloudsWereVisible) {
    RemoteAnimation().Start(true);
    RemoteAnimation().Hide();
    Clouds().Show();
  } else {
    RemoteAnimation().Start(false);
  }
}

void FrmControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!picBackground.isNull()) p.drawImage(0, 0, picBackground);
}

void FrmControl::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    // The window follows the mouse while the button is down (no window manager is needed).
    dragging_ = true;
    dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
    Form_MouseDown(1, shell::ShiftOf(e->modifiers()));
  }
}

void FrmControl::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  move(e->globalPosition().toPoint() - dragOffset_);
}

void FrmControl::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // A hidden window has no place on the screen: what the window system says of it then is not
  // where the user left it.
  if (!isVisible()) return;
  left_ = PixelsToTwipsX(pos().x());
  top_ = PixelsToTwipsY(pos().y());
}

void FrmControl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && dragging_) {
    dragging_ = false;
    Form_MouseUp(1, shell::ShiftOf(e->modifiers()));
  } else if (e->button() == Qt::RightButton && rect().contains(e->position().toPoint())) {
    // The left button drags the window; a click of the other button is the background's click.
    Form_Click();
  }
}

void FrmControl::keyReleaseEvent(QKeyEvent* e) {
  if (const std::optional<int> code = shell::KeyCodeOf(e)) Form_KeyUp(*code, shell::ShiftOf(e->modifiers()));
}

bool FrmControl::event(QEvent* e) {
  // Run once the activation has been handled: its first step may unload the window, its second
  // hands the activation back to the main window.
  if (e->type() == QEvent::WindowActivate)
    QTimer::singleShot(0, this, [this] {
      if (isVisible()) Form_Activate();
    });
  return QWidget::event(e);
}

void FrmControl::HandKeyboardToMainWindow() {
  // The main window does not take the keyboard back by itself from a box, a dialog or the icon
  // window that goes: the window manager hands it to this window instead, where the main window's
  // keys do nothing. It goes on to the main window, as it does when a box closes over it; where the
  // main window was hidden meanwhile (a skin loads, mini mode), once it shows again.
  if (!keyboardFell_ || QGuiApplication::focusWindow() != windowHandle() || !MainFormLoaded() || gMinimised ||
      QApplication::activeModalWidget())
    return;
  FrmFileOpen& main = MainForm();
  if (main.isVisible() && !main.isMinimized()) main.activateWindow();
}

bool FrmControl::eventFilter(QObject* watched, QEvent* e) {
  if (MainFormLoaded() && watched == &MainForm()) {
    // A main window that had the keyboard and was hidden (minimised, or on its way back from mini
    // mode) went, also where it shows again before the window manager hands the keyboard here.
    if (e->type() == QEvent::Hide && keyboardBefore_ && keyboardBefore_ == MainForm().windowHandle())
      keyboardBeforeWent_ = true;
    if (e->type() == QEvent::Show) QTimer::singleShot(0, this, [this] { HandKeyboardToMainWindow(); });
  }
  return QWidget::eventFilter(watched, e);
}

void FrmControl::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  Form_GotFocus();
}

// ---- Routing

remote::Situation FrmControl::Now() const {
  remote::Situation s;
  s.collectionEmpty = gMovies.Count() == 0;
  s.mainVisible = MainFormLoaded() && MainForm().isVisible();
  s.realShowActive = gRealShowActive;
  s.showRMVisible = ShowRMWindowLoaded() && ShowRMWindow().isVisible();
  s.coverVisible = CoverVisible();
  media::MediaPlayer* cp = s.coverVisible ? CoverPlayer() : nullptr;
  s.coverPlayerVisible = cp && !cp->isHidden();
  s.earlyStartup = gEarlyStartup;
  if (const Movie* m = Selected()) {
    s.kind = Upper(ModFile::ExtensionOf(m->MovieName()));
    s.isTrueRM = m->IsTrueRM();
    s.isStream = IsStreamEntry(*m);
  }
  return s;
}

void FrmControl::Aremoviesloaded() {
  if (gMovies.Count() == 0 && MainFormLoaded() && MainForm().isVisible()) MainForm().NonLoaded();
}

void FrmControl::Lbl_Play_Click() {
  EnsureLoaded();
  switch (remote::RouteFor(Command::Play, Now())) {
    case Target::Guard: Aremoviesloaded(); break;
    case Target::RealShow: Try([] { ShowRMWindow().RMPlay(); }); break;
    case Target::CD:
      if (Lbl_Mute->text() == QLatin1String("X")) Lbl_Mute->setText({});
      Try([] { MCIbas::ResumeCD(); });
      Try([] { MainForm().BuildButton("PLAYON"); });
      break;
    case Target::Cover:
      if (media::MediaPlayer* p = CoverPlayer()) {
        p->setRate(1.0);
        p->setAutoRewind(true);
        p->Play();
      }
      break;
    case Target::Main:
      Aremoviesloaded();
      Try([] { MainForm().Img_Play_Click(); });
      break;
    default: break;
  }
}

void FrmControl::Lbl_Pause_Click() {
  EnsureLoaded();
  switch (remote::RouteFor(Command::Pause, Now())) {
    case Target::RealShow: Try([] { ShowRMWindow().RMPause(); }); break;
    case Target::Guard: Aremoviesloaded(); break;
    case Target::CD:
      Try([] { MCIbas::PauseCD(); });
      Try([] { MainForm().BuildButton("PAUSEON"); });
      break;
    case Target::Cover:
      if (media::MediaPlayer* p = CoverPlayer()) p->Pause();
      break;
    case Target::Main: Try([] { MainForm().Image8_Click(); }); break;
    default: break;
  }
}

bool FrmControl::Playing() {
  EnsureLoaded();
  switch (remote::RouteFor(Command::Pause, Now())) {
    case Target::RealShow: return ShowRMWindow().RealAudio1->RmPausable();
    case Target::CD: return MCIbas::CDPlaying();
    case Target::Cover: {
      const media::MediaPlayer* p = CoverPlayer();
      return p && p->Playing();
    }
    case Target::Main: return MainForm().PreviewPlaying();
    default: return false;
  }
}

void FrmControl::Adv1() { Step(Command::Adv1); }
void FrmControl::Adv5() { Step(Command::Adv5); }
void FrmControl::Rew1() { Step(Command::Rew1); }
void FrmControl::Rew5() { Step(Command::Rew5); }

void FrmControl::Step(Command c) {
  EnsureLoaded();
  const int n = c == Command::Adv1 ? 1 : c == Command::Adv5 ? 5 : c == Command::Rew1 ? -1 : -5;
  const remote::Situation s = Now();
  const Target t = remote::RouteFor(c, s);
  if (t != Target::RealShow || c != Command::Adv5) Aremoviesloaded();
  auto framesPauseEvents = [](media::MediaPlayer* p) {
    p->setDisplayMode(1);
    p->Pause();
    PumpEvents();
  };
  switch (t) {
    case Target::RealShow:
      Try([c] {
        FrmShowRM& rm = ShowRMWindow();
        if (c == Command::Adv1) rm.AdvRMSh1();
        if (c == Command::Adv5) rm.AdvRMsh5();
        if (c == Command::Rew1) rm.RewRMsh1();
        if (c == Command::Rew5) rm.RewRMsh5();
      });
      break;
    case Target::Cover: {
      media::MediaPlayer* p = CoverPlayer();
      if (!p) break;
      // Forward steps and the five-step back settle the player before the bound test.
      if (n > 0 || n == -5) framesPauseEvents(p);
      if (!remote::StepAllowed(n, p->Duration(), p->CurrentPosition())) break;
      if (n == -1) framesPauseEvents(p);
      p->setCurrentPosition(p->CurrentPosition() + n);
      break;
    }
    case Target::CD: {
      FrmFileOpen& f = MainForm();
      const int row = f.filList->currentRow();
      Try([&] {
        if (n > 0)
          MCIbas::ForwardCD(n == 1 ? 4 : 10, &f);
        else
          MCIbas::RewindCD(n == -1 ? 4 : 10, &f);
      });
      f.filList->setCurrentRow(row);
      break;
    }
    case Target::MainRM:
      Try([c] {
        FrmFileOpen& f = MainForm();
        if (c == Command::Adv1) f.Adv1();
        if (c == Command::Adv5) f.Adv5();
        if (c == Command::Rew1) f.Rew1();
        if (c == Command::Rew5) f.Rew5();
      });
      break;
    case Target::Main: {
      FrmFileOpen& f = MainForm();
      media::MediaPlayer* p = f.Med_Preview;
      if (!p) break;
      if (n > 0)
        framesPauseEvents(p);
      else
        p->setDisplayMode(1);
      if (!remote::StepAllowed(n, p->Duration(), p->CurrentPosition())) break;
      if (n < 0) framesPauseEvents(p);
      p->setCurrentPosition(p->CurrentPosition() + n);
      Try([&] { f.BuildButton("PAUSEON"); });
      break;
    }
    default: break;
  }
}

void FrmControl::Lbl_025_Click() { Rate(Command::Rate025); }
void FrmControl::Lbl_20_Click() { Rate(Command::Rate20); }
void FrmControl::Lbl_50_Click() { Rate(Command::Rate50); }

void FrmControl::Rate(Command c) {
  EnsureLoaded();
  const double rate = c == Command::Rate025 ? 0.25 : c == Command::Rate20 ? 2.0 : 0.5;
  const char* text = c == Command::Rate025 ? "0.25x" : c == Command::Rate20 ? "2.0x" : "0.5x";
  const Target t = remote::RouteFor(c, Now());
  if (t == Target::Guard) {
    Aremoviesloaded();
    return;
  }
  media::MediaPlayer* p = t == Target::Main ? MainForm().Med_Preview : t == Target::Cover ? CoverPlayer() : nullptr;
  if (!p) return;
  p->Pause();
  p->setRate(rate);
  p->Play();
  if (t == Target::Main && MainForm().Lbl_Speedo && MainForm().Lbl_Speedo->isVisible())
    MainForm().Lbl_Speedo->setText(QString::fromLatin1(text));
}

void FrmControl::Lbl_Mute_Click() {
  EnsureLoaded();
  const Target t = remote::RouteFor(Command::Mute, Now());
  if (t == Target::Nothing) return;
  const bool marked = Lbl_Mute->text() == QLatin1String("X");
  if (t == Target::RealShow) {
    Lbl_Mute->setText(marked ? QString() : QStringLiteral("X"));
    Try([marked] {
      if (realplayer::RealPlayer* ra = ShowRMWindow().RealAudio1) ra->RmSoundOff(!marked);
    });
    return;
  }
  FrmFileOpen& f = MainForm();
  f.SetChecked(menus::mnu_Audio, marked);
  if (marked) Lbl_Mute->setText({});
  if (t == Target::Main) {
    if (!marked) Lbl_Mute->setText(QStringLiteral("X"));
    Try([&] { f.Mnu_Audio_Click(); });
    return;
  }
  media::MediaPlayer* p = CoverPlayer();
  if (p && !p->isHidden()) {
    p->setMute(!p->Mute());
    Lbl_Mute->setText(p->Mute() ? QStringLiteral("X") : QString());
  }
}

void FrmControl::Lbl_NextMov_Click() {
  EnsureLoaded();
  switch (remote::RouteFor(Command::Next, Now())) {
    case Target::RealShow:
      gShowClipDone = true;
      gShowUserInput = true;
      return;
    case Target::Guard: Aremoviesloaded(); return;
    case Target::Cover:
      Aremoviesloaded();
      if (gShowPos < gMovies.Count()) {
        // The entry playing is paused before the events run: the show's tick may start the next
        // one among them, and that one plays.
        if (media::MediaPlayer* p = CoverPlayer()) p->Pause();
        gShowClipDone = true;
        gShowUserInput = true;
        PumpEvents();
      }
      return;
    default: break;
  }
  Aremoviesloaded();
  FrmFileOpen& f = MainForm();
  f.Timer6.stop();
  f.Timer1.stop();
  f.Timer7.stop();
  const int rows = f.filList->count();
  const int row = f.filList->currentRow();
  if (gMovies.Count() >= 2 && row < rows - 1) {
    f.filList->setCurrentRow(row < 0 ? 0 : row + 1);
    Try([&] { f.PreviewMovie(f.iCurMov(), true); });
    if (gMiniMode) {
      const Movie* m = Selected();
      Try([&] {
        if (m && m->IsTrueRM() && f.RealAudio1 && shell::Left(f.RealAudio1) < 20000) {
          if (f.RealAudio1->RmPlayable()) f.RealAudio1->RmPlay();
        }
        if (m && m->IsTrueRM() && f.Lbl_Name) f.Lbl_Name->hide();
      });
    }
  }
  f.Timer6.start();
  f.Timer1.start();
  f.Timer5.start();
}

void FrmControl::Lbl_PrevMov_Click() {
  EnsureLoaded();
  switch (remote::RouteFor(Command::Previous, Now())) {
    case Target::RealShow:
      if (gShowPos >= 1) {
        gShowClipDone = true;
        Try([] {
          if (realplayer::RealPlayer* ra = ShowRMWindow().RealAudio1) ra->RmStop();
        });
        gShowUserInput = true;
        PumpEvents();
        gShowPos = int16_t(gShowPos - 3);
      }
      return;
    case Target::Guard: Aremoviesloaded(); return;
    case Target::Cover:
      Aremoviesloaded();
      if (gShowPos >= 1) {
        Try([this] {
          if (gMovies.Count() >= 2 && gMovies.Item(gShowPos - 1).IsTrueRM()) Hide();
        });
        gShowClipDone = true;
        if (media::MediaPlayer* p = CoverPlayer()) p->Pause();
        gShowUserInput = true;
        PumpEvents();
        gShowPos = int16_t(gShowPos - 2);
      }
      return;
    default: break;
  }
  Aremoviesloaded();
  FrmFileOpen& f = MainForm();
  const int row = f.filList->currentRow();
  if (row < 1) return;
  f.Timer6.stop();
  f.Timer1.stop();
  f.Timer7.stop();
  f.filList->setCurrentRow(row - 1);
  Try([&] { f.PreviewMovie(f.iCurMov(), true); });
  Try([&] { f.ShowSliderStuff(false); });
  if (gMiniMode) {
    Try([&] {
      const Movie* m = Selected();
      if (m && !m->IsTrueRM()) {
        if (f.RealAudio1) {
          f.RealAudio1->RmStop();
          f.RealAudio1->setRmSource({});
        }
        if (f.Med_Preview && !f.Med_Preview->FileName().isEmpty()) {
          f.Med_Preview->Pause();
          f.Med_Preview->Play();
          if (f.Lbl_Name) f.Lbl_Name->hide();
        }
      } else if (m) {
        if (f.Lbl_Name) f.Lbl_Name->hide();
        if (f.RealAudio1 && f.RealAudio1->RmPlayable()) f.RealAudio1->RmPlay();
      }
    });
  }
  f.Timer6.start();
  f.Timer1.start();
}

void FrmControl::StopAnimationsBeside(bool unloadEffects) {
  if (EffectsWindowMade() && RemoteAnimation().Visible()) {
    RemoteAnimation().Stopit();
    if (unloadEffects) EffectsWindow().Form_Unload();
  }
  if (CloudsWindowMade() && Clouds().Visible()) {
    Clouds().EmptyPlayer();
    Clouds().Hide();
  }
}

void FrmControl::Label1_Click() {
  EnsureLoaded();
  StopAnimationsBeside(true);
  if (gRealShowActive) {
    gShowStop = gShowUserInput = gShowClipDone = true;
    Hide();
    Try([] {
      FrmShowRM& rm = ShowRMWindow();
      if (rm.RealAudio1) {
        rm.RealAudio1->RmStop();
        rm.RealAudio1->setRmSource({});
      }
      rm.RMOnClosed();
      rm.hide();
      UnloadShowRMWindow();
    });
    return;
  }
  if (MainFormLoaded() && MainForm().isVisible()) {
    MainForm().SetChecked(menus::mnu_Easy, false);
    Hide();
    return;
  }
  Try([] {
    if (gCurMovieIdx >= 1 && gCurMovieIdx <= gMovies.Count()) gMovies.Item(gCurMovieIdx).LoopForever(gShowSavedLoop);
  });
  gRemoteRepeat = false;
  if (media::MediaPlayer* p = CoverPlayer()) p->setPlayCount(1);
  gShowStop = gShowUserInput = gShowClipDone = true;
  Hide();
}

void FrmControl::Label6_Click() {
  StopAnimationsBeside(false);
  if (MainFormLoaded() && MainForm().isVisible()) MainForm().SetChecked(menus::mnu_Easy, false);
  Hide();
}

void FrmControl::Label10_Click() {
  EnsureLoaded();
  if (MainFormLoaded() && MainForm().isVisible()) {
    Label10->setEnabled(false);
    return;
  }
  Label10->setEnabled(true);
  const bool on = Label10->text() == QLatin1String("On");
  if (gRealShowActive) {
    Try([on] {
      if (realplayer::RealPlayer* ra = ShowRMWindow().RealAudio1) {
        ra->RmRepeat(!on);
        ra->RmRepeatMode(!on);
      }
    });
    Label10->setText(on ? QString() : QStringLiteral("On"));
    gRemoteRepeat = !on;
    return;
  }
  media::MediaPlayer* p = CoverPlayer();
  auto entry = []() -> Movie* {
    return gCurMovieIdx >= 1 && gCurMovieIdx <= gMovies.Count() ? &gMovies.Item(gCurMovieIdx) : nullptr;
  };
  if (on) {
    gRemoteRepeat = false;
    Label10->setText({});
    if (p) {
      p->setAutoRewind(false);
      p->setPlayCount(1);
      p->setAutoStart(true);
    }
    if (Movie* m = entry()) {
      m->RemoteRepeat(false);
      m->LoopForever(false);
    }
  } else {
    Label10->setText(QStringLiteral("On"));
    if (p) {
      p->setAutoStart(true);
      p->setAutoRewind(true);
      p->setPlayCount(10000);
      p->Play();
    }
    if (Movie* m = entry()) m->RemoteRepeat(true);
    gRemoteRepeat = true;
  }
}

void FrmControl::Lbl_Mag_Click() { Zoom(true); }
void FrmControl::Lbl_MagMin_Click() { Zoom(false); }

void FrmControl::Zoom(bool up) {
  EnsureLoaded();
  Try([] { MainForm().EndAnim(); });
  const Movie* m = Selected();
  if (remote::SelectedKind() == "CDA" || (m && m->IsTrueQT4())) return;
  if (MainFormLoaded() && MainForm().isVisible()) {
    RemoteZoom();
    return;
  }
  media::MediaPlayer* p = CoverPlayer();
  if (!p) return;
  if (!(m && IsStreamEntry(*m))) p->Pause();
  const int h = up ? p->height() * 2 : p->height() / 2;
  p->resize(p->width(), std::max(1, h));
  const QScreen* s = QGuiApplication::primaryScreen();
  if (s) p->move(s->geometry().width() / 2 - p->width() / 2, s->geometry().height() / 2 - p->height() / 2);
}

void FrmControl::RemoteZoom() {
  if (gMovies.Count() == 0) {
    Aremoviesloaded();
    return;
  }
  if (MainFormLoaded() && MainForm().isVisible()) {
    std::string kind = remote::SelectedKind();
    kind.erase(std::remove(kind.begin(), kind.end(), ' '), kind.end());
    if (kind != "MP3") Try([] { MainForm().ZoomFromRemote(); });
  }
}

void FrmControl::Form_KeyUp(int KeyCode, int Shift) {
  switch (remote::KeyActionFor(KeyCode, Shift, gRealShowActive, CoverVisible())) {
    case remote::KeyAction::Ignore: return;
    case remote::KeyAction::ShowKey: LoadedCover()->ShowKey(KeyCode); return;
    case remote::KeyAction::Previous: Lbl_PrevMov_Click(); return;
    case remote::KeyAction::Next: Lbl_NextMov_Click(); return;
    case remote::KeyAction::AltCommand: Try([KeyCode] { MainForm().KeyCommandCntrl(KeyCode); }); return;
    case remote::KeyAction::KeyCommand: Try([KeyCode] { MainForm().KeyCommand(KeyCode); }); return;
  }
}

void FrmControl::Lbl_Play_MouseUp(int Button, int Shift) {
  if (!MainFormLoaded()) return;
  switch (remote::ReverseOnRelease(MainForm().isVisible(), remote::SelectedKind(), Shift)) {
    case remote::ReverseAction::Start: Try([] { MainForm().EnableReverse(); }); break;
    case remote::ReverseAction::Stop: MainForm().Timer7.stop(); break;
    case remote::ReverseAction::Nothing: break;
  }
}

// ---- Slider toggle and the show's time readout

void FrmControl::Lbl_ShowSlider_Click() {
  EnsureLoaded();
  if (CoverVisible()) {
    const bool on = !Timer1.isActive();
    if (on) Timer1.start(); else Timer1.stop();
    Lbl_Tim->setVisible(on);
  } else {
    Timer1.stop();
    Lbl_Tim->hide();
  }
  if (ShowRMWindowLoaded() && ShowRMWindow().isVisible()) {
    Timer1.stop();
    Lbl_Tim->hide();
  }
  if (MainFormLoaded() && MainForm().isVisible()) {
    if (gMiniMode)
      Try([] { MainForm().ShowSliderMiniMode(); });
    else
      Try([] { MainForm().mnu_ShowSliderDummy(); });
  }
}

void FrmControl::Timer1_Timer() {
  media::MediaPlayer* p = CoverVisible() ? CoverPlayer() : nullptr;
  if (Lbl_Tim->isVisible() && p && !p->FileName().isEmpty()) {
    Lbl_Tim->setText(QString::fromStdString(Format(p->CurrentPosition(), "#####.#0") + "\n of \n" +
                                            Format(p->Duration(), "######.#0")));
    shell::SetLeft(Lbl_Tim, shell::Left(hotSpots_.at("Lbl_ShowSlider")));
  }
  if (!CoverVisible() || (ShowRMWindowLoaded() && ShowRMWindow().isVisible())) {
    Lbl_Tim->hide();
    Timer1.stop();
  }
}

void FrmControl::RoundedShape(int32_t value) {
  const int w = int(RoundHalfEven(PixelsToTwipsX(width()))) / Screen().perPixelX;
  const int h = int(RoundHalfEven(PixelsToTwipsY(height()))) / Screen().perPixelY;
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, w, h), 134 / 2.0, 90 / 2.0);
  setMask(QRegion(path.toFillPolygon().toPolygon()));
  RoundedShapeValue = value;
}

// ---- Volume

void FrmControl::Lbl_AudioMin_Click() {
  EnsureLoaded();
  if (!VolumeControlFound) return NoVolumeControl();
  CurrentVolume = remote::VolumeDown(CurrentVolume, VolumeMin);
  AudEffects::SetControlValue(MixerHandle, VolumeControl, CurrentVolume);
}

// The mixer opened (its level meter needs no sound card) but has no speakers' volume: a volume
// button says so and touches no other control. A mixer that did not open has said so at load.
void FrmControl::NoVolumeControl() {
  if (MixerOpenResult == mixer::kNoError) dialogs::MsgBox(kNoMixerText, dialogs::OKOnly);
}

void FrmControl::Lbl_AudMax_Click() {
  EnsureLoaded();
  if (!VolumeControlFound) return NoVolumeControl();
  CurrentVolume = remote::VolumeUp(CurrentVolume, VolumeMax);
  AudEffects::SetControlValue(MixerHandle, VolumeControl, CurrentVolume);
}

// ---- Animation selector

void FrmControl::Lbl_AniRC_Click() {
  if (!MainFormLoaded()) return;
  FrmFileOpen& f = MainForm();
  if (CoverVisible()) {
    RemoteAnimation().Stopit();
    if (RemoteAnimation().Visible()) RemoteAnimation().Hide();
    if (CloudsWindowMade() && Clouds().Visible()) {
      Clouds().EmptyPlayer();
      Clouds().Hide();
    }
    return;
  }
  if (gMovies.Count() == 0) return;
  // The command switches the command poll off while it works; it is put back as it was when the
  // command ends, so hand-overs and clip ends are not lost.
  KeepCommandTimer keep(f.Timer6);
  f.SetChecked(menus::mnu_ShowSlider, false);
  Try([&] { f.ShowSliderStuff(false); });
  f.Timer6.stop();
  if (SubMain::SelectedIndex() < 1) return;
  EffectsWindow().Timer2.setInterval(70);
  const std::string kind = remote::SelectedKind();
  if (kind == "CDA") {
    EffectsWindow().Timer2.setInterval(40);
  } else if (kind == "MP3") {
    EffectsWindow().Timer2.setInterval(65);
  } else {
    dialogs::MsgBox("Remote control animations are only available\non CD-Audio and MP3 playback.",
                    dialogs::Information, "Remote Control Animations");
    return;
  }
  Try([&] { f.EndAnim(); });
  if (gMiniMode) return;
  if (!f.Checked(menus::mnu_AniRC)) {
    RemoteAnimation().Start(false);
    AnimationMode = "Notes";
    return;
  }
  Try([&] { f.EndAnim(); });
  if (AnimationMode == "None") {
    RemoteAnimation().Start(false);
    AnimationMode = "Notes";
  } else if (AnimationMode == "Notes") {
    RemoteAnimation().Stopit();
    f.SetChecked(menus::mnu_AniRC, true);
    RemoteAnimation().Start(true);
    AnimationMode = "Clouds";
  } else if (AnimationMode == "Clouds") {
    RemoteAnimation().Stopit();
    Form1& clouds = CloudsWindowOf();
    if (clouds.MediaPlayer1) clouds.MediaPlayer1->Pause();
    clouds.EmptyPlayer();
    clouds.Hide();
    f.SetChecked(menus::mnu_AniRC, false);
    AnimationMode = "None";
  } else {
    AnimationMode = "None";
  }
}

// ---- The instances

namespace {
std::unique_ptr<FrmControl>& RemoteInstance() {
  static std::unique_ptr<FrmControl> w;
  return w;
}
}  // namespace

FrmControl& RemoteWindow() {
  if (!RemoteInstance()) {
    RemoteWindowsEndWithTheApplication();
    RemoteInstance() = std::make_unique<FrmControl>();
  }
  return *RemoteInstance();
}
bool RemoteWindowMade() { return bool(RemoteInstance()); }
void DropRemoteWindow() { RemoteInstance().reset(); }

RemoteControlWindow& RemoteControl() { return RemoteWindow(); }

}  // namespace vyro
