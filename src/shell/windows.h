#pragma once
#include <string>

// The other windows the shell shows, hides and asks about. The remote control, its animation
// window and its clouds window belong to the remote control's part of the program; until it is
// built they are stand-ins that keep only what the shell reads of them.
#include <string>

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
  // The remote's transport buttons, as far as the main window's key table uses them: interim, they
  // act on the main window's preview (remote/interim_remote.cpp).
  void Lbl_Pause_Click();
  void Lbl_Play_Click();
  void Rew1();
  void Adv1();
  void Lbl_Rew5_Click();
  void Lbl_5X_Click();
  void Lbl_20_Click();
  void Lbl_50_Click();
  void Lbl_025_Click();
  void Lbl_Mute_Click();
  void Lbl_PrevMov_Click();
  void Lbl_NextMov_Click();
  // The animation hot spot: starts the animation that suits the current entry.
  void Lbl_AniRC_Click();
};
// Effects: the remote control's animation window.
class RemoteAnimationWindow : public SubWindow {
 public:
  void Start(bool Movie);  // runs while the remote control shows (with the clouds window for Movie)
  void Stopit();  // stops and hides the animation unless the clouds window shows
};
// Form1: the clouds clip window.
class CloudsWindow : public SubWindow {
 public:
  void EmptyPlayer() {}
};

// frmCover: the show's cover window over the main window, with its player Med_Saver. Interim
// (src/playback/interim_dispatch_calls.cpp) until the show builds it: only what the preview reads.
class CoverWindow : public SubWindow {
 public:
  std::string Med_Saver_ClipSource;
};
CoverWindow& Cover();          // loads it when it is not loaded
CoverWindow* LoadedCover();    // null while it is not loaded
void UnloadCover();            // unloads it and drops its instance
// frmVyroWeb, the built-in web window (info/frm_vyro_web.h): the shell's handle on its one
// instance. It opens http, https and file addresses (and local paths); any other address gets a
// message in the window and nothing is opened.
class WebWindow {
 public:
  // Loads the window on gWebURL when it is not loaded, and shows it. Modal: returns when the
  // window has been hidden (page timer, "Next", "Quit Show") or closed (then it is unloaded).
  // Not modal: returns at once; in a show the window raises gShowClipDone when it leaves the screen.
  void Show(bool modal);
  // Closes the window (nothing when it is not loaded).
  void Unload();
  bool Loaded() const;
  bool Visible() const;
};
// True when the web window opens `address`; otherwise `why` says why not.
bool WebAddressOpens(const std::string& address, std::string* why);

RemoteControlWindow& RemoteControl();
RemoteAnimationWindow& RemoteAnimation();
CloudsWindow& Clouds();
WebWindow& frmVyroWeb();
// Puts the stand-in windows back in their state at program start (tests).
void ResetSubWindows();

}  // namespace vyro
