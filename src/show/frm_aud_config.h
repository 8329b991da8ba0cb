#pragma once
#include <QDialog>

#include <string>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabBar;

namespace vyro {
namespace media {
class MediaPlayer;
}
namespace shell {
class Label;
}
namespace show {

// frm_AudConfig, "Configure Audio Animation": the collection's animation clips, one tab each, with
// the play time and speed of the clip on the selected tab, a muted preview of it, and the two
// animation options. Every edit is stored at once and marks the collection changed.
class frm_AudConfig : public QDialog {
 public:
  explicit frm_AudConfig(QWidget* parent = nullptr);
  ~frm_AudConfig() override;

  void Form_Activate();  // rebuilds from the clip list and the settings
  void Buildtabs();
  void PopulateTab(int Tabno);
  void Command1_Click();  // Add New Clip
  void Command2_Click();  // Remove Clip
  void Command4_Click();  // Done
  void Text1_LostFocus();
  void VScroll1_Change();
  void VScroll3_Change();
  void Check2_Click();
  void Check4_Click();
  // The selected tab (1-based; 0 without tabs) and selecting one (its leave and enter steps run).
  int SelectedTab() const;
  void SelectTab(int tab);

  QGroupBox *Frame3 = nullptr, *Frame5 = nullptr, *Frame1 = nullptr, *Frame4 = nullptr;
  QCheckBox *Check2 = nullptr, *Check4 = nullptr;
  QTabBar* Tb_FileTab = nullptr;
  QLineEdit* Text1 = nullptr;
  QScrollBar *VScroll1 = nullptr, *VScroll3 = nullptr;
  shell::Label *Label1 = nullptr, *Label3 = nullptr, *Label6 = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command4 = nullptr;
  media::MediaPlayer* MediaPlayer1 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void leaveTab(int tab);
  void enterTab(int tab);
  double length() const;
  int lastTab_ = 0;
  bool rebuilding_ = false;
};

// The folder of the clip added last; kept between openings of the editor.
std::string& LastClipFolder();

}  // namespace show
}  // namespace vyro
