#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace vyro {
namespace media {
class MediaPlayer;
}
namespace shell {
class Label;
}
namespace info {

// frmConfig: the About box. A borderless picture that plays the intro clip "cdmovie4.m1v" from the
// program folder, then shows the version, the use count and the user's name at its top right.
// The opener makes cmdOK visible and disabled, then shows it modally (dialogs::ShowModal).
class frmConfig : public QDialog {
  Q_OBJECT
 public:
  explicit frmConfig(QWidget* parent = nullptr);
  ~frmConfig() override;

  void Form_Load();
  void Form_Activate();
  void Lbl_Cpyright_Click();
  void Label1_Click() {}
  void cmdOK_Click() {}  // Enter presses the default button, which does nothing
  void cmdOK_MouseUp();  // a release over OK closes the box

  // The waits' clock (monotonic, ms) and one pass of the event loop; tests give a virtual clock.
  std::function<int64_t()> Clock;
  std::function<void()> Pump;

  QLabel* Image1 = nullptr;
  media::MediaPlayer* Med_Water = nullptr;
  shell::Label* Lbl_Cpyright = nullptr;
  shell::Label* Label1 = nullptr;
  QPushButton* cmdOK = nullptr;
  int ClickCount() const { return clicks_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void wait(int firstPass);
  int clicks_ = 0;
  bool activated_ = false;
};

}  // namespace info
}  // namespace vyro
