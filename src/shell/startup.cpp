#include "shell/startup.h"

#include "base/error.h"
#include "base/file_names.h"
#include "base/folders.h"
#include "base/strings.h"
#include "info/info_state.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/mediaplayer/mpv_engine.h"
#include "platform/mediaplayer/video_view.h"
#include "platform/realplayer/realplayer.h"
#include "platform/singleinstance/singleinstance.h"
#include "shell/frm_file_open.h"
#include "shell/icon_window.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/startup_rules.h"
#include "shell/store_calls.h"
#include "shell/windows.h"
#include "show/show_state.h"
#include "store/collection.h"
#include "store/error_log.h"
#include "store/main_window.h"
#include "store/playlist.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <exception>
#include <iterator>
#include <fstream>
#include <functional>
#include <iomanip>
#include <latch>
#include <memory>

#include <time.h>

namespace vyro {
namespace {

std::vector<std::string> steps;

// Where the start is with the libraries it loads (see SubMain::LibraryThreadsMayStart).
enum class StartLoads { None, Building, Held, UnderWay };
StartLoads startLoads = StartLoads::None;

// Error 339: a component that is not correctly registered. A step that raises it runs again, a
// few times at most.
constexpr int32_t NotRegistered = 339;
constexpr int Retries339 = 3;
// The longest the start-up waits for a RealMedia start-up clip to report a length and a position.
constexpr int ClipWaitMs = 30000;

[[noreturn]] void Fatal(int32_t number, const std::string& description) {
  gLastErrorText = LoadResString(110) + std::to_string(number) + " " + description;
  dialogs::MsgBox(description + "\r\nVyro Viewer is terminating", dialogs::Critical, "Vyro Fatal error");
  SubMain::LogError(gLastErrorText, true, false);
  dialogs::EndProgram(1);
}

// Runs part of a step: error 339 runs it again, any other failure ends the program.
template <class F>
void Guarded(F&& f) {
  for (int attempt = 0;; ++attempt) {
    try {
      f();
      return;
    } catch (const dialogs::ProgramEnded&) {
      throw;
    } catch (const Error& e) {
      if (e.number() == NotRegistered && attempt < Retries339) continue;
      Fatal(e.number(), e.description());
    } catch (const std::exception& e) {
      Fatal(err::InvalidCall, e.what());
    }
  }
}

template <class F>
void Step(const char* name, F&& f) {
  steps.emplace_back(name);
  Trace(std::string("step ") + name);
  Guarded(std::forward<F>(f));
}

std::filesystem::path Marker() { return ProgramFolder() / "Bounced.txt"; }

// Waits, letting events run, until `done` holds or the time is up; true when it holds.
template <class F>
bool WaitFor(F&& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// The longest the start waits for the main window's first picture before it goes on without it
// (a window that the window manager keeps off the screen, or a display that does not answer).
constexpr int kFirstPictureWaitMs = 3000;

// The main window's first picture: painted, sent to the display, and drawn there.
class FirstPicture : public QObject {
 public:
  explicit FirstPicture(QWidget& window) : window_(&window) { window.installEventFilter(this); }

  // Waits, the window's events running and the user's input held back, until the window's first
  // paint has been sent to the display (at most `ms`), then until the display has drawn it.
  void await(int ms) {
    if (!sent_) {
      QTimer bound;
      bound.setSingleShot(true);
      connect(&bound, &QTimer::timeout, &loop_, &QEventLoop::quit);
      bound.start(ms);
      loop_.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (window_) window_->removeEventFilter(this);
    desktop::FinishDrawing();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == window_ && e->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      // The paint's picture goes to the display as the paint returns: by the next turn of the
      // event loop it has been sent.
      QMetaObject::invokeMethod(
          this,
          [this] {
            sent_ = true;
            loop_.quit();
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  QPointer<QWidget> window_;
  QEventLoop loop_;
  bool painted_ = false;
  bool sent_ = false;
};

// Qt's painter hands large copies and fills to the threads of the global thread pool, which it
// makes when it first needs them. They are all made here, before any thread begins loading a
// library: made while one loads, each would wait for it. Each holds its thread until all have one,
// so that none is taken twice; the window's thread does not wait for them.
void MakePainterHelpers() {
  QThreadPool* pool = QThreadPool::globalInstance();
  const int wanted = pool->maxThreadCount() - pool->activeThreadCount();
  if (wanted <= 0) return;
  auto all = std::make_shared<std::latch>(wanted);
  for (int made = 0; made < wanted; ++made) {
    if (!pool->tryStart([all] { all->arrive_and_wait(); })) {
      all->count_down(wanted - made);
      return;
    }
  }
}

// Until the fill loads the main window, the store's calls of it reach this stand-in: an empty
// playlist, and the first-run notice.
class StartupWindow : public MainWindow {
 public:
  void filList_AddItem(const std::string&) override {}
  int filList_ListIndex() override { return -1; }
  void lbl_Novid_SetCaption(const std::string&) override {}
  void frmreq_ShowModal() override { ShowFirstRunNotice(); }
  void frmVyroWeb_ShowModal(const std::string& url) override {
    gWebURL = url;
    frmVyroWeb().Show(true);
  }
  void Med_Preview_Pause() override {}
  void Med_Preview_SetAutoCodecDownload(bool) override {}
};

}  // namespace

// ShowFirstRunNotice shows frmreq (src/info/frm_req.cpp).

void Trace(const std::string& line) {
  static const QByteArray file = qgetenv("VYRO_TRACE_FILE");
  if (file.isEmpty()) return;
  // The time on the system's monotonic clock, in milliseconds to the microsecond, as perf and the
  // start-up benchmark's probe count it.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::ofstream out(file.toStdString(), std::ios::app);
  out << line << " " << std::fixed << std::setprecision(3) << (double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6)
      << "\n";
}

const std::vector<std::string>& StartupSteps() { return steps; }

singleinstance::Mailbox& Messenger() {
  static singleinstance::Mailbox* box = new singleinstance::Mailbox;
  return *box;
}

namespace {

// The mailbox goes with the program that holds it: its socket file goes from the runtime folder
// (the lock file beside it stays, for the next start to lock).
void CloseMessenger() { Messenger().close(); }

}  // namespace

const PendingTruth& SubMain::CheckRealPlayer() {
  // The control answers when the media library can read RealMedia. The question is put to the
  // library when the answer is first read, so the main window can come up before libmpv loads.
  // (The silent registration of the control has no counterpart here.)
  gRealPlayerAvailable.await(realplayer::RealPlayer::availableLater());
  // The version text is the main window's control's; before the window loads it is read there.
  if (MainFormLoaded()) {
    try {
      if (gRealPlayerAvailable) gRealPlayerVersion = MainForm().RealAudio1->RmVersion().toStdString();
    } catch (const std::exception&) {
      gRealPlayerAvailable = false;
    }
  }
  return gRealPlayerAvailable;
}

std::string SubMain::GetDisplayInfo(int16_t& Width, int16_t& Height, std::string& Colours) {
  try {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return "False";
    Width = int16_t(s->geometry().width());
    Height = int16_t(s->geometry().height());
    return shell::DisplayInfoText(s->depth(), 1, Width, Height, Colours);
  } catch (const std::exception&) {
    return "False";
  }
}

// The warning when RealMedia cannot be played, once per program folder: it ends the program
// unless the marker is there by then.
namespace {

void RealMediaWarning() {
  if (std::filesystem::exists(Marker()) || gRealPlayerAvailable) return;
  dialogs::MsgBox(
      "Vyro has detected that either RealPlayer V8 is not installed or that the currently installed version "
      "is out dated.\r\n\r\nSpecifically RealPlayer V8 - BUILD 6.0.9.357 (free) or higher must be used. You "
      "can check this by clicking \r\n'Help - About' while running RealPlayer itself. Please download the the "
      "upgrade from www.realplayer.example.\r\nIf you do not have or want RealMedia format support - Please "
      "contact www.vyroplex.example for\r\nthe non-RealMedia version of Vyro Viewer.\r\nThis version of Vyro "
      "Viewer may not function correctly until RealMedia V8.0 is Installed.",
      dialogs::Exclamation, "RealPlayer NOT installed or Version Requires upgrading");
  if (std::filesystem::exists(Marker())) return;
  dialogs::MsgBox("Please re-start Vyro Viewer.", dialogs::Exclamation, "Re-Start Vyro Viewer");
  // A marker that cannot be written would bring both boxes back at every start: that ends the
  // start as a fatal error instead.
  std::ofstream marker(Marker(), std::ios::app);
  marker << "\r\n";
  marker.close();
  if (!marker) throw Error(err::PermissionDenied, ErrorDescription(err::PermissionDenied));
  dialogs::EndProgram(0);
}

}  // namespace

namespace {

SubMain::BackgroundProbe backgroundProbe;

std::shared_future<bool> BackgroundProbeNow() {
  return backgroundProbe ? backgroundProbe() : realplayer::RealPlayer::availableInBackground();
}

// The rest of the start, waiting for the probe's answer.
std::function<void()> pendingRest;

// While the rest of the start waits, the user's input to the program's windows is dropped: the
// window is on show but not yet ready to act.
class InputHolder : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
        return true;
      default:
        return QObject::eventFilter(watched, e);
    }
  }
};

void HoldInput(bool on) {
  static InputHolder* holder = nullptr;
  if (on && !holder) {
    holder = new InputHolder;
    QCoreApplication::instance()->installEventFilter(holder);
  } else if (!on && holder) {
    delete holder;  // a deleted filter is removed
    holder = nullptr;
  }
}

void RunRest() {
  // The rest runs once the probe has answered and the players' libraries are up: the loads are over.
  startLoads = StartLoads::None;
  std::function<void()> rest = std::move(pendingRest);
  pendingRest = nullptr;
  HoldInput(false);
  if (rest) rest();
}

// What the rest of the start waits for beside the event loop: the probe's answer, and the start
// of the preview's media library, so that the window's thread waits for neither.
bool RestReady() {
  if (gRealPlayerAvailable.running()) return false;
  return !MainFormLoaded() || !MainForm().Med_Preview->engine()->preparing();
}

// The local clip the preview opens first when the start has no start-up clip (the entry the
// "preview" step shows, when the preview player shows it), or "": the engine opens it ahead.
std::string FirstPreviewClip() {
  if (gMovies.Count() == 0 || !Trim(gSettings.DefaultStartupVid()).empty()) return {};
  const Movie& m = gMovies.Item(gCmdLineStartFile.empty() ? 1 : gMovies.Count());
  const std::string name = m.Path() + m.MovieName();
  if (m.IsTrueRM() || m.IsHTML() || name.find("://") != std::string::npos) return {};
  return name;
}

// Looks for the answers every few milliseconds while the rest of the start waits for them, and
// runs the rest from the event loop when they have come.
QTimer& RestPoll() {
  static QTimer* poll = [] {
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t] {
      // While it waits anyway, it also waits for the display's OpenGL driver to load beside it.
      if (!RestReady() || media::openGLWarmingUp()) return;
      t->stop();
      try {
        RunRest();
      } catch (const dialogs::ProgramEnded& e) {
        // The dialogs layer ends the program itself; a layer that returned ends the event loop.
        QCoreApplication::exit(e.code());
        return;
      }
      // A slice the rest left for later runs at the next look, the window's events in between.
      if (pendingRest) t->start();
    });
    return t;
  }();
  return *poll;
}

// The first preview, or the screen without one.
void PreviewStep(FrmFileOpen& f) {
  Step("preview", [&] {
    if (gMovies.Count() > 0) {
      f.PreviewMovie(int16_t(gCmdLineStartFile.empty() ? 1 : gMovies.Count()), true);
      Trace("previewed");
      f.filList->show();
      f.Label1->show();
      // The collection's totals analyse every file again: they come in a slice of their own, so
      // that the window's events run between the preview's opening and them.
      pendingRest = [window = &f] {
        Guarded([&] { window->CollectionTotTime(); });
        Trace("totals");
        window->TaskBarEntryAfterStart();
      };
      return;
    }
    shell::SetLeft(f.Med_Preview, 20000);
    f.filList->hide();
    f.lbl_Novid->setText("Right Click to Add Media");
    f.PosNoVid();
    f.lbl_Novid->show();
    f.Lbl_Name->hide();
    f.FraDetsONOFF(0);
    f.CollDetsONOFF(0);
    f.Timer2.start();
    RemoteControl().Show();
    Trace("remote");
    f.TaskBarEntryAfterStart();
  });
}

// The rest of the first screen once the probe has answered, then the players and the preview.
void RestOfStart(FrmFileOpen& f, bool warningPending) {
  bool clipStarted = false;
  Guarded([&] {
    if (warningPending) RealMediaWarning();
    if (Trim(gSettings.DefaultStartupVid()).empty()) return;
    // The start-up clip.
    const bool minimalTicked = f.Checked(menus::mnu_AllDetOff), remoteTicked = f.Checked(menus::mnu_Easy);
    // What the add of the command line's file changes even when it refuses the file: the playlist's
    // title is hidden, and the folder the next add starts in is the file's (which marks the
    // settings changed).
    const bool titleShown = f.Label1->isVisibleTo(&f);
    const std::string loadFrom = gSettings.LoadFrom();
    const bool dirty = gSettings.IsDirty();
    f.FraDetsONOFF(0);
    f.filList->hide();
    f.SetChecked(menus::mnu_AllDetOff, true);
    f.Lbl_Name->hide();
    f.filList->hide();
    f.Lbl_StreamInfo->hide();
    if (gCmdLineStartFile.empty()) f.DisabAll(0);
    SubMain::CheckRealPlayer();
    if (gRealPlayerAvailable) f.RealAudio1->RmProbe(false);
    f.ShowStartupVid(gCmdLineStartFile.empty() ? 0 : -1);
    if (!gCmdLineStartFile.empty() && !f.StartupClipAdded) {
      // The command line's file was refused (missing, or not media): it changes nothing. The
      // settings' own clip is back, so no save names the refused file, and the start goes on as
      // one without a file, the menu's ticks, the playlist's title and the settings as they were,
      // so that a close has nothing to ask.
      gSettings.DefaultStartupVid(gSavedStartupVid);
      gCmdLineStartFile.clear();
      f.SetChecked(menus::mnu_AllDetOff, minimalTicked);
      f.SetChecked(menus::mnu_Easy, remoteTicked);
      f.Label1->setVisible(titleShown);
      gSettings.LoadFrom(loadFrom);
      gSettings.IsDirty(dirty);
      return;
    }
    if (gMovies.Count() == 0) return;
    bool running = true;
    if (gMovies.Item(gMovies.Count()).IsTrueRM()) {
      f.Lbl_Name->hide();
      f.Lbl_StreamInfo->hide();
      f.RealAudio1->RmStop();
      f.RealAudio1->RmPlay();
      running = WaitFor([&] { return f.RealAudio1->RmLength() >= 1; }, ClipWaitMs) &&
                WaitFor([&] { return f.RealAudio1->RmPosition() >= 1; }, ClipWaitMs);
    } else {
      gStartupClipPlaying = true;
      f.Med_Preview->setOption(1069, true);
      f.Lbl_Name->hide();
      f.Lbl_StreamInfo->hide();
      f.SetChecked(menus::mnu_ShowSlider, false);
      f.ShowSliderStuff(false);
      f.Med_Preview->StartPlayback();
    }
    gStartupClipPlaying = true;
    f.IntroEnder.start();
    clipStarted = true;
    // A clip that never got going is over: the next tick of the ender finishes the start.
    if (!running) f.StartupClipEndStep();
  });
  if (clipStarted) return;
  Step("players", [&] {
    // The version the window's load left to be read.
    if (gRealPlayerAvailable && gRealPlayerVersion.empty())
      gRealPlayerVersion = f.RealAudio1->RmVersion().toStdString();
    if (gRealPlayerAvailable) {
      f.RealAudio1->setRmSource("");
      shell::SetLeft(f.RealAudio1, 20000);
    }
    f.SetChecked(menus::mnu_Showfillist, true);
    if (gRealPlayerAvailable) {
      f.SetChecked(menus::mnu_AllDetOff, false);
      f.RealAudio1->RmProbe(true);
    }
    gStartupPending = false;
  });
  // How the preview draws is found out in a slice of its own (under X with a hardware renderer it
  // makes a context), so that the window's events run between it and the preview's opening.
  media::drawsThroughOpenGL();
  pendingRest = [window = &f] { PreviewStep(*window); };
}

}  // namespace

void SubMain::Main(const std::vector<std::string>& args, const std::string& workingFolder) {
  steps.clear();
  startLoads = StartLoads::Building;
  // A start that ends here (a hand-over, a fatal error) leaves nothing to wait for.
  struct Ended {
    ~Ended() {
      if (std::uncaught_exceptions() > 0) startLoads = StartLoads::None;
    }
  } ended;
  shell::CommandLine cl;
  Step("early", [] { gEarlyStartup = true; });
  Step("probe", [] { CheckRealPlayer(); });
  // While the probe has not answered, the warning waits until the main window is up: the answer
  // takes libmpv a good part of a second to give.
  bool warningPending = false;
  Step("marker", [&] {
    if (std::filesystem::exists(Marker()) || gRealPlayerAvailable.settled()) RealMediaWarning();
    else warningPending = true;
  });
  Step("handover", [&] {
    // Taking the mailbox is the test for a running program, in one step: of two starts at the same
    // moment only one takes it. Without a safe place for a mailbox every start runs.
    if (Messenger().claim(singleinstance::MessengerCaption) != singleinstance::Claim::Taken) return;
    // Each file goes over as a hand-over of its own, in the order named, just as a start with that
    // file alone hands it: the running program takes them in the order they arrive and adds each
    // on a tick of its own, with its own checks and its own box when it is refused. A text that
    // does not get through ends the hand-over: the program that would take the rest is gone or
    // does not answer, and each further text would only wait as long again.
    // The files of that text and of every text after it were not handed over: the start says so,
    // on its error stream and in a box, and ends with a status that is not 0.
    const std::vector<std::string> texts = shell::HandOverTexts(args, workingFolder);
    for (auto text = texts.begin(); text != texts.end(); ++text) {
      if (singleinstance::SendText(singleinstance::MessengerCaption, *text) == singleinstance::SendResult::Delivered)
        continue;
      std::vector<std::string> files;
      std::copy_if(text, texts.end(), std::back_inserter(files), [](const std::string& f) { return !f.empty(); });
      if (files.empty()) break;
      const shell::NotHandedOver box = shell::NotHandedOverBox(files);
      std::string line = box.text;
      for (size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at)) line.erase(at, 1);
      std::fprintf(stderr, "VyroView: %s", line.c_str());
      std::fflush(stderr);
      dialogs::MsgBox(box.text, dialogs::Exclamation, box.title);
      dialogs::EndProgram(1);
    }
    dialogs::EndProgram(0);
  });
  Step("icon", [] {
    // The icon window loads (its load probes the font size). Shown now, it would hide itself the
    // moment it is activated, while the start-up is early: it is not put on the display at all,
    // which spares the start the display's round trips for a window nobody would see.
    IconForm().Form_Activate();
    gEarlyStartup = false;
  });
  Step("messenger", [] {
    if (Messenger().open(singleinstance::MessengerCaption)) dialogs::AtApplicationEnd(&CloseMessenger);
  });
  Step("collfile", [] {
    gCollFile = kSettingsFileName;
    shell::ResetCollectionFolder();
  });
  static StartupWindow stand;
  if (!MainFormLoaded()) SetMainWindow(&stand);
  Step("cmdline", [&] {
    cl = shell::ParseCommandLine(args, workingFolder,
                                 [](const std::string& f) { return std::filesystem::exists(f); });
    gCmdLineStartFile = cl.startFile;
    if (cl.setsCollFile) gCollFile = cl.collectionFile;
  });
  Step("viewmode", [] { gViewMode = 1; });
  Step("load", [&] {
    // The load's write-backs (the use count among them) are in the file when it returns.
    shell::LoadCollection(cl.collectionFile);
    if (!cl.collectionFile.empty()) gCollFile = cl.collectionFile;
  });
  Step("display", [] {
    int16_t w = 0, h = 0;
    std::string colours;
    GetDisplayInfo(w, h, colours);
    for (const shell::Warning& warning : shell::DisplayWarnings(colours, w, h))
      dialogs::MsgBox(warning.text, dialogs::Information, warning.title);
  });
  Step("cleardirty", [] { shell::ClearDirtyFlags(); });
  Step("uses", [] {
    if (gSettings.NoofUses() > 2) gSettings.DefaultStartupVid("");
    gStartupPending = true;
  });
  Step("fill", [] {
    // The icon window stays off the display while the main window loads (see HoldOffDisplay).
    struct OffDisplay {
      OffDisplay() { IconForm().HoldOffDisplay(true); }
      ~OffDisplay() {
        if (IconFormLoaded()) IconForm().HoldOffDisplay(false);
      }
    } offDisplay;
    FrmFileOpen& f = MainForm();  // the fill's first use of the window loads it
    f.SetMailbox([] { return Messenger().empty(); }, [] {
      std::string text = Messenger().take();
      Trace("handover " + text);
      return text;
    });
    f.filList->clear();
    SubMain::FillPlayList(SubMain::FilesFound::ByTheLoad);
    // The playlist is titled with the collection it shows, as every load of a collection titles
    // it: the window's activation may have come while the start was pending, and none may follow.
    f.PlaylistTitle();
    if (!gCmdLineStartFile.empty()) {
      gSavedStartupVid = gSettings.DefaultStartupVid();
      gSettings.DefaultStartupVid(gCmdLineStartFile);
    }
  });
  FrmFileOpen& f = MainForm();
  Step("first-screen", [&] {
    if (Trim(gSettings.DefaultStartupVid()).empty()) {
      gStartupClipPlaying = false;
    } else {
      // The start-up clip's screen.
      f.FraDetsONOFF(0);
      f.CollDetsONOFF(0);
      shell::SetLeft(f.Med_Preview, 20000);
      f.Lbl_Name->hide();
    }
    FirstPicture picture(f);
    f.show();
    {
      // libmpv takes a good part of a second to load: the probe goes on beside the event loop, and
      // so does the start of the player that shows the first clip, and the loading of the
      // display's OpenGL driver, which tells how the preview draws.
      // The window's first picture is on the screen before any of them begins: while a thread
      // loads libraries, the window's own thread waits for the dynamic loader's lock whenever it
      // makes a thread or opens a library (a paint after the loads had begun reached the screen
      // only once libmpv had loaded). A thread made while another loads waits for it as well, so
      // all the threads that load are made first, held back, while the window manager puts the
      // window on the screen; so are the painter's helpers, which the window's later paints use.
      media::LibraryLoadsHeld held;
      startLoads = StartLoads::Held;
      MakePainterHelpers();
      StartRealPlayerProbe();
      if (gMovies.Count() > 0 || !Trim(gSettings.DefaultStartupVid()).empty())
        f.Med_Preview->engine()->prepare(NameToQString(FirstPreviewClip()));
      media::prepareOpenGL();
      picture.await(kFirstPictureWaitMs);
      Trace("first picture");
      startLoads = StartLoads::UnderWay;
    }
  });
  // Answers at hand (the probe read already, or one that runs where it is read) are taken now.
  pendingRest = [window = &f, warningPending] { RestOfStart(*window, warningPending); };
  if (RestReady()) {
    while (pendingRest) RunRest();
    return;
  }
  HoldInput(true);
  RestPoll().start();
}

void SubMain::StartRealPlayerProbe() {
  if (gRealPlayerAvailable.settled() || gRealPlayerAvailable.running()) return;
  gRealPlayerAvailable.await(BackgroundProbeNow());
}

bool SubMain::StartPending() { return bool(pendingRest); }

bool SubMain::LibraryThreadsMayStart() {
  return startLoads == StartLoads::None || startLoads == StartLoads::Held;
}

void SubMain::ForgetStart() {
  startLoads = StartLoads::None;
  // Its rest, which holds the window it was started for, goes with it, and input is taken again.
  pendingRest = nullptr;
  RestPoll().stop();
  HoldInput(false);
}

bool SubMain::FinishStart(int timeoutMs) {
  if (!pendingRest) return true;
  RestPoll().stop();
  if (!WaitFor(RestReady, timeoutMs)) {
    RestPoll().start();
    return false;
  }
  while (pendingRest) RunRest();
  return true;
}

SubMain::BackgroundProbe SubMain::SetBackgroundProbe(BackgroundProbe probe) {
  std::swap(backgroundProbe, probe);
  return probe;
}

}  // namespace vyro
