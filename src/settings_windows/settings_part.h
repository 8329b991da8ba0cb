#pragma once
#include <QObject>

#include <memory>

namespace vyro {
class FrmFileOpen;
namespace settings_windows {

class Custsize;

// The media settings and positioning windows as the main window opens them: the Media Settings and
// Position and Size commands.
class SettingsPart : public QObject {
 public:
  explicit SettingsPart(FrmFileOpen& window);
  ~SettingsPart() override;
  // Connects the part's menu entries, once the menus exist.
  void Connect();

  // Media Settings: stops every player, shows the media settings window for the current entry
  // modally, then puts the main window back and previews the entry with its new settings.
  void mnu_Settings_Click();
  // Position and Size Movies \ Animations: the position-and-size editor, modeless.
  void mnu_Position_Click();
  // The media settings window while the command shows it (null otherwise).
  Custsize* SettingsWindow() const { return custsize_; }

 private:
  FrmFileOpen& w_;
  Custsize* custsize_ = nullptr;
};

}  // namespace settings_windows
}  // namespace vyro
