// The audio animation in the main window: its stop, its switch, its timer and the presenter on the
// animation player Med_AudAnim.
#include "show/show_part.h"

#include "base/file_names.h"
#include "base/strings.h"
#include "base/variant.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "playback/playback_state.h"
#include "settings_windows/frm_posit.h"
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/windows.h"
#include "show/animation_controls.h"
#include "show/corvid_stream.h"
#include "show/show_state.h"
#include "store/audmovies.h"
#include "store/collection.h"
#include "store/mod_file.h"
#include "store/vyro2.h"

#include <QCoreApplication>
#include <QFont>

#include <stdexcept>

namespace vyro::show {

namespace {

constexpr double Parked = 20000;

// Works on a copy of the label's font, so family and size stay as they are and only the italics
// change.
void SetToggleFont(Label* l, bool italic) {
  QFont f = l->font();
  f.setItalic(italic);
  l->setFont(f);
}

// The stay-on-top bracket around a box or a modal window.
template <class F>
void OnTopBracket(FrmFileOpen& w, F&& f) {
  // The menu tick is read again after f rather than remembered, so the setting as f leaves it
  // decides whether the window goes back on top.
  if (w.Checked(menus::mnu_StayOnTop)) w.OnTop(0);
  f();
  if (w.Checked(menus::mnu_StayOnTop)) w.OnTop(-1);
}

// Entries count from 1. An index outside the list gives "", which IsAnimationKind refuses, so the
// switch then hides itself. The upper case is needed because that comparison is exact.
std::string CurrentKind(FrmFileOpen& w) {
  const int cur = w.iCurMov();
  if (cur < 1 || cur > gMovies.Count()) return "";
  return UCase(ModFile::ExtensionOf(gMovies.Item(cur).MovieName()));
}

// Carries the steps of animation_controls out on the real window. It holds nothing but two
// references, so a new one is made on the stack for each click or tick.
class ControlsHost : public AnimationControlsHost {
 public:
  explicit ControlsHost(FrmFileOpen& w, ShowPart& part) : w_(w), part_(part) {}
  void EndAnim() override { w_.EndAnim(); }
  std::string ToggleCaption() override { return w_.Label2->text().toStdString(); }
  void SetToggle(const std::string& caption, bool italic) override {
    w_.Label2->setText(QString::fromStdString(caption));
    SetToggleFont(w_.Label2, italic);
  }
  void SetToggleCaption(const std::string& caption) override { w_.Label2->setText(QString::fromStdString(caption)); }
  void ShowToggle(bool shown) override { w_.Label2->setVisible(shown); }
  bool PlayerMuted() override { return w_.Med_AudAnim->Mute(); }
  void MutePlayer() override { w_.Med_AudAnim->setMute(true); }
  double PlayerPosition() override {
    // An empty player has no position to compare. The failure makes AnimationTick count the clip
    // as over and go on to the next one.
    if (w_.Med_AudAnim->FileName().isEmpty()) throw std::runtime_error("no clip");
    return w_.Med_AudAnim->CurrentPosition();
  }
  Variant ClipPlayTime(int index) override { return gAudMovies.Item(index).MoviePlayTime(); }
  void PlayerFrameMode() override { w_.Med_AudAnim->setPositionUnit(1); }
  void ParkAndEmptyPlayer() override {
    shell::SetLeft(w_.Med_AudAnim, Parked);
    w_.Med_AudAnim->setFileName("");
  }
  void PumpEvents() override { QCoreApplication::processEvents(); }
  void ShowNextClip() override { part_.Presenter().ShowMovie(true); }
  void Timer4(bool on) override {
    if (on)
      w_.Timer4.start();
    else
      w_.Timer4.stop();
  }
  int EntryCount() override { return gMovies.Count(); }
  int ClipCount() override { return gAudMovies.Count(); }
  std::string CurrentKind() override { return show::CurrentKind(w_); }
  void SetCDAutoAnim(bool on) override { gSettings.CDAutoAnim(on); }
  bool MiniMode() override { return gMiniMode; }
  bool MinimalDetails() override { return w_.Checked(menus::mnu_AllDetOff); }
  void HideEntryDetails() override { w_.FraDetsONOFF(0); }
  void NoAnimationsBox() override {
    OnTopBracket(w_, [] {
      dialogs::MsgBox("There are no animations in this collection.\r\nUse Prefs - Configure Audio Animations to add some.",
                      dialogs::Information, "No Audio animations");
    });
  }

