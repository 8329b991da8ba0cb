#pragma once
#include <QDialog>
#include <QTimer>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vyro {
class FrmFileOpen;
namespace shell {
class Label;
}
namespace transport {

// The Direct Position dialog ("Direct Position"): a small modeless dialog that steps the main
// window's media player in frames while an arrow is held, and on Apply stores the position reached,
// in seconds, as the current entry's section start or end.
class FrmPosition : public QDialog {
 public:
  explicit FrmPosition(FrmFileOpen& window);
  ~FrmPosition() override;

  // Each time the dialog becomes the active window (the program also runs it when it shows it).
  void Form_Activate();
  void Timer1_Timer();
  void Img_Up_MouseDown();
  void Img_Up_MouseUp();
  void Img_Down_MouseDown();
  void Img_Down_MouseUp();
  void Cmd_Done_Click();    // "&Apply"
  void Cmd_Cancel_Click();  // "&Done": Apply, then close

  // Hides and unloads the dialog (the window deletes it later).
  void Close();
  // Set when the main window has unloaded the dialog (it is deleted once its handlers return).
  bool Unloaded = false;

  bool HoldUp = false, HoldDown = false;
  double PlayerFrames = 0, FrameRate = 0;
  QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
  std::array<QRadioButton*, 3> Opt_Whatto{}, Opt_Increment{};
  QLabel* Lbl_Pos = nullptr;
  shell::Label *Img_Up = nullptr, *Img_Down = nullptr;
  QPushButton *Cmd_Done = nullptr, *Cmd_Cancel = nullptr;
  QTimer Timer1;

 protected:
  bool event(QEvent* e) override;

 private:
  // The selected Opt_Increment (0, 1, 2).
  int Increment() const;
  void ApplyMark(bool markOut);
  void RefreshRate();

  FrmFileOpen& w_;
};

}  // namespace transport
}  // namespace vyro
