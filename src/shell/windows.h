#pragma once

// The other windows the shell shows, hides and asks about. The remote control, its animation
// window and its clouds window belong to the remote control's part of the program; until it is
// built they are stand-ins that keep only what the shell reads of them.
namespace vyro {

class SubWindow {
 public:
  virtual ~SubWindow() = default;
  virtual void Show() { visible_ = true; }
  virtual void Hide() { visible_ = false; }
  virtual bool Visible() const { return visible_; }
  virtual void SetOnTop(bool on) { onTop_ = on; }
  bool OnTop() const { return onTop_; }
  int ShowCount() const { return shows_; }

 protected:
  bool visible_ = false;
  bool onTop_ = false;
  int shows_ = 0;
};

// FrmControl: the remote control window.
class RemoteControlWindow : public SubWindow {
 public:
  void Show() override {
    ++shows_;
    visible_ = true;
  }
  double Left = 0, Top = 0, Height = 3000;
  // The animation hot spot: starts the animation that suits the current entry.
  void Lbl_AniRC_Click();
};
// Effects: the remote control's animation window.
class RemoteAnimationWindow : public SubWindow {
 public:
  void Stopit();  // stops and hides the animation unless the clouds window shows
};
// Form1: the clouds clip window.
class CloudsWindow : public SubWindow {
 public:
  void EmptyPlayer() {}
};

// frmCover: the collection show's full-screen cover, visible while a show runs.
class CoverWindow : public SubWindow {};

RemoteControlWindow& RemoteControl();
RemoteAnimationWindow& RemoteAnimation();
CloudsWindow& Clouds();
CoverWindow& frmCover();
// Puts the four back in their state at program start (tests).
void ResetSubWindows();

}  // namespace vyro
