// The show window and its player.
#include "show/frm_cover.h"

#include "base/colour.h"
#include "base/file_names.h"
#include "base/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "playback/playback_state.h"
#include "remote/remote_state.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "show/show_events.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/error_log.h"
#include "store/message_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <chrono>
#include <exception>
#include <memory>

namespace vyro {
namespace show {
namespace {

std::function<double()> g_clock;
std::function<void()> g_pump;

// Falls back to an 800 by 600 rectangle at the origin when Qt reports no primary screen, so
// callers never have to deal with a null screen.
QRect ScreenGeometry() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect(0, 0, 800, 600);
}

constexpr double OffScreen = 20000;

// Med_Saver's members in the program's units: geometry in twips on the show window.
class SaverMembers : public ShowPlayerMembers {
 public:
  explicit SaverMembers(media::MediaPlayer& p) : p_(p) {}
  void SetSwitch(int member, bool on) override { p_.setOption(member, on); }
  void SetPositionUnit(int unit) override { p_.setPositionUnit(unit); }
  void SetFileName(const std::string& name) override { p_.setFileName(NameToQString(name)); }
  std::string FileName() override { return QStringToName(p_.FileName()); }
  void SetRate(double rate) override {
    // The interface method returns nothing, so a refused rate is reported as an exception.
    // Form_Load catches std::exception around its set-up call, whereas the key handler has no
    // catch of its own.
    if (!p_.setRate(rate)) throw std::runtime_error("the player refuses the rate");
  }
  void SetBalance(int32_t balance) override { p_.setBalance(balance); }
  void SetVolume(int32_t volume) override { p_.setVolume(volume); }
  void SetSelectionStart(double seconds) override { p_.setSelectionStart(seconds); }
  double SelectionStart() override { return p_.SelectionStart(); }
  void SetSelectionEnd(double seconds) override { p_.setSelectionEnd(seconds); }
  void SetCurrentPosition(double seconds) override { p_.setCurrentPosition(seconds); }
  double Duration() override { return p_.Duration(); }
  bool DurationValid() override { return p_.DurationKnown(); }
  void SetPlayCount(int32_t count) override { p_.setPlayCount(count); }
  void SetDisplaySize(int size) override { p_.setDisplaySize(size); }
  // At its natural size the player sizes itself to its picture: its size is what it shows.
  double Width() override { return p_.DisplaySize() == 0 ? PixelsToTwipsX(p_.width()) : shell::Width(&p_); }
  double Height() override { return p_.DisplaySize() == 0 ? PixelsToTwipsY(p_.height()) : shell::Height(&p_); }
  // The four geometry setters change one value and write the other three back from the current
  // geometry. Going through Width() and Height() matters at display size 0: there the size comes
  // from the widget itself, so a move keeps the size the player chose for its picture.
  void SetLeft(double twips) override { shell::SetTwipsGeometry(&p_, twips, shell::Top(&p_), Width(), Height()); }
  void SetTop(double twips) override { shell::SetTwipsGeometry(&p_, shell::Left(&p_), twips, Width(), Height()); }
  void SetWidth(double twips) override { shell::SetTwipsGeometry(&p_, shell::Left(&p_), shell::Top(&p_), twips, Height()); }
  void SetHeight(double twips) override { shell::SetTwipsGeometry(&p_, shell::Left(&p_), shell::Top(&p_), Width(), twips); }
  void SetVisible(bool visible) override { p_.setVisible(visible); }
  void SetMute(bool mute) override { p_.setMute(mute); }
  void Play() override { p_.Play(); }
  void Pause() override { p_.Pause(); }

