#pragma once
#include <QDialog>

#include <string>
#include <string_view>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vyro::info {

// frmStreamInfo: the statistics and properties of the stream the preview plays. Modeless, loaded
// on first use and kept; the main window's status refresh fills its value labels (by name, through
// SetValue) and hides it when the entry is no stream.
class frmStreamInfo : public QDialog {
  Q_OBJECT
 public:
  explicit frmStreamInfo(QWidget* parent = nullptr);

  void Form_Load();
  void Form_Activate();
  void Command1_Click();  // Done: hides
  void Command2_Click();  // More / Less
  void Command3_Click();  // the preview player's options dialog

  // A value label by its name (Label13 ... Label29, Lbl_Codecs); nullptr for another name.
  QLabel* ValueLabel(std::string_view name) const;
  void SetValue(std::string_view name, const std::string& text);
  void SetProgress(double value);
  // The heights, in twips.
  static constexpr double kShort = 2955, kTall = 6595;
  double HeightTwips() const;

  QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
  QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr;
  QLabel *Label18 = nullptr, *Label19 = nullptr, *Label20 = nullptr, *Label21 = nullptr, *Label22 = nullptr,
         *Label23 = nullptr, *Label25 = nullptr, *Label27 = nullptr, *Label29 = nullptr, *Lbl_Codecs = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  // Every activation, also the user's return to the window, runs Form_Activate.
  bool event(QEvent* e) override;

 private:
  void setHeightTwips(double h);
};

// The window's one instance, made on first use; and whether it is loaded.
frmStreamInfo& StreamInfoWindow();
bool StreamInfoLoaded();
void UnloadStreamInfo();

}  // namespace vyro::info
