#pragma once
#include <QObject>

namespace vyro {
class FrmFileOpen;
namespace info {

// The information, web and about windows as the main window opens them: the system report, the
// help page and the maker's two web pages, and the stream statistics window.
class InfoPart : public QObject {
 public:
  explicit InfoPart(FrmFileOpen& window);
  // Connects the part's menu entries, once the menus exist.
  void Connect();

  void mnu_SystemInformation_Click();
  void mnu_VyroHlp_Click();
  void mnu_DownNewstream_Click();
  void mnu_WebSkins_Click();
  void ShowStreamInfo();

 private:
  void ShowMakerPage(const char* page, bool hideFirst);
  FrmFileOpen& w_;
};

}  // namespace info
}  // namespace vyro