 private:
  media::MediaPlayer& p_;
};

// The screen, the show window and the main window around the show player.
class CoverSurface : public ShowSurface {
 public:
  explicit CoverSurface(frmCover& w) : w_(w) {}
  double ScreenWidth() override { return PixelsToTwipsX(ScreenGeometry().width()); }
  double ScreenHeight() override { return PixelsToTwipsY(ScreenGeometry().height()); }
  bool WindowVisible() override { return w_.Visible(); }
  void ShowWindow() override { w_.Show(); }
  bool StayOnTop() override { return MainFormLoaded() && MainForm().Checked(menus::mnu_StayOnTop); }
  void OnTop(bool on) override {
    if (MainFormLoaded()) MainForm().OnTop(on ? -1 : 0);
  }
  void WaitPointer() override {
    if (MainFormLoaded()) MainForm().setCursor(Qt::WaitCursor);
  }
  // The position is worked out afresh at each showing from the current screen size. At 15 twips a
  // pixel, a 1920-pixel screen is 28800 twips wide, so a label 5292 wide gets its left edge at
  // 14400 - 2646 = 11754. raise() puts it above the player, which shares the same parent.
  void AudioLabel(bool shown) override {
    shell::Label* l = w_.Lbl_AudOnly;
    if (shown) {
      shell::SetLeft(l, ScreenWidth() / 2 - shell::Width(l) / 2);
      shell::SetTop(l, ScreenHeight() / 2 - shell::Height(l) / 2);
      l->show();
      l->raise();
    } else {
      l->hide();
      shell::SetLeft(l, OffScreen);
    }
  }
  double NowSeconds() override { return ShowNowSeconds(); }
  void PumpEvents() override { ShowPumpEvents(); }
  void KeepCentred(bool on) override { w_.KeepPlayerCentred(on); }

