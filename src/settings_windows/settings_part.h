#pragma once
#include <QObject>

namespace vyro {
class FrmFileOpen;
namespace settings_windows {

// The media settings and positioning windows as the main window opens them: the Media Settings and
// Position and Size commands.
class SettingsPart : public QObject {
 public:
  explicit SettingsPart(FrmFileOpen& window);
  // Connects the part's menu entries, once the menus exist.
  void Connect();

  // Interim (interim_settings.cpp): the settings windows replace them.
  void mnu_Settings_Click();
  void mnu_Position_Click();

 private:
  FrmFileOpen& w_;
};

}  // namespace settings_windows
}  // namespace vyro