 private:
  FrmFileOpen& w_;
  ShowPart& part_;
};

}  // namespace

// The presenter's view of the main window and the animation player.
class ShowPart::PresenterHost : public AnimationHost {
 public:
  // Gives the presenter its view of the window and the global animation state. CorvidStream keeps
  // a reference to it, so it must live as long as the presenter does.
  explicit PresenterHost(FrmFileOpen& w, ShowPart& part) : w_(w), part_(part) {}
  bool AnimsStopped() override { return gAnimsStopped; }
  bool ShowVids() override { return gSettings.ShowVids(); }
  bool RandomOrder() override { return gSettings.AnimMovRand(); }
  int ClipCount() override { return gAudMovies.Count(); }
  AudMovies& Clip(int index) override { return gAudMovies.Item(index); }
  int16_t& CurAnimIdx() override { return gCurAnimIdx; }
  void SetClipPlaying(bool playing) override { gAnimClipPlaying = playing; }
  // Leaves size, xPos and yPos at 0; ShowMovie fills them in from the clip it has chosen.
  ClipBoxInputs Layout() override {
    ClipBoxInputs in;
    in.miniMode = gMiniMode;
    in.minimalDetails = w_.Checked(menus::mnu_AllDetOff);
    in.positionEditorVisible = settings_windows::Frm_Posit().Visible();
    in.windowWidth = w_.Width();
    in.windowHeight = w_.Height();
    in.nameTop = shell::Top(w_.Lbl_Name);
    in.nameHeight = shell::Height(w_.Lbl_Name);
    in.markerLeft = shell::Left(w_.LblMarker);
    in.label5Left = shell::Left(w_.Label5);
    // Without a Label10 its height stays 0, and PlaceClip then centres the clip without that
    // upward shift.
    if (Label* l10 = w_.LabelNamed("Label10")) in.label10Height = shell::Height(l10);
    in.oversizeTop = shell::Top(w_.Lbl_Oversize);
    return in;
  }
  void ShowOversize(bool shown) override { w_.Lbl_Oversize->setVisible(shown); }
  bool EditorVisible() override { return part_.AudConfigVisible(); }
  void SetEditorCaption(const std::string& caption) override { part_.SetAudConfigCaption(caption); }
  void HideAndParkPlayer() override {
    w_.Med_AudAnim->hide();
    shell::SetLeft(w_.Med_AudAnim, Parked);
    w_.Med_AudAnim->setDisplaySize(4);
  }
  void PlacePlayer(const ClipBox& box) override {
    shell::SetTwipsGeometry(w_.Med_AudAnim, box.left, box.top, box.width, box.height);
    // An oversize clip is hidden only while the player is being set up: ShowMovie ends with
    // ShowAndPlay, which shows it again in the default box.
    if (box.fellBack) w_.Med_AudAnim->hide();
  }
  void SetUpPlayer(const std::string& file, const Variant& rate, const Variant& playTime, int16_t playCount) override {
    media::MediaPlayer& p = *w_.Med_AudAnim;
    p.setFileName(NameToQString(file));
    p.setShowControls(false);
    p.setPositionUnit(1);
    p.setCurrentPosition(0);
    p.setAutoRewind(false);
    // The exception ends ShowMovie at this point, so a clip with a refused rate is not shown or
    // started.
    if (!p.setRate(rate.toDouble())) throw std::runtime_error("the animation player refuses the rate");
    // The section: from the start to the play time, counted in frames like the player's position.
    p.setSelectionStart(0);
    // The selection end is given in seconds while the play time counts frames, hence the
    // conversion.
    p.setSelectionEnd(p.UnitToSeconds(playTime.toDouble()));
    p.setPlayCount(playCount);
    p.setMute(true);
  }
  void ShowAndPlay() override {
    w_.Med_AudAnim->show();
    w_.Med_AudAnim->raise();
    // The oversize warning stays above the clip's fall-back box, where it can be seen and clicked.
    if (!w_.Lbl_Oversize->isHidden()) w_.Lbl_Oversize->raise();
    w_.Med_AudAnim->Play();
  }
  bool PlayerHoldsFile() override { return !w_.Med_AudAnim->FileName().isEmpty(); }

