#pragma once
#include <QTimer>
#include <QWidget>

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
  void Connecting(bool OnOff, bool IsStream);
  void StartClock();
  void Timer1_Timer();
  void Form_Resize();
  void Form_Activate();
  void MediaPlayer1_Error();

  void SetCaption(const std::string& c);
  std::string Caption() const { return caption_; }
  void SetSize(double widthTwips, double heightTwips);
  void Minimise();
  void Restore();
  bool Minimised() const { return minimised_; }
  void HidePlayer();

  QTimer Timer1;
  // The clock's player, made on first use (null until then).
  media::MediaPlayer* MediaPlayer1 = nullptr;
  media::MediaPlayer* Player();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  std::string caption_;
  bool minimised_ = false;
  bool stoppedMainTimers_ = false;  // the one-time flag of the position tick
  bool clockPrepared_ = false;      // the clock's media library has been started ahead
  bool surfaceProvided_ = false;    // the first paint's drawing surface has had its pages made
};

frmIcon& IconForm();
bool IconFormLoaded();
void UnloadIconForm();

namespace Module2 {
// "LARGE" when the system font is taller than 16 pixels, else "SMALL".
std::string GetFontSize();
}

}  // namespace vyro
