#pragma once
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace vyro::shell {
class Label;
}

namespace vyro::info {

// WebOpts: how long a web-page entry stays up in a show (Vyro2.DelayTimer): until the web window
// is closed (0), or a number of seconds. Shown modally (dialogs::ShowModal); its effect is the setting.
class WebOpts : public QDialog {
  Q_OBJECT
 public:
  explicit WebOpts(QWidget* parent = nullptr);

  void Form_Load();
  void Option1_Click(int Index);
  // The key filter of the seconds box: the character code to keep, 0 when the key is refused.
  int Text1_KeyPress(int KeyAscii);
  void Text1_LostFocus();
  void VScroll1_Change();
  void Command1_Click();

  QGroupBox* Frame1 = nullptr;
  QRadioButton* Option1[2] = {nullptr, nullptr};
  QLineEdit* Text1 = nullptr;
  shell::Label* Label2 = nullptr;
  QPushButton* Command1 = nullptr;
  QScrollBar* VScroll1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FitCaptions();
};

}  // namespace vyro::info
