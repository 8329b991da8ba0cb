#pragma once
#include <QObject>

#include <functional>
#include <string>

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

  // The CD identification (identify_cd.cpp).
  void mnu_CDDBIDNow_Click();
  void mnu_IDCDT_Click();
  bool locIdentifyCDAudio(const std::string& text);
  void locUpdateCDInfo();

  // The tag editor, the media finder and the MPEG joiner.
  void mnu_ID3_Click();
  void mnu_MediaFind_Click();
  void mnu_MpegJoin_Click();

  // The launchers (launchers.cpp).
  void mnu_Volume_Click();
  void StartVolumeControl(bool minimised);
  void Mnu_Exit_Click();
  void Mnu_PlayshwithMouse_Click();
  void mnu_CDTOWAV_Click();
  void mnu_AVIConvert_Click();
  void mnu_WAVEdit_Click();
  void mnu_About_Click();
  void Mnu_Properties_Click();
  void mnu_WebOptions_Click();

 private:
  // The stay-on-top bracket around a box or a modal window: off before, on after, each only
  // while "Stay On Top" is checked.
  void bracketOff();
  void bracketOn();

  FrmFileOpen& w_;
};

}  // namespace tool_windows
}  // namespace vyro