 private:
  frmCover& w_;
};

// The remote control's step routines (they step the show player while the show window shows) and
// the collection, for the keys.
class CoverKeyHost : public ShowKeyHost {
 public:
  void Rew1() override { RemoteControl().Rew1(); }
  void Adv1() override { RemoteControl().Adv1(); }
  void Rew5() override { RemoteControl().Lbl_Rew5_Click(); }
  void Adv5() override { RemoteControl().Lbl_5X_Click(); }
  void PumpEvents() override { ShowPumpEvents(); }
  int EntryCount() override { return gMovies.Count(); }
  // There is no range check here: gCurMovieIdx has to lie between 1 and EntryCount().
  // Med_Saver_KeyPress refreshes the index through SharedShowValues before this host is used.
  Movie& CurrentEntry() override { return gMovies.Item(gShowState.gCurMovieIdx); }
};

// The remote control, when it shows, stands over the show window while that is on the screen.
void RemoteFollows() {
  if (RemoteControl().Visible()) RemoteControl().StandOverShowWindow();
}

void ToggleRemote() {
  if (RemoteControl().Visible())
    RemoteControl().Hide();
  else
    RemoteControl().Show();
}

// The window, when loaded.
std::unique_ptr<frmCover>& Instance() {
  // Empty until Cover() builds the window and again after UnloadCover(). Destruction of a static
  // comes after main returns, too late for a QWidget if the application object lives in main,
  // which is why DropCover empties it earlier.
  static std::unique_ptr<frmCover> w;
  return w;
}

// A window still loaded at the program's end goes with the application.
void DropCover() { Instance().reset(); }

}  // namespace

void SetShowClock(std::function<double()> nowSeconds, std::function<void()> pump) {
  g_clock = std::move(nowSeconds);
  g_pump = std::move(pump);
}

// Only differences between two readings mean anything, since the steady clock counts from an
// arbitrary start. It is also unaffected by changes to the system time, so a wait cannot be
// stretched or cut short by them.
double ShowNowSeconds() {
  if (g_clock) return g_clock();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Timer and input handlers may run inside this call, so a value read before it can be out of date
// afterwards.
void ShowPumpEvents() {
  if (g_pump)
    g_pump();
  else
    QCoreApplication::processEvents();
}

// Each value goes to two places: into gShowState for the show to work on, and into a member that
// records what it was at the start, for the destructor to compare with.
SharedShowValues::SharedShowValues() {
  curMovieIdx_ = gShowState.gCurMovieIdx = vyro::gCurMovieIdx;
  remoteRepeat_ = gShowState.gRemoteRepeat = vyro::gRemoteRepeat;
  realShowActive_ = gShowState.gRealShowActive = vyro::gRealShowActive;
}

// Runs when the scope ends, also during an exception. Say the index was 3 at the start: if the
// show moved to 4, then 4 is written back even when another window wrote 5 meanwhile; if the show
// left it at 3, gShowState takes the 5.
SharedShowValues::~SharedShowValues() {
  auto merge = [](auto& shown, auto before, auto& kept) {
    if (shown != before)
      kept = shown;
    else
      shown = kept;
  };
  merge(gShowState.gCurMovieIdx, curMovieIdx_, vyro::gCurMovieIdx);
  merge(gShowState.gRemoteRepeat, remoteRepeat_, vyro::gRemoteRepeat);
  merge(gShowState.gRealShowActive, realShowActive_, vyro::gRealShowActive);
}

// Builds the controls and wires the signals but loads no entry. That is left to Form_Load, which
// Cover() calls once the window is stored.
frmCover::frmCover() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("frmCover");
  setWindowTitle("frmCover");
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  Med_Saver = new media::MediaPlayer(this);
  Med_Saver->setObjectName("Med_Saver");
  shell::SetTwipsGeometry(Med_Saver, 900, 360, 2628, 2232);
  Med_Saver->setFocusPolicy(Qt::StrongFocus);
  Lbl_AudOnly = new shell::Label(this, "Lbl_AudOnly", "Audio Playback");
  Lbl_AudOnly->setForeColour(Rgb(0xff, 0xff, 0xff));
  shell::SetArialFont(Lbl_AudOnly, 25.5, true);
  Lbl_AudOnly->setAlignment(Qt::AlignCenter);
  shell::SetTwipsGeometry(Lbl_AudOnly, 1080, 3960, 5292, 972);
  Lbl_AudOnly->hide();
  // Both adapters keep plain references, to the player and to this window. They are members, so
  // they are destroyed before the QWidget base deletes its child widgets, and the player outlives
  // them.
  members_ = std::make_unique<SaverMembers>(*Med_Saver);
  surface_ = std::make_unique<CoverSurface>(*this);
  connect(Med_Saver, &media::MediaPlayer::KeyPressed, this, [this](int c) { Med_Saver_KeyPress(c); });
  connect(Med_Saver, &media::MediaPlayer::Clicked, this, [this](int b, int, int, int) { Med_Saver_Click(b); });
  connect(Med_Saver, &media::MediaPlayer::ClipEnded, this, [this] { Med_Saver_EndOfStream(); });
  connect(Med_Saver, &media::MediaPlayer::PlayerError, this, [this] { Med_Saver_Error(); });
  connect(Lbl_AudOnly, &shell::Label::Click, this, [this] { Lbl_AudOnly_Click(); });
  connect(Lbl_AudOnly, &shell::Label::DblClick, this, [this] { Lbl_AudOnly_Click(); });
  // Installed once members_ and surface_ exist, because eventFilter passes both on when it centres
  // the player.
  Med_Saver->installEventFilter(this);
}

frmCover::~frmCover() {
  // The player is released before its window goes.
  if (!Med_Saver->FileName().isEmpty()) {
    Med_Saver->Stop();
    Med_Saver->setFileName("");
  }
}

void frmCover::Show() {
  const QRect screen = ScreenGeometry();
  setGeometry(screen);
  setWindowState(windowState() | Qt::WindowFullScreen);
  show();
  raise();
  activateWindow();
  Med_Saver->setFocus();
  // Comes last because raise() and activateWindow() have just put this window in front, which
  // would otherwise leave it covering a visible remote control.
  RemoteFollows();
}

void frmCover::Hide() {
  hide();
  RemoteFollows();
}
bool frmCover::Visible() const { return isVisible(); }

void frmCover::Form_Load() {
  if (!MainFormLoaded()) return;
  const bool timerOn = MainForm().TimePlayShow.isActive();
  const int count = gMovies.Count();
  Movie* entry = nullptr;
  const int idx = gShowState.gCurMovieIdx;
  // Entries count from 1. With three entries, 1 to 3 give a pointer, while 0 or 4 leave it null
  // and the set-up runs without an entry.
  if (idx >= 1 && idx <= count) entry = &gMovies.Item(idx);
  std::string why;
  bool failed = false;
  try {
    LoadTimeSetUp(gShowState, timerOn, count, entry, *members_, *surface_);
  } catch (const dialogs::ProgramEnded&) {
    // Passed on ahead of the general handler, so that the end of the program is not reported as a
    // file that failed to open.
    throw;
  } catch (const std::exception& e) {
    failed = true;
    why = e.what();
  }
  // A file the player did not take reads back empty: the entry's file cannot be opened.
  if (timerOn && idx != 0 && entry && !IsSkippedByShow(*entry) && !entry->IsTrueRM() && !entry->IsHTML() &&
      Med_Saver->FileName().isEmpty())
    failed = true;
  // A failure without an entry shows no message, since the text is built from the entry. The
  // player's own error text, when it has one, takes the place of the exception's.
  if (failed && entry) {
    if (!Med_Saver->PlayerErrorText().isEmpty()) why = Med_Saver->PlayerErrorText().toStdString();
    const MissingMovieMessage msg = MissingMovie(*entry, Med_Saver->PlayerErrorCode(), why);
    gLastErrorText = msg.lastErrorText;
    SubMain::ShowMessageWindow(msg.text, msg.caption, msg.heading, 0);
    unsetCursor();
  }
}

void frmCover::Form_Unload() { OnCoverUnload(gShowState); }

void frmCover::Form_MouseUp(int Button) {
  if (OnCoverMouseUp(gShowState, Button)) {
    // Pending events run before the toggle, so it acts on the remote control's visibility as they
    // leave it.
    ShowPumpEvents();
    ToggleRemote();
  }
}

void frmCover::Form_KeyDown() { OnCoverKey(gShowState); }

void frmCover::Lbl_AudOnly_Click() {
  if (OnCoverLabelClick()) ToggleRemote();
}

void frmCover::Med_Saver_KeyPress(int KeyAscii) {
  // Declared before the host so that it is destroyed last: the shared values are in gShowState
  // before a key is handled, and the changes are merged back after ShowKeyPress has finished.
  SharedShowValues shared;
  CoverKeyHost host;
  ShowKeyPress(KeyAscii, gShowState, Flags, *members_, *surface_, host);
}

void frmCover::Med_Saver_Click(int Button) {
  if (OnCoverPlayerClick(gShowState, Button)) {
    ShowPumpEvents();
    ToggleRemote();
  }
}

void frmCover::Med_Saver_EndOfStream() {
  // OnCoverClipEnded decides by gRemoteRepeat, so the program-wide repeat value has to be copied
  // in first. The click handlers test no shared value and do without this.
  SharedShowValues shared;
  OnCoverClipEnded(gShowState);
}

void frmCover::Med_Saver_Error() {
  // Only while the show waits on the entry: a file the set-up could not open ends the show there.
  if (!MainFormLoaded() || !MainForm().TimePlayShow.isActive() || !gShowState.gShowArmed) return;
  // The log entry is written only if a stop was really requested; OnShowPlayerFailed declines when
  // gViewMode is not 2.
  if (OnShowPlayerFailed(gShowState))
    SubMain::LogError("Show stopped: " + Med_Saver->PlayerErrorText().toStdString(), false, false);
}

void frmCover::mouseReleaseEvent(QMouseEvent* e) {
  // Maps Qt's buttons to 1 for left, 2 for right and 4 for the rest. Form_MouseUp singles out 2
  // alone, so a middle click acts like a left one.
  const int button = e->button() == Qt::RightButton ? 2 : e->button() == Qt::LeftButton ? 1 : 4;
  QWidget::mouseReleaseEvent(e);
  Form_MouseUp(button);
}

void frmCover::mouseDoubleClickEvent(QMouseEvent* e) {
  QWidget::mouseDoubleClickEvent(e);
  Form_KeyDown();
}

void frmCover::keyPressEvent(QKeyEvent* e) {
  QWidget::keyPressEvent(e);
  Form_KeyDown();
}

bool frmCover::eventFilter(QObject* watched, QEvent* e) {
  // When Resize is delivered the widget already has its new size, so the centring reads current
  // measures. The event is then passed on, and the player still handles it itself.
  if (watched == Med_Saver && e->type() == QEvent::Resize && keepCentred_) CentreShowPlayer(*members_, *surface_);
  return QWidget::eventFilter(watched, e);
}

frmCover* LoadedShowWindow() { return Instance().get(); }

}  // namespace show

// ---- The show window as the rest of the program reaches it

CoverWindow& Cover() {
  auto& w = show::Instance();
  if (!w) {
    dialogs::AtApplicationEnd(&show::DropCover);
    // Stored before Form_Load runs, so that a call to Cover() during the load returns this window
    // instead of building a second one.
    w = std::make_unique<show::frmCover>();
    w->Form_Load();
  }
  return *w;
}

CoverWindow* LoadedCover() { return show::Instance().get(); }

// The order matters: the state is told first, then the window is hidden so that the remote control
// is placed without it, and only then destroyed, which stops the player. References obtained from
// Cover() are invalid afterwards, and the next Cover() builds a new window with fresh flags.
void UnloadCover() {
  auto& w = show::Instance();
  if (!w) return;
  w->Form_Unload();
  w->hide();
  show::RemoteFollows();
  w.reset();
}

}  // namespace vyro
