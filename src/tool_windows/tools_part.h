#pragma once
#include <QObject>

namespace vyro {
class FrmFileOpen;
namespace tool_windows {

// The media tools and the Tools menu's commands as the main window runs them, with the File menu's
// commands that belong to them (Exit, Play This Collection).
class ToolsPart : public QObject {
 public:
  explicit ToolsPart(FrmFileOpen& window);
  // Connects the part's menu entries, once the menus exist.
  void Connect();

  void mnu_Volume_Click();
  void Mnu_Exit_Click();
  void Mnu_PlayshwithMouse_Click();
  // Interim (interim_tools.cpp): the ripper's start comes with the tools.
  void mnu_CDTOWAV_Click();

 private:
  FrmFileOpen& w_;
};

}  // namespace tool_windows
}  // namespace vyro
