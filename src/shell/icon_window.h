#pragma once
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QSize>
#include <QWidget>

#include <optional>
#include <string>

namespace vyro {
namespace media {
class MediaPlayer;
}

// The icon window: it stands for the main window in the task bar (caption "Vyro - " and the
// entry's name), shows the play position while the main window is hidden behind it, and doubles
// as the busy indicator with its small clock clip.
class frmIcon : public QWidget {
  Q_OBJECT
 public:
  explicit frmIcon(QWidget* parent = nullptr);
  ~frmIcon() override;

  // The busy indicator: OnOff true plays the clock ("Locating Server" as caption for a stream).
  // The clock plays only while the window shows (visible, not minimised): hidden or minimised, it
  // stands paused, and it plays on when the window shows again; a window that has not shown since
  // the clock was asked for has no clock player at all.
  void Connecting(bool OnOff, bool IsStream);
  void StartClock();
  // The clock was asked for and is still to start: it waits for its media library or for the
  // program to run its events.
  bool ClockStarting() const { return clockPending_; }
  void Timer1_Timer();
  void Form_Resize();
  void Form_Activate();
  void MediaPlayer1_Error();

  void SetCaption(const std::string& c);
  std::string Caption() const { return caption_; }
  // The window's fixed size; a window that stands minimised takes it once it stands restored.
  void SetSize(double widthTwips, double heightTwips);
  // The window state (minimised or normal), each raising the resize handler. The display takes
  // the state once the program waits for events again: a restore that a minimise follows at once
  // (the resize handler minimises the task-bar proxy again) never reaches the window manager,
  // which could otherwise leave the window standing restored.
  void Minimise();
  void Restore();
  bool Minimised() const { return minimised_; }
  // Makes the window visible, minimised: a hidden window goes onto the display minimised, the
  // window manager told so before it first shows the window.
  void ShowMinimised();
  // While held, the window is not put on the display: the start holds it while it loads the main
  // window, whose skin shows the window as a busy indicator and hides it again within one step,
  // before the display could show anything (a window manager handed a window that is taken back
  // at once may leave it standing).
  void HoldOffDisplay(bool held) { heldOffDisplay_ = held; }
  void HidePlayer();
  void setVisible(bool visible) override;

  QTimer Timer1;
  // The clock's player, made on first use (null until then).
  media::MediaPlayer* MediaPlayer1 = nullptr;
  media::MediaPlayer* Player();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // Brings the display's window state to the form's, once the program waits for events again.
  void ShowStateLater();
  // Whether the window shows on the screen: visible and not minimised, in the form and on the display.
  bool Shows() const;
  // Plays the clock while it runs and the window shows; pauses it otherwise.
  void FollowClock();
  std::string caption_;
  // A size given while the window stood minimised, for when it stands restored.
  std::optional<QSize> pendingSize_;
  bool minimised_ = false;
  bool statePending_ = false;   // the display is still to take the window state
  bool heldOffDisplay_ = false;
  bool stoppedMainTimers_ = false;  // the one-time flag of the position tick
  bool clockPrepared_ = false;      // the clock's media library has been started ahead
  bool clockPending_ = false;       // the clock is waiting to play
  bool clockOn_ = false;            // the clock runs: asked for, its plays not yet over
  bool surfaceProvided_ = false;    // the first paint's drawing surface has had its pages made
  QPointer<QWindow> keptOffScreen_;  // the window system's window kept off the screen while hidden
};

frmIcon& IconForm();
bool IconFormLoaded();
void UnloadIconForm();

namespace Module2 {
// "LARGE" when the system font is taller than 16 pixels, else "SMALL".
std::string GetFontSize();
}

}  // namespace vyro
