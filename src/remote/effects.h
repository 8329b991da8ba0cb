#pragma once
#include "platform/mixer/mixer.h"
#include "remote/remote_rules.h"
#include "shell/windows.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

namespace vyro {
namespace media {
class MediaPlayer;
}

// Effects: the small window beside the remote control in which note sprites bounce, as many and
// as fast as the sound level of the output meter says. Its Start also starts the clouds clip in
// Form1 instead. Loaded on first use (the mixer opened, the meters found); Start with the remote
// hidden unloads it again.
class Effects : public QWidget, public RemoteAnimationWindow {
  Q_OBJECT
 public:
  Effects();
  ~Effects() override;

  void Show() override;
  void Hide() override;
  bool Visible() const override;
  void SetOnTop(bool on) override;

  void Form_Load();
  void Form_Unload();
  bool Loaded() const { return loaded_; }

  void fullspeed();
  void Start(bool Movie) override;
  void Stopit() override;
  bool Running() const override { return Timer2.isActive(); }
  void Unload() override { Form_Unload(); }
  void reset();
  void Timer2_Timer();

  QTimer Timer2;
  // The drawing surface (picBackground: 2010 x 1515 twips), the sprite picture in use and the
  // seven pictures (sprite on the left 27 x 27 pixels, its mask on the right).
  QImage picBackground;
  QImage picFace;
  std::array<QImage, 7> Picture;
  int facePicture = 0;  // 1..7: which picture picFace holds

  int16_t speed = 0, count = 0;
  std::array<int16_t, remote::kSpriteCount> x{}, y{}, xStep{}, yStep{};
  std::array<bool, remote::kSpriteCount> xUp{}, yUp{};
  mixer::Handle MixerHandle = 0;
  mixer::Control InputMeter, OutputMeter;
  int16_t MeterMode = 0;
  int32_t Scale = 0;
  int32_t Level = 0;
  int32_t readBuffer = 0;  // the meter's value buffer, kept from load on
  int framesDrawn = 0;

  // Random numbers in [0, 1) for the sprites' steps (tests install a fixed sequence).
  std::function<double()> Random;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void EnsureLoaded();
  void ChoosePicture(int number);
  int16_t NewStep();

  bool loaded_ = false;
};

// Form1: the clouds clip window, with its player MediaPlayer1 (larger than the window, which
// crops it).
class Form1 : public QWidget, public CloudsWindow {
  Q_OBJECT
 public:
  Form1();
  ~Form1() override;
  void Show() override;
  void Hide() override;
  bool Visible() const override;
  void EmptyPlayer() override;
  void Form_GotFocus();
  void MediaPlayer1_Click();
  // The player, made on first use (null until then).
  media::MediaPlayer* Player();
  media::MediaPlayer* MediaPlayer1 = nullptr;

 protected:
  void focusInEvent(QFocusEvent* e) override;
};

Effects& EffectsWindow();
Form1& CloudsWindowOf();
bool EffectsWindowMade();
bool CloudsWindowMade();
void DropAnimationWindows();

}  // namespace vyro
