#pragma once
#include <QDialog>
#include <QIcon>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "converter/converter_settings.h"
#include "converter/encoder_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vyro::converter {

// The converter front end's one dialog: the encoder settings with their data exchange and
// validation, the enabling rules, browse, the kbit/kbyte coupling, the audio method change,
// Restore, About and Start.
class CConverterDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CConverterDlg(QWidget* parent = nullptr);
  ~CConverterDlg() override;

  // Data exchange: true reads and checks the controls into the settings (false when a value
  // failed; its message was shown and the focus put on it); false writes the settings to the
  // controls. The controls' notifications are ignored meanwhile.
  bool UpdateData(bool saveAndValidate = true);

  const ConverterSettings& settings() const { return m_settings; }

  // Event handlers, public so that tests drive them as a user would.
  void OnBrowseInput();
  void OnCropClicked();
  void OnParamFileClicked();
  void OnForceFrameRateClicked();
  void OnVideoOnlyClicked();
  void OnVideoCDClicked();
  void OnKbitChanged();
  void OnKbyteChanged();
  void OnAudioMethodChanged();
  void OnStartConversion();
  void OnRestoreDefaults();
  void OnAbout();

  // The controls by id.
  QWidget* control(int controlId) const;
  QLineEdit* edit(int controlId) const;
  QCheckBox* check(int controlId) const;
  QComboBox* combo(int controlId) const;
  QPushButton* button(int controlId) const;
  // The command line of the last start, as shown under the buttons.
  std::string shownCommandLine() const;
  // The windows of the encoder runs started, oldest first, until they are closed.
  std::vector<EncoderWindow*> encoderWindows() const;
  // After the dialog closed: the windows of encoders that ended close; the others stay until
  // their encoder ends and the user closes them. Returns once every run they stopped has ended.
  void waitForEncoderWindows();

 protected:
  // While minimised, the dialog draws the program icon centred on its erased background.
  void paintEvent(QPaintEvent* e) override;

 private:
  void buildControls();
  void applyInitialEnabling();
  void fillBitrateList(int32_t method);
  void enableControls(std::initializer_list<int> ids, bool enabled);
  void showMessage(const std::string& text, int32_t style);

  ConverterSettings m_settings;
  bool m_exchanging = false;
  int32_t m_listMethod = 1;  // the method whose rates the bitrate list holds
  std::map<int, QWidget*> m_controls;
  QLabel* m_commandLine = nullptr;
  std::vector<QPointer<EncoderWindow>> m_encoders;
};

// The About dialog.
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

// The program's icon, drawn once.
QIcon ProgramIcon();
// The program's main dialog, ready to show: icon set, centred on the screen, and the parent of
// every message box.
std::unique_ptr<CConverterDlg> MakeMainDialog();
// The program: shows the dialog modally; returns when it closes.
int RunConverter();

inline constexpr const char* kProgramTitle = "CorvidBuild";

}  // namespace vyro::converter