 private:
  FrmFileOpen& w_;
  ShowPart& part_;
};

// Defined here because PresenterHost is a complete type only from this file's definition on, and
// deleting it needs that.
ShowPart::~ShowPart() = default;

// The host is made first, as the presenter is built on a reference to it. Both are then kept, so
// the presenter remembers its last random choice from one clip to the next.
CorvidStream& ShowPart::Presenter() {
  if (!presenter_) {
    presenterHost_ = std::make_unique<PresenterHost>(w_, *this);
    presenter_ = std::make_unique<CorvidStream>(*presenterHost_, random_);
  }
  return *presenter_;
}

// The flag makes ShowMovie return at once, and stopping the timer ends the ticks that would ask
// for another clip. The caption "Anim OFF" lets the next click on the switch start the animation
// again. The player is parked whether or not it was visible.
void ShowPart::EndAnim() {
  gAnimsStopped = true;
  SetToggleFont(w_.Label2, false);
  w_.Label2->setText("Anim OFF");
  w_.Timer4.stop();
  if (w_.Med_AudAnim->isVisible()) {
    w_.Med_AudAnim->Pause();
    w_.Med_AudAnim->hide();
    w_.Med_AudAnim->setFileName("");
  }
  shell::SetLeft(w_.Med_AudAnim, Parked);
}

void ShowPart::Label2_Click() {
  ControlsHost host(w_, *this);
  // The members are bound by position. The first four are all bool references, so two in the wrong
  // order would still compile and the switch would work on the wrong flags.
  AnimationFlags f{gAnimsStopped, gAnimClipPlaying, gAudioDisplayOn, gWarnNoAnims, gCurAnimIdx};
  AnimationToggle(f, host);
}

void ShowPart::Timer4_Timer() {
  ControlsHost host(w_, *this);
  AnimationFlags f{gAnimsStopped, gAnimClipPlaying, gAudioDisplayOn, gWarnNoAnims, gCurAnimIdx};
  // The flags refer to the globals themselves, so what the tick changes is seen by the presenter,
  // EndAnim and the player's events.
  AnimationTick(f, host);
}

// The next tick then skips its comparison of position and play time and goes straight to the next
// clip.
void ShowPart::Med_AudAnim_EndOfStream() { gAnimClipPlaying = false; }

// Opens the popup menu for button 2 outside mini mode. The menus' state is brought up to date
// first; without a PopupHook nothing opens.
void ShowPart::Med_AudAnim_MouseUp(int Button) {
  if (gMiniMode || Button != 2) return;
  w_.EnabledMenus();
  if (w_.PopupHook) w_.PopupHook(w_.mnu_Dummy);
}

// Button 2 opens the clip list editor. Any other button opens the position editor in mini or
// minimal-details mode, and otherwise shows a hint.
void ShowPart::Med_AudAnim_Click(int Button) {
  if (Button == 2) {
    bool wasOn = false;
    OnTopBracket(w_, [&] {
      if (w_.Label2->text() == "Anim ON") {
        // Stops the animation while the editor is open. Since EndAnim leaves the caption at "Anim
        // OFF", the Label2_Click below takes the switch-on path and starts it again; an animation
        // that was off stays off.
        w_.EndAnim();
        wasOn = true;
      }
      OpenAudConfig();
    });
    if (wasOn) w_.Label2_Click();
    return;
  }
  if (gMiniMode || w_.Checked(menus::mnu_AllDetOff)) {
    // The position editor moves and sizes the playing clip.
    const bool mini = gMiniMode;
    // With the position editor visible, ShowMovie keeps the current clip instead of choosing
    // another, and PlaceClip leaves out the oversize check, so the clip being moved stays the same
    // one.
    OnTopBracket(w_, [&] {
      RemoteControl().Hide();
      settings_windows::Frm_Posit().ShowModal();
    });
    if (mini) w_.Img_Toolbar->show();
    return;
  }
  // In this mode PlaceClip ignores the clip's own size and position, so there is nothing to edit
  // and the user is told which modes allow it.
  w_.EnabledMenus();
  OnTopBracket(w_, [] {
    dialogs::MsgBox("Switch to Minumum details mode or Full screenmode to position and size animations",
                    dialogs::Information, "Video Animations");
  });
  w_.Med_AudAnim->Play();
}

void ShowPart::Lbl_Oversize_Click() {
  OnTopBracket(w_, [] {
    dialogs::MsgBox("This animation is oversized and can not display at\r\nthe requested screen position. Either "
                    "switch to full screen mode\r\nor reposition the animation by clicking on it as it plays.",
                    dialogs::Information, "Vyro - Animation Oversize Warning");
  });
  // Gives up the oversized clip: the next tick finds no clip playing and asks for another.
  gAnimClipPlaying = false;
}

// Only the timer is halted here, not the whole animation: stop flag and caption stay as they are,
// so restarting the timer is enough to go on. With the timer off, no tick can change clips while
// the list is being edited.
void ShowPart::mnu_AudConfigure_Click() {
  const bool wasOn = w_.Timer4.isActive();
  if (RemoteAnimation().Running()) {
    RemoteAnimation().Stopit();
    // Stopit leaves the sprites alone while the clouds window shows, so the window is hidden
    // explicitly as well.
    RemoteAnimation().Hide();
  }
  w_.Timer4.stop();
  OnTopBracket(w_, [&] { OpenAudConfig(); });
  if (wasOn) w_.Timer4.start();
}

}  // namespace vyro::show
