#pragma once
#include <string>

// The other windows the shell shows, hides and asks about. The remote control, its animation
// window and its clouds window are built by the remote control's part of the program (src/remote),
// which defines RemoteControl(), RemoteAnimation() and Clouds(): each loads its window on first use.

namespace vyro {
namespace media {
class MediaPlayer;
}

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

// FrmControl: the remote control window (src/remote). Left, Top and Height are its place and
// height in twips, read and set like fields; setting one loads the window first.
class RemoteControlWindow : public SubWindow {
 public:
  class TwipsValue {
   public:
    TwipsValue(RemoteControlWindow* w, int which) : w_(w), which_(which) {}
    operator double() const { return w_->GetTwips(which_); }
    TwipsValue& operator=(double v) {
      w_->SetTwips(which_, v);
      return *this;
    }
    TwipsValue& operator=(const TwipsValue& o) { return *this = double(o); }

   private:
    RemoteControlWindow* w_;
    int which_;
  };
  enum { kLeft, kTop, kHeight };
  RemoteControlWindow() = default;
  RemoteControlWindow(const RemoteControlWindow&) = delete;
  RemoteControlWindow& operator=(const RemoteControlWindow&) = delete;
  TwipsValue Left{this, kLeft}, Top{this, kTop}, Height{this, kHeight};
  virtual double GetTwips(int which) const = 0;
  virtual void SetTwips(int which, double v) = 0;
  // Whether what Pause and Play drive now plays, as its player says: the pause/play key decides
  // on it.
  virtual bool Playing() = 0;
  // The remote's commands that the main window's keys share.
  virtual void Lbl_Pause_Click() = 0;
  virtual void Lbl_Play_Click() = 0;
  virtual void Rew1() = 0;
  virtual void Adv1() = 0;
  virtual void Lbl_Rew5_Click() = 0;
  virtual void Lbl_5X_Click() = 0;
  virtual void Lbl_20_Click() = 0;
  virtual void Lbl_50_Click() = 0;
  virtual void Lbl_025_Click() = 0;
  virtual void Lbl_Mute_Click() = 0;
  virtual void Lbl_PrevMov_Click() = 0;
  virtual void Lbl_NextMov_Click() = 0;
  // The animation selector (also the Animate the Remote Control command's).
  virtual void Lbl_AniRC_Click() = 0;
  // While the show window is on the screen the remote, when it shows, stands over it: the window
  // manager keeps it above the show window, also while that one has the keyboard. The show window
  // calls this each time it comes onto the screen or leaves it.
  virtual void StandOverShowWindow() = 0;
};
// Effects: the remote control's animation window.
class RemoteAnimationWindow : public SubWindow {
 public:
  virtual void Start(bool Movie) = 0;  // the sprites beside a visible remote, or the clouds clip
  virtual void Stopit() = 0;  // stops and hides the sprites unless the clouds window shows
  virtual bool Running() const = 0;  // its animation timer (Timer2) is on
  virtual void Unload() = 0;  // its animation timer off, the window hidden and unloaded
};
// Form1: the clouds clip window.
class CloudsWindow : public SubWindow {
 public:
  virtual void EmptyPlayer() = 0;  // empties its player's file name
};

// frmCover: the show window, black over the whole screen, with its player Med_Saver; the show
// builds it (src/show/frm_cover.h).
class CoverWindow : public SubWindow {
 public:
  media::MediaPlayer* Med_Saver = nullptr;
  // A key for the show, by its character code, as the player's key-press event takes it.
  virtual void ShowKey(int KeyAscii) = 0;
};
CoverWindow& Cover();          // loads it when it is not loaded (its load runs the show's set-up)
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

}  // namespace vyro
