// The web window's stand-in: the desktop's browser on the page. Interim: the information windows
// build the web window itself.
#include "base/strings.h"
#include "info/info_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/process/process.h"
#include "show/show_state.h"
#include "shell/windows.h"

#include <filesystem>

namespace vyro {

WebWindow& frmVyroWeb() {
  static WebWindow w;
  return w;
}

bool WebAddressOpens(const std::string& address, std::string* why) {
  const std::string a = Trim(address);
  if (StartsWithNoCase(a, "http://") || StartsWithNoCase(a, "https://")) {
    if (a.find_first_of(" \t\r\n") == std::string::npos && a.size() > std::string_view("https://").size())
      return true;
    if (why) *why = "The web address \"" + a + "\" cannot be opened: it is not a whole address.";
    return false;
  }
  if (InStr(a, "://") == 0 && (EndsWithNoCase(a, ".htm") || EndsWithNoCase(a, ".html"))) {
    std::error_code ec;
    if (!a.empty() && a.front() == '/' && std::filesystem::is_regular_file(a, ec)) return true;
    if (why) *why = "The web page \"" + a + "\" cannot be opened: there is no such file.";
    return false;
  }
  if (why)
    *why = "\"" + a + "\" cannot be opened as a web page: only http and https addresses and .htm or .html "
           "files are shown.";
  return false;
}

void WebWindow::Show(bool modal) {
  loaded_ = true;
  // During a collection show the page is the browser's once handed over: the window has left the
  // screen, and the show moves on.
  const bool inShow = gViewMode == 2;
  std::string why;
  if (!WebAddressOpens(gWebURL, &why)) {
    dialogs::MsgBox(why, dialogs::Exclamation, "Vyro Web Page");
    visible_ = false;
    loaded_ = false;
    if (inShow) gShowClipDone = true;
    return;
  }
  if (!process::OpenDocument(Trim(gWebURL))) {
    dialogs::MsgBox("The web page \"" + Trim(gWebURL) + "\" could not be handed to the desktop's browser.",
                    dialogs::Exclamation, "Vyro Web Page");
    visible_ = false;
    loaded_ = false;
    if (inShow) gShowClipDone = true;
    return;
  }
  // A modal window has closed when the show returns.
  visible_ = !modal && !inShow;
  if (modal || inShow) loaded_ = false;
  if (inShow) gShowClipDone = true;
}

void ResetInfoState() {
  gWebURL.clear();
  frmVyroWeb() = WebWindow();
}

void WebWindow::Unload() {
  loaded_ = false;
  visible_ = false;
}

}  // namespace vyro
