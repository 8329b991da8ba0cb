#pragma once
#include <QObject>

namespace vyro {
class FrmFileOpen;
namespace info {

// The information, web and about windows as the main window opens them: the help command.
class InfoPart : public QObject {
 public:
  explicit InfoPart(FrmFileOpen& window);
  // Connects the part's menu entries, once the menus exist.
  void Connect();

  // Interim (interim_info.cpp): the web window replaces it.
  void mnu_VyroHlp_Click();

 private:
  FrmFileOpen& w_;
};

}  // namespace info
}  // namespace vyro
