#pragma once
#include <QDialog>
#include <QTimer>

#include <functional>
#include <string>

#include "info/view_rules.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolBar;

namespace vyro {
namespace webview {
class WebBrowser;
}
namespace info {

// frmVyroWeb: the built-in web browser. It opens gWebURL when it loads and chooses its buttons by
// who opened it: none for the help page, "Add URL to Collection" outside a show, "Next" and
// "Quit Show" in a show (with the page timer), all three from the first-run notice. Only http,
// https and file addresses are opened; any other gets a message in the window.
class frmVyroWeb : public QDialog {
  Q_OBJECT
 public:
  explicit frmVyroWeb(QWidget* parent = nullptr);
  ~frmVyroWeb() override;

  void Form_Load();
  void Form_Activate();
  void Form_Resize();
  void brwWebBrowser_DownloadComplete();
  void brwWebBrowser_NavigateComplete2(const QString& url);
  void brwWebBrowser_BeforeNavigate2(const QString& url, bool* cancel);
  void timTimer_Timer();
  void KillTimer_Timer();
  void cboAddress_Click();
  void cboAddress_KeyPress(int KeyAscii);
  void tbToolBar_ButtonClick(const QString& key);
  void Cmd_AddURL_Click();
  void Cmd_ContShow_Click();
  void Command2_Click();

  WebMode Mode() const { return mode_; }
  // The addresses of the history list, top first.
  std::vector<std::string> History() const;
  // Shown as a show's entry without a modal loop: the window raises gShowClipDone itself when it
  // leaves the screen (page timer, "Next", "Quit Show", close box).
  bool HandsOverShow = false;

  QToolBar* tbToolBar = nullptr;
  QPushButton *Cmd_AddURL = nullptr, *Cmd_ContShow = nullptr, *Command2 = nullptr;
  QWidget* picAddress = nullptr;
  QLabel* lblAddress = nullptr;
  QComboBox* cboAddress = nullptr;
  webview::WebBrowser* brwWebBrowser = nullptr;
  QLabel* lblRefused = nullptr;  // says why an address is not opened
  QTimer timTimer, KillTimer;
  bool NoNavigate = false;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void go(const QString& url);
  void refuse(const std::string& why);
  void leaveShowEntry();
  WebMode mode_ = WebMode::Design;
  bool activated_ = false;
  QString refusedOn_;  // the page the window was on when it refused an address
};

// The one instance of the web window (nullptr while it is not loaded), made and dropped by the
// shell's handle (WebWindow in shell/windows.h).
frmVyroWeb* LoadedWebWindow();
// How the show's "Quit Show" reaches the show: stop, user input and the last position. The show
// installs it; until then the window raises only gShowClipDone.
void SetQuitShowHandler(std::function<void()> handler);

}  // namespace info
}  // namespace vyro
