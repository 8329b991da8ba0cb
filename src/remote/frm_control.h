#pragma once
#include "platform/mixer/mixer.h"
#include "remote/remote_rules.h"
#include "shell/windows.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vyro {
namespace shell {
class Label;
}
namespace media {
class MediaPlayer;
}
class cDIBSectionRegion;

// FrmControl: the remote control, a borderless window shaped from the picture "RCV.bmp" of the
// program folder (its black pixels cut away), with transparent hot spots over the picture's
// buttons. Its commands go to whichever player is active (remote/remote_rules.h decides which).
// The window loads on its first show or command; a missing picture makes it unload again.
class FrmControl : public QWidget, public RemoteControlWindow {
  Q_OBJECT
 public:
  FrmControl();
  ~FrmControl() override;

  // ---- As the shell sees it
  void Show() override;
  void Hide() override;
  bool Visible() const override;
  void SetOnTop(bool on) override;
  double GetTwips(int which) const override;
  void SetTwips(int which, double v) override;

  // ---- Window events
  void Form_Load();
  void Form_Activate();
  void Form_Unload();
  bool Loaded() const { return loaded_; }
  void Form_Click();
  void Form_GotFocus();
  // A press on the background: the animations beside the remote stop, and the window follows the
  // mouse until the button is released (Form_MouseUp), when they start again at the new place.
  void Form_MouseDown(int Button, int Shift);
  void Form_MouseUp(int Button, int Shift);
  void Form_KeyUp(int KeyCode, int Shift);
  void Lbl_Play_MouseUp(int Button, int Shift);
  void Timer1_Timer();

  // ---- Commands
  void Lbl_Play_Click() override;
  void Lbl_Pause_Click() override;
  bool Playing() override;
  void Adv1() override;
  void Adv5();
  void Rew1() override;
  void Rew5();
  void Lbl_Rew5_Click() override { Rew5(); }
  void Lbl_5X_Click() override { Adv5(); }
  void Lbl_025_Click() override;
  void Lbl_20_Click() override;
  void Lbl_50_Click() override;
  void Lbl_Mute_Click() override;
  void Lbl_NextMov_Click() override;
  void Lbl_PrevMov_Click() override;
  void Lbl_Mag_Click();
  void Lbl_MagMin_Click();
  void Label10_Click();  // repeat
  void Label1_Click();   // quit show
  void Label6_Click();   // hide
  void Lbl_ShowSlider_Click();
  void Aremoviesloaded();
  void RemoteZoom();
  void Lbl_AudMax_Click();
  void Lbl_AudioMin_Click();
  void Lbl_AniRC_Click() override;
  void StandOverShowWindow() override;
  int32_t RoundedShape() const { return RoundedShapeValue; }
  void RoundedShape(int32_t value);

  // ---- Controls
  QImage picBackground;
  QTimer Timer1;
  shell::Label* Lbl_Tim = nullptr;
  shell::Label* Label10 = nullptr;
  shell::Label* Lbl_Mute = nullptr;
  // Every hot spot by name.
  shell::Label* HotSpot(const std::string& name) const;
  const std::map<std::string, shell::Label*>& HotSpots() const { return hotSpots_; }

  // ---- State
  bool PictureMissing = false;
  bool FirstActivationDone = false;
  std::unique_ptr<cDIBSectionRegion> RegionShaper;
  int32_t RoundedShapeValue = 0;
  mixer::Handle MixerHandle = 0;
  int32_t MixerOpenResult = 0;
  mixer::Control VolumeControl;
  bool VolumeControlFound = false;
  int32_t VolumeMin = 0, VolumeMax = 0, CurrentVolume = 0;
  std::string AnimationMode;
  bool AnimationWasOn = false;
  bool CloudsWereVisible = false;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  // Where the shown window stands is its place, wherever it was moved from (the user may move it
  // through the window manager as well): it shows there again after it has been hidden.
  void moveEvent(QMoveEvent* e) override;
  // Every activation, also the user's click on the window, runs Form_Activate.
  bool event(QEvent* e) override;
  // The main window's shows.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void EnsureLoaded();
  void MakeControls();
  void PlaceHotSpots(bool large);
  void MixerSetup();
  void NoVolumeControl();
  remote::Situation Now() const;
  void Step(remote::Command c);
  void Rate(remote::Command c);
  void Zoom(bool up);
  void StopAnimationsBeside(bool unloadEffects);
  void PlaceWindow();
  void HandKeyboardToMainWindow();

  bool loaded_ = false;
  // The last other window of the program that had the keyboard, and whether there was one.
  QPointer<QWindow> keyboardBefore_;
  bool keyboardBeforeSeen_ = false;
  // That window was hidden since it had the keyboard, and the user has not used the main window
  // since.
  bool keyboardBeforeWent_ = false;
  // This window has the keyboard because the window that had it went.
  bool keyboardFell_ = false;
  // Sees the user's presses in the main window (see keyboardBeforeWent_).
  QObject* pressWatch_ = nullptr;
  bool mainWatched_ = false;
  double left_ = 0, top_ = 0;
  std::map<std::string, shell::Label*> hotSpots_;
  bool dragging_ = false;
  QPoint dragOffset_;
};

// The remote control window, made on first use (not loaded until shown or commanded).
FrmControl& RemoteWindow();
bool RemoteWindowMade();
void DropRemoteWindow();

namespace remote {
// The selected entry's kind, upper case ("" when none).
std::string SelectedKind();
}  // namespace remote

}  // namespace vyro
