/*
 * Runs the browser window for the help page, a show's web entry, a notice or a page to add to the
 * collection. gWebURL and gWebFromNotice must be set before the window is created, because the
 * constructor reads them through Form_Load, which picks the mode and starts the page. Addresses
 * from there, from the address box and from page moves pass WebAddressAllowed, and a refusal
 * covers the page with a message. One timer follows loading in the title, another hides the window
 * after a delay. WebWindow holds the single instance, and a running show learns through
 * gShowClipDone that its entry has ended.
 */
#include "info/frm_vyro_web.h"

#include "base/folders.h"
#include "base/plain_text.h"
#include "base/strings.h"
#include "base/twips.h"
#include "editing/import_state.h"
#include "show/show_state.h"
#include "info/info_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/webview/webview.h"
#include "shell/controls.h"
#include "shell/frm_file_open.h"
#include "shell/windows.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "info/step.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include <memory>

namespace vyro {

namespace info {

namespace {

using shell::SetTwipsGeometry;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The name is appended with no separator, so the folder text has to end in one. The same path
// serves as the browser's Home and as the value Form_Load passes on to tell help from other pages.
std::string HelpPage() { return ProgramFolderText() + "Vyrohlp.htm"; }

// The window's one instance, and "Quit Show"'s way into the show.
frmVyroWeb* gInstance = nullptr;
// Holds the handler inside a function, so it exists from first use whatever the order of static
// initialisation. While it is empty, Command2_Click ends the show through the show's own flags.
std::function<void()>& QuitShow() {
  static std::function<void()> handler;
  return handler;
}

// The loaded test comes first, so MainForm() is not called without a main form. No form counts as
// no show.
bool ShowRunning() { return MainFormLoaded() && MainForm().TimePlayShow.isActive(); }

}  // namespace

frmVyroWeb* LoadedWebWindow() { return gInstance; }
void SetQuitShowHandler(std::function<void()> handler) { QuitShow() = std::move(handler); }

frmVyroWeb::frmVyroWeb(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmVyroWeb");
  setWindowTitle("Vyro Help Browser");
  // Comes before the children exist. Qt holds back a hidden window's resize event until it is
  // shown, so Form_Resize finds its controls in place.
  resize(TwipsToPixelsX(12450), TwipsToPixelsY(5130));
  QFont f("Arial");
  f.setPointSizeF(8.25);
  setFont(f);

  tbToolBar = new QToolBar(this);
  tbToolBar->setObjectName("tbToolBar");
  tbToolBar->setIconSize(QSize(24, 24));
  const std::pair<const char*, QStyle::StandardPixmap> keys[] = {
      {"Back", QStyle::SP_ArrowBack},        {"Forward", QStyle::SP_ArrowForward},
      {"Stop", QStyle::SP_BrowserStop},      {"Refresh", QStyle::SP_BrowserReload},
      {"Home", QStyle::SP_DirHomeIcon},      {"Search", QStyle::SP_FileDialogContentsView}};
  for (const auto& [key, icon] : keys) {
    QAction* a = tbToolBar->addAction(style()->standardIcon(icon), QString::fromLatin1(key));
    a->setObjectName(QString::fromLatin1(key));
    a->setToolTip(QString::fromLatin1(key));
    // Each action gets its own copy of the key, since the lambda runs long after this loop and its
    // table are gone. The text must match the names tested in tbToolBar_ButtonClick.
    const QString k = QString::fromLatin1(key);
    connect(a, &QAction::triggered, this, [this, k] { tbToolBar_ButtonClick(k); });
  }
  // The buttons are children of the toolbar but not items in its layout, so their positions are
  // fixed and must not overlap: the first starts at 4320 twips, is 1815 wide and ends at 6135,
  // short of the next one at 6240.
  auto button = [&](const char* name, const char* caption, double left) {
    auto* b = new QPushButton(QString::fromLatin1(caption), tbToolBar);
    b->setObjectName(name);
    SetTwipsGeometry(b, left, 60, 1815, 495);
    return b;
  };
  Cmd_AddURL = button("Cmd_AddURL", "Add URL to Collection", 4320);
  Cmd_ContShow = button("Cmd_ContShow", "Next", 6240);
  Command2 = button("Command2", "Quit Show", 9000);

  picAddress = new QWidget(this);
  picAddress->setObjectName("picAddress");
  picAddress->setAutoFillBackground(true);
  QPalette pal = picAddress->palette();
  pal.setColor(QPalette::Window, QColor(40, 60, 110));
  picAddress->setPalette(pal);
  lblAddress = new PlainLabel("&Address:", picAddress);
  lblAddress->setObjectName("lblAddress");
  lblAddress->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
  QFont lf("MS Sans Serif");
  lf.setPointSizeF(9.75);
  lf.setBold(true);
  lblAddress->setFont(lf);
  SetTwipsGeometry(lblAddress, 30, 90, 3075, 255);
  cboAddress = new QComboBox(picAddress);
  cboAddress->setObjectName("cboAddress");
  cboAddress->setEditable(true);
  cboAddress->setInsertPolicy(QComboBox::NoInsert);
  cboAddress->setEditText("Combo1");
  lblAddress->setBuddy(cboAddress);
  SetTwipsGeometry(cboAddress, 0, 450, 3795, 315);

  brwWebBrowser = new webview::WebBrowser(this);
  brwWebBrowser->setObjectName("brwWebBrowser");
  brwWebBrowser->HomePage = QUrl::fromLocalFile(Q(HelpPage())).toString();
  SetTwipsGeometry(brwWebBrowser, 45, 1650, 5400, 3735);
  // A child of the browser, so it can cover the page exactly and moves along with it. Form_Resize
  // has to keep its size in step.
  lblRefused = new PlainLabel(brwWebBrowser);
  lblRefused->setObjectName("lblRefused");
  lblRefused->setWordWrap(true);
  lblRefused->setAlignment(Qt::AlignCenter);
  lblRefused->setStyleSheet(QStringLiteral("QLabel { background: white; color: #800000; font-size: 14pt; }"));
  lblRefused->hide();

  timTimer.setInterval(5);
  KillTimer.setSingleShot(false);

  connect(brwWebBrowser, &webview::WebBrowser::DownloadComplete, this, [this] { brwWebBrowser_DownloadComplete(); });
  connect(brwWebBrowser, &webview::WebBrowser::NavigateComplete2, this,
          [this](const QString& u) { brwWebBrowser_NavigateComplete2(u); });
  // The connection must be direct: the handler writes its answer through the cancel pointer, which
  // the sender reads as soon as the signal returns.
  connect(brwWebBrowser, &webview::WebBrowser::BeforeNavigate2, this,
          [this](const QString& u, bool* cancel) { brwWebBrowser_BeforeNavigate2(u, cancel); }, Qt::DirectConnection);
  connect(&timTimer, &QTimer::timeout, this, [this] { timTimer_Timer(); });
  connect(&KillTimer, &QTimer::timeout, this, [this] { KillTimer_Timer(); });
  // Qt emits activated only when the user picks an item, so filling the list from code does not
  // navigate.
  connect(cboAddress, &QComboBox::activated, this, [this] { cboAddress_Click(); });
  // The keys typed into the address box reach the box itself, which hands them to its line.
  cboAddress->installEventFilter(this);
  cboAddress->lineEdit()->installEventFilter(this);
  connect(Cmd_AddURL, &QPushButton::clicked, this, [this] { Cmd_AddURL_Click(); });
  connect(Cmd_ContShow, &QPushButton::clicked, this, [this] { Cmd_ContShow_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  Form_Load();
}

// The handle is cleared only if it still points here. After Unload it is already null, or may hold
// a newer window that must stay registered.
frmVyroWeb::~frmVyroWeb() {
  timTimer.stop();
  KillTimer.stop();
  if (gInstance == this) gInstance = nullptr;
}

// Runs once, at construction. With an empty gWebURL it stops in Design mode: no page is opened and
// neither timer starts. Showing an existing instance again does not read gWebURL anew.
void frmVyroWeb::Form_Load() {
  const std::string url = gWebURL;
  if (url.empty()) {
    mode_ = WebMode::Design;
    return;
  }
  Step([&] {
    tbToolBar->update();
    Form_Resize();
    KillTimer.stop();
  });
  // Puts the box 15 twips under the label: top 90 plus height 255 plus 15 gives 360. With a height
  // of 315 it ends at 675, inside the 795 twips of the address band.
  Step([&] { shell::SetTwipsGeometry(cboAddress, 50, 90 + 255 + 15, shell::Width(cboAddress), 315); });
  // The choice is made once. WebWindow::Show later reads it through Mode() to decide whether
  // closing the window must tell the show.
  mode_ = ChooseWebMode(url, HelpPage(), gWebFromNotice, ShowRunning());
  Step([&] {
    switch (mode_) {
      case WebMode::Help:
        Cmd_AddURL->hide();
        Cmd_ContShow->hide();
        Command2->hide();
        break;
      case WebMode::Show:
        Cmd_AddURL->hide();
        Cmd_ContShow->show();
        Command2->show();
        break;
      case WebMode::Normal:
        Cmd_AddURL->show();
        Cmd_ContShow->hide();
        Command2->hide();
        break;
      default:
        break;  // the notice keeps the buttons as designed
    }
  });
  Step([&] {
    cboAddress->setEditText(Q(url));
    cboAddress->addItem(Q(url));
    cboAddress->setEditText(Q(url));
  });
  Step([&] {
    // Started before go(), because a refusal inside go() stops this timer. Started afterwards, it
    // would replace the refusal's title on its next tick.
    timTimer.start();
    go(Q(url));
  });
  Step([&] {
    int16_t delay = gSettings.DelayTimer();
    const std::optional<int> ms = PageTimerMs(delay, gWebFromNotice, ShowRunning());
    // The delay is compared after PageTimerMs has had it, so the setting is written back only when
    // that call changed the value. Without a result in ms the window stays open until something
    // else hides it.
    if (delay != gSettings.DelayTimer()) gSettings.DelayTimer(delay);
    if (ms) {
      KillTimer.setInterval(*ms);
      KillTimer.start();
    } else {
      KillTimer.stop();
    }
  });
}

// Opens an address the window accepts; any other is refused with a message in the window.
void frmVyroWeb::go(const QString& url) {
  std::string why;
  if (!WebAddressAllowed(url.toStdString(), &why)) {
    refuse(why);
    return;
  }
  lblRefused->hide();
  const QString t = url.trimmed();
  brwWebBrowser->Navigate(t.startsWith('/') ? QUrl::fromLocalFile(t).toString() : t);
}

// The message in place of the page.
void frmVyroWeb::refuse(const std::string& why) {
  timTimer.stop();
  // Remembers the page that stays underneath. If its own load ends after the refusal,
  // brwWebBrowser_NavigateComplete2 sees the same address and leaves the message up.
  refusedOn_ = brwWebBrowser->LocationURL();
  lblRefused->setText(Q(why));
  lblRefused->setGeometry(brwWebBrowser->rect());
  lblRefused->show();
  lblRefused->raise();
  setWindowTitle("Vyro Web Page");
}

// A page that moves the window to an address the address box would not open (a program's
// resource, say) stays where it is, and the window says why as for a refused address.
void frmVyroWeb::brwWebBrowser_BeforeNavigate2(const QString& url, bool* cancel) {
  std::string why;
  if (WebAddressAllowed(url.toStdString(), &why)) return;
  *cancel = true;
  refuse(why);
}

void frmVyroWeb::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Form_Activate runs at the first showing only; hiding and showing the same instance does not
  // repeat it.
  if (activated_) return;
  activated_ = true;
  Form_Activate();
}

// Stops the main form's preview and empties its source, so it does not play on behind the page. A
// notice leaves the preview alone.
void frmVyroWeb::Form_Activate() {
  if (gWebFromNotice) return;
  Step([&] {
    if (!MainFormLoaded()) return;
    media::MediaPlayer* p = MainForm().Med_Preview;
    if (p && !p->ClipSource().isEmpty()) {
      p->PausePlayback();
      p->setClipSource("");
    }
  });
}

void frmVyroWeb::Form_Resize() {
  Step([&] {
    const int w = width();
    tbToolBar->setGeometry(0, 0, w, TwipsToPixelsY(660));
    picAddress->setGeometry(0, TwipsToPixelsY(660), w, TwipsToPixelsY(795));
    const double innerW = PixelsToTwipsX(w), innerH = PixelsToTwipsY(height());
    shell::SetWidth(cboAddress, innerW - 100);
    shell::SetWidth(brwWebBrowser, innerW - 100);
    // The toolbar (660), the address band (795) and a margin of 500 twips come off the inner
    // height: 5130 leaves 3175. In a very low window the result would be negative, so it is held
    // at 0.
    shell::SetHeight(brwWebBrowser, std::max(0.0, innerH - (660 + 795) - 500));
    lblRefused->setGeometry(brwWebBrowser->rect());
  });
}

void frmVyroWeb::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Form_Resize();
}

void frmVyroWeb::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  leaveShowEntry();
}

// Handed a show's entry, the window tells the show the entry is done whenever it leaves the
// screen.
void frmVyroWeb::leaveShowEntry() {
  KillTimer.stop();
  // The flag is cleared as it is used, so one showing reports its end once, however often the
  // window is hidden afterwards. Modal showings do not raise it.
  if (HandsOverShow) {
    HandsOverShow = false;
    gShowClipDone = true;
  }
}

void frmVyroWeb::brwWebBrowser_DownloadComplete() {
  Step([&] { setWindowTitle(brwWebBrowser->LocationName()); });
}

void frmVyroWeb::brwWebBrowser_NavigateComplete2(const QString& url) {
  // Another page shows again after a refusal (Back, Home, a link); the page that was refused its
  // move (its load may end after the refusal) stays behind the message.
  if (url != refusedOn_) lblRefused->hide();
  Step([&] {
    setWindowTitle(brwWebBrowser->LocationName());
    const QString current = brwWebBrowser->LocationURL();
    const int found = cboAddress->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // While this is set, cboAddress_Click returns at once, so reordering the list cannot start
    // another navigation.
    NoNavigate = true;
    // Removing the old entry before inserting keeps addresses unique, with the latest first: with
    // A, B, C in the list, a visit to C gives C, A, B. The comparison is exact, including case.
    if (found >= 0) cboAddress->removeItem(found);
    cboAddress->insertItem(0, current);
    cboAddress->setCurrentIndex(0);
    NoNavigate = false;
  });
}

// Polls every 5 ms while the browser is busy, then stops itself and shows the page's name.
// Whatever starts a navigation has to start the timer again.
void frmVyroWeb::timTimer_Timer() {
  Step([&] {
    if (brwWebBrowser->Busy()) {
      setWindowTitle("Working...");
    } else {
      timTimer.stop();
      setWindowTitle(brwWebBrowser->LocationName());
    }
  });
}

// The timer repeats, so it is stopped here before hiding. The hide event then reports a show's
// entry as done through leaveShowEntry.
void frmVyroWeb::KillTimer_Timer() {
  KillTimer.stop();
  hide();
}

void frmVyroWeb::cboAddress_Click() {
  if (NoNavigate) return;
  Step([&] {
    go(cboAddress->currentText());
    timTimer.start();
  });
}

void frmVyroWeb::cboAddress_KeyPress(int KeyAscii) {
  if (KeyAscii != 13) return;
  Step([&] {
    go(cboAddress->currentText());
    timTimer.start();
  });
}

// Handles both Enter keys and swallows them. Passed on, the key would also reach the dialog, where
// Enter can press a default button.
bool frmVyroWeb::eventFilter(QObject* watched, QEvent* e) {
  if (cboAddress && (watched == cboAddress || watched == cboAddress->lineEdit()) && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      cboAddress_KeyPress(13);
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void frmVyroWeb::tbToolBar_ButtonClick(const QString& key) {
  Step([&] {
    timTimer.start();
    if (key == "Back") brwWebBrowser->GoBack();
    else if (key == "Forward") brwWebBrowser->GoForward();
    else if (key == "Refresh") brwWebBrowser->Refresh();
    else if (key == "Home") brwWebBrowser->GoHome();
    else if (key == "Search") brwWebBrowser->GoSearch();
    else if (key == "Stop") {
      // The timer was started above for every key; Stop has no load to follow, so it is halted and
      // the title set directly.
      timTimer.stop();
      brwWebBrowser->Stop();
      setWindowTitle(brwWebBrowser->LocationName());
    }
  });
}

void frmVyroWeb::Cmd_AddURL_Click() {
  Step([&] {
    // Raised before AddMoviesm, so it is already set while the page is being added.
    gAddingWebPage = true;
    const std::string item = AddressToAdd(cboAddress->currentText().toStdString());
    if (MainFormLoaded()) MainForm().AddMoviesm(item);
  });
}

void frmVyroWeb::Cmd_ContShow_Click() {
  // Set here directly because leaveShowEntry reports only for a window with HandsOverShow, which a
  // modal showing does not set.
  gShowClipDone = true;
  hide();
}

void frmVyroWeb::Command2_Click() {
  gShowClipDone = true;
  if (QuitShow()) {
    Step([&] { QuitShow()(); });
  } else {
    // Without a handler the show is ended by its own state: stop is requested, user input is
    // flagged and the position moves to the collection's count.
    gShowStop = true;
    gShowUserInput = true;
    gShowPos = static_cast<int16_t>(gMovies.Count());
  }
  hide();
}

std::vector<std::string> frmVyroWeb::History() const {
  std::vector<std::string> out;
  for (int i = 0; i < cboAddress->count(); ++i) out.push_back(cboAddress->itemText(i).toStdString());
  return out;
}

}  // namespace info

// ---- The shell's handle on the window (shell/windows.h) ----------------------------------------------

namespace {

// The instance the handle made; the window drops itself from the handle when the user closes it.
class ClosingWebWindow : public info::frmVyroWeb {
 public:
  using frmVyroWeb::frmVyroWeb;
  bool closedByUser = false;

 protected:
  void closeEvent(QCloseEvent* e) override {
    closedByUser = true;
    info::frmVyroWeb::closeEvent(e);
    // Closed by the user, the window is unloaded; the modal show unloads it when it returns.
    if (!isModal()) vyro::frmVyroWeb().Unload();
  }
  void reject() override {
    closedByUser = true;
    info::frmVyroWeb::reject();
  }
};

// The cast holds only because WebWindow::Show is the one place that registers an instance, and it
// creates a ClosingWebWindow. Registering a plain frmVyroWeb would break it.
ClosingWebWindow* Instance() { return static_cast<ClosingWebWindow*>(info::gInstance); }

}  // namespace

WebWindow& frmVyroWeb() {
  static WebWindow w;
  return w;
}

// Lets other code test an address by the rule that go() applies, before opening the window.
bool WebAddressOpens(const std::string& address, std::string* why) { return info::WebAddressAllowed(address, why); }

void WebWindow::Show(bool modal) {
  if (!Instance()) {
    auto* w = new ClosingWebWindow(dialogs::parentWindow());
    // Closing must not delete the window, since Show still uses the pointer after a modal run.
    // Unload decides when it goes.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    info::gInstance = w;
  }
  ClosingWebWindow* w = Instance();
  w->closedByUser = false;
  if (modal) {
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
    dialogs::ShowModal(*w);
    // The instance is compared first, because the window may have been unloaded during the modal
    // loop and w may then no longer be valid. A window hidden by its timer or by Next stays
    // loaded.
    if (Instance() == w && w->closedByUser) Unload();
    return;
  }
  // Set before showing, so that the next hide reports to the show. In the modal case the return of
  // Show itself marks the end.
  w->HandsOverShow = w->Mode() == info::WebMode::Show;
  w->setModal(false);
  w->showMaximized();
}

void WebWindow::Unload() {
  ClosingWebWindow* w = Instance();
  if (!w) return;
  // Cleared before hiding, so code that runs during the hide already finds no window loaded. The
  // hide still reaches hideEvent, and a waiting show is told.
  info::gInstance = nullptr;
  w->hide();
  w->deleteLater();
}

bool WebWindow::Loaded() const { return Instance() != nullptr; }
bool WebWindow::Visible() const { return Instance() && Instance()->isVisible(); }

void ResetInfoState() {
  if (Instance()) {
    // A test's reset: the window goes now, with no show to tell.
    Instance()->HandsOverShow = false;
    // Deleted at once instead of through deleteLater, so the reset does not depend on an event
    // loop running.
    delete Instance();
    info::gInstance = nullptr;
  }
  gWebURL.clear();
  gWebFromNotice = false;
  gInfoViewMode.clear();
  info::SetQuitShowHandler({});
}

}  // namespace vyro
