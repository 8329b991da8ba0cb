#pragma once
#include <QWidget>

#include <functional>

#include "shell/controls.h"
#include "shell/windows.h"
#include "show/show_player_setup.h"

// frmCover: the show window. Black, frameless, over the whole screen; its player Med_Saver plays
// the show's media-player entries and the label "Audio Playback" stands in the middle while an
// audio-only entry plays. Made and loaded on first use (Cover()); its load runs the load-time
// set-up while a show runs. Keys, clicks and the end of a clip become the show's flags, which the
// show timer acts on at its next tick.
namespace vyro::show {

class frmCover : public QWidget, public CoverWindow {
 public:
  frmCover();
  ~frmCover() override;

  // Shown over the whole screen: full screen, and the screen's geometry set too (a screen without
  // a window manager does not place it); the player takes the keyboard.
  // The remote control, when it shows, stands over the window while it is on the screen.
  void Show() override;
  void Hide() override;
  bool Visible() const override;
  void ShowKey(int KeyAscii) override { Med_Saver_KeyPress(KeyAscii); }

  // The window's events.
  void Form_Load();
  void Form_Unload();
  void Form_MouseUp(int Button);
  void Form_KeyDown();  // keys and double clicks that reach the window itself
  void Lbl_AudOnly_Click();
  void Med_Saver_KeyPress(int KeyAscii);
  void Med_Saver_Click(int Button);
  void Med_Saver_EndOfStream();
  void Med_Saver_Error();

  // The player's members and the screen around it, as the show's set-up and keys use them.
  ShowPlayerMembers& Members() { return *members_; }
  ShowSurface& Surface() { return *surface_; }
  // The set-up's word on the player: centred again whenever its size changes, or left where it is.
  void KeepPlayerCentred(bool on) { keepCentred_ = on; }

  shell::Label* Lbl_AudOnly = nullptr;
  CoverFlags Flags;  // CoverPaused, CoverMuted, CoverRepeat: false after every load

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::unique_ptr<ShowPlayerMembers> members_;
  std::unique_ptr<ShowSurface> surface_;
  bool keepCentred_ = false;
};

// The window when it is loaded (null otherwise), without loading it.
frmCover* LoadedShowWindow();

// What the show's waits read and do: a clock in seconds and one pass of the event loop. Empty
// functions restore the steady clock and processEvents (tests put virtual time here).
void SetShowClock(std::function<double()> nowSeconds, std::function<void()> pump);
double ShowNowSeconds();
void ShowPumpEvents();

// The values other folders keep under the show's names (the entry handed over, the repeat, the
// RealMedia show): copied into the show state while the show acts, and afterwards each value the
// show changed is copied back while the others take what the other windows wrote meanwhile.
class SharedShowValues {
 public:
  SharedShowValues();
  ~SharedShowValues();
  SharedShowValues(const SharedShowValues&) = delete;
  SharedShowValues& operator=(const SharedShowValues&) = delete;

 private:
  int16_t curMovieIdx_;
  bool remoteRepeat_, realShowActive_;
};

}  // namespace vyro::show
