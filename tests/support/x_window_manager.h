#pragma once
// Tests on a real X server (Xvfb) under a real window manager: openbox (or IceWM where a test names
// it), started by the test on its server, and what the X server shows of a window: where it
// stands, the frame the window manager draws around it, whether it is mapped, and the screen's
// pixels. A test that includes this links PkgConfig::XCB.
#include "platform/process/signal_group.h"
#include "support/wait_for.h"

#include <QGuiApplication>
#include <QPointer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <csignal>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vyro::test::x11 {

inline xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root; }

inline xcb_atom_t Atom(const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(Connection(), xcb_intern_atom(Connection(), 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return a;
}

// The 32-bit values of a property (at most `longs` of them).
inline std::vector<uint32_t> Cardinals(xcb_window_t w, const char* property, xcb_atom_t type, uint32_t longs = 16) {
  std::vector<uint32_t> out;
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      Connection(), xcb_get_property(Connection(), 0, w, Atom(property), type, 0, longs), nullptr);
  if (r && r->format == 32) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
    out.assign(v, v + xcb_get_property_value_length(r) / 4);
  }
  free(r);
  return out;
}

// The window as the X server shows it: the top-left corner of its own area on the screen and the
// frame the window manager draws around it (left, right, top, bottom).
struct OnScreen {
  QPoint inner;
  std::vector<uint32_t> frame;
  QPoint outer() const {
    return frame.size() == 4 ? inner - QPoint(int(frame[0]), int(frame[2])) : inner;
  }
  bool framed() const {
    for (uint32_t e : frame)
      if (e) return true;
    return false;
  }
};

inline OnScreen Where(const QWidget& w) {
  OnScreen s;
  xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
      Connection(), xcb_translate_coordinates(Connection(), xcb_window_t(w.winId()), Root(), 0, 0), nullptr);
  if (r) s.inner = QPoint(r->dst_x, r->dst_y);
  free(r);
  s.frame = Cardinals(xcb_window_t(w.winId()), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
  return s;
}

inline bool Mapped(const QWidget& w) {
  xcb_get_window_attributes_reply_t* r = xcb_get_window_attributes_reply(
      Connection(), xcb_get_window_attributes(Connection(), xcb_window_t(w.winId())), nullptr);
  const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
  free(r);
  return viewable;
}

// Any top-level window as the X server shows it, another program's too: its own area on the
// screen, and whether it is mapped and viewable.
inline QRect AreaOf(xcb_window_t id) {
  QRect inner;
  xcb_translate_coordinates_reply_t* t =
      xcb_translate_coordinates_reply(Connection(), xcb_translate_coordinates(Connection(), id, Root(), 0, 0), nullptr);
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), id), nullptr);
  if (t && g) inner = QRect(t->dst_x, t->dst_y, g->width, g->height);
  free(t);
  free(g);
  return inner;
}
inline bool Viewable(xcb_window_t id) {
  xcb_get_window_attributes_reply_t* r =
      xcb_get_window_attributes_reply(Connection(), xcb_get_window_attributes(Connection(), id), nullptr);
  const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
  free(r);
  return viewable;
}

// The ICCCM state the window manager gives a window (WM_STATE): 1 normal, 3 minimised (iconic),
// -1 none (the window is not managed: withdrawn, or never shown).
inline int WmState(xcb_window_t w) {
  const std::vector<uint32_t> state = Cardinals(w, "WM_STATE", Atom("WM_STATE"));
  return state.empty() ? -1 : int(state[0]);
}
inline int WmState(const QWidget& w) { return WmState(xcb_window_t(w.winId())); }

// The window the window manager has made the active one (_NET_ACTIVE_WINDOW); 0 when none.
inline xcb_window_t ActiveWindow() {
  const std::vector<uint32_t> active = Cardinals(Root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
  return active.empty() ? 0 : active[0];
}

// Whether a task bar lists the window: the window manager manages it (_NET_CLIENT_LIST) and it does
// not ask to be left out of the task bar (_NET_WM_STATE_SKIP_TASKBAR).
inline bool InTaskBar(const QWidget& w) {
  const xcb_window_t id = xcb_window_t(w.winId());
  bool listed = false;
  for (uint32_t client : Cardinals(Root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) listed = listed || client == id;
  for (uint32_t state : Cardinals(id, "_NET_WM_STATE", XCB_ATOM_ATOM))
    if (state == Atom("_NET_WM_STATE_SKIP_TASKBAR")) return false;
  return listed;
}

// Sends the window manager a request about `window` (a client message of the kind `type` to the
// root window) from a connection of its own, as another program (a task bar, a frame) sends it;
// returns once the X server has it.
inline void AskWindowManager(xcb_window_t window, const char* type, std::initializer_list<uint32_t> data) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = window;
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(type)), type), nullptr);
  e.type = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(atom);
  int i = 0;
  for (uint32_t value : data) e.data.data32[i++] = value;
  xcb_send_event(c, 0, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, reinterpret_cast<const char*>(&e));
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
}

// What a task bar sends when the user clicks a window's button there: the request to activate the
// window (_NET_ACTIVE_WINDOW, from a pager or task bar), which restores a minimised window.
inline void ActivateFromTaskBar(xcb_window_t window) {
  constexpr uint32_t kFromTaskBar = 2;
  AskWindowManager(window, "_NET_ACTIVE_WINDOW", {kFromTaskBar, XCB_CURRENT_TIME, ActiveWindow()});
}

// What a window's frame asks of the window manager when its minimise button is clicked: the ICCCM
// request to make the window iconic (WM_CHANGE_STATE).
inline void MinimiseAsTheFrameDoes(xcb_window_t window) {
  constexpr uint32_t kIconic = 3;
  AskWindowManager(window, "WM_CHANGE_STATE", {kIconic});
}

// Returns once the window manager has acted on everything this program asked of it so far: the
// program's pending events run first, then a request that the window manager answers (the frame
// it would give a new window) goes after the program's own, and its answer is waited for. False
// when no answer comes.
inline bool WaitForWindowManager() {
  QCoreApplication::processEvents();
  xcb_connection_t* c = Connection();
  const xcb_window_t probe = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, Root(), 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_client_message_event_t ask{};
  ask.response_type = XCB_CLIENT_MESSAGE;
  ask.format = 32;
  ask.window = probe;
  ask.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
  xcb_send_event(c, 0, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&ask));
  xcb_flush(c);
  const bool answered =
      waitFor([&] { return !Cardinals(probe, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).empty(); }, 30000);
  xcb_destroy_window(c, probe);
  xcb_flush(c);
  return answered;
}

// Lets every answer of the window manager come back and the program act on it, and the window
// manager act on that in turn (three rounds of WaitForWindowManager); false when it stops answering.
inline bool Settle() {
  for (int round = 0; round < 3; ++round)
    if (!WaitForWindowManager()) return false;
  return true;
}

// The actions the window manager offers on the window (_NET_WM_ALLOWED_ACTIONS), by the name
// after "_NET_WM_ACTION_": "MINIMIZE", "MAXIMIZE_HORZ", "CLOSE", ... Empty until it manages it.
inline std::vector<std::string> AllowedActions(const QWidget& w) {
  std::vector<std::string> out;
  for (uint32_t atom : Cardinals(xcb_window_t(w.winId()), "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM)) {
    xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(Connection(), xcb_get_atom_name(Connection(), atom), nullptr);
    if (r) {
      std::string name(xcb_get_atom_name_name(r), size_t(xcb_get_atom_name_name_length(r)));
      const std::string prefix = "_NET_WM_ACTION_";
      out.push_back(name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name);
    }
    free(r);
  }
  return out;
}

// What the window asks of the window manager's frame (_MOTIF_WM_HINTS): the functions and the
// decorations it wants, each with whether it was given at all.
struct FrameRequest {
  bool functionsGiven = false, decorationsGiven = false;
  uint32_t functions = 0, decorations = 0;
  static constexpr uint32_t kMinimiseFunction = 8, kMaximiseFunction = 16;
  static constexpr uint32_t kMinimiseDecoration = 32, kMaximiseDecoration = 64;
  bool offersMinimise() const {
    return (!functionsGiven || (functions & (1u | kMinimiseFunction))) &&
           (!decorationsGiven || (decorations & (1u | kMinimiseDecoration)));
  }
  bool offersMaximise() const {
    return (!functionsGiven || (functions & (1u | kMaximiseFunction))) &&
           (!decorationsGiven || (decorations & (1u | kMaximiseDecoration)));
  }
};

inline FrameRequest FrameRequestOf(const QWidget& w) {
  FrameRequest r;
  const std::vector<uint32_t> v = Cardinals(xcb_window_t(w.winId()), "_MOTIF_WM_HINTS", Atom("_MOTIF_WM_HINTS"));
  if (v.size() >= 3) {
    r.functionsGiven = v[0] & 1u;
    r.decorationsGiven = v[0] & 2u;
    r.functions = v[1];
    r.decorations = v[2];
  }
  return r;
}

// The window's size hints (WM_NORMAL_HINTS) hold a smallest and a largest size, and they agree.
inline bool FixedSizeHinted(const QWidget& w) {
  const std::vector<uint32_t> h = Cardinals(xcb_window_t(w.winId()), "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS);
  constexpr uint32_t kMinSize = 16, kMaxSize = 32;
  return h.size() >= 9 && (h[0] & kMinSize) && (h[0] & kMaxSize) && h[5] == h[7] && h[6] == h[8];
}

// A top-level window shown under the window manager: what it asked for and what the manager
// then offers on it.
struct ManagedFrame {
  FrameRequest asked;
  bool fixedSize = false;
  std::vector<std::string> allowed;
  bool allows(const std::string& action) const {
    for (const std::string& a : allowed)
      if (a == action) return true;
    return false;
  }
};

// Shows the window and reads its frame once the manager has taken it; empty (with why in
// `failure`) when the manager never takes it or the window goes away meanwhile.
inline std::optional<ManagedFrame> ShowManaged(QWidget* window, std::string& failure) {
  QPointer<QWidget> w = window;
  w->show();
  if (!waitFor([&] { return w && !AllowedActions(*w).empty(); }, 30000)) {
    failure = w ? "the window manager never took the window" : "the window went away";
    return std::nullopt;
  }
  ManagedFrame f;
  f.asked = FrameRequestOf(*w);
  f.fixedSize = FixedSizeHinted(*w);
  f.allowed = AllowedActions(*w);
  return f;
}

// Shows the window and checks that it asks the manager for a fixed frame with a minimise button
// or none, as `minimise` says, and never a maximise button, and that the manager offers neither
// resizing nor maximising. Empty when it does; otherwise what differs.
inline std::string FixedFrameProblems(QWidget* window, bool minimise) {
  std::string failure;
  const std::optional<ManagedFrame> frame = ShowManaged(window, failure);
  if (!frame) return failure;
  std::string problems;
  const FrameRequest& asked = frame->asked;
  if (!asked.functionsGiven && !asked.decorationsGiven) problems += "no frame asked for; ";
  if (asked.offersMinimise() != minimise) problems += minimise ? "no minimise button; " : "a minimise button; ";
  if (asked.offersMaximise()) problems += "a maximise button; ";
  if (!frame->fixedSize) problems += "no fixed size; ";
  for (const char* action : {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"})
    if (frame->allows(action)) problems += std::string("the manager offers ") + action + "; ";
  return problems;
}

// One window of a table of fixed frames: its name, how it is made, and whether its frame has a
// minimise button.
struct FixedFrameCase {
  const char* window;
  std::function<std::unique_ptr<QWidget>()> make;
  bool minimise = false;
};

// Makes and checks each window of `cases` in turn (FixedFrameProblems), hiding it again after.
// Empty when every one is right; otherwise each wrong window's name and what differs.
inline std::string FixedFramesProblems(const std::vector<FixedFrameCase>& cases) {
  std::string problems;
  for (const FixedFrameCase& c : cases) {
    std::unique_ptr<QWidget> window = c.make();
    const std::string found = FixedFrameProblems(window.get(), c.minimise);
    if (!found.empty()) problems += std::string(c.window) + ": " + found + "\n";
    window->hide();
  }
  return problems;
}

// The screen's pixel at a point of the window's own area.
inline QRgb PixelOf(const QWidget& w, QPoint at) {
  const QPoint p = Where(w).inner + at;
  return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixel(0, 0);
}

// The window managers a test can run: openbox, and IceWM, which draws a task bar of its own along
// the bottom of the screen and keeps the windows out of the part of the screen the task bar takes.
enum class ManagerKind { Openbox, IceWM };

inline const char* NameOf(ManagerKind kind) { return kind == ManagerKind::IceWM ? "IceWM" : "openbox"; }

// The manager a test program runs under where CTest names one for the run
// (VYRO_TEST_WINDOW_MANAGER=icewm for a test's IceWM run); openbox otherwise.
inline ManagerKind ChosenManager() {
  return qEnvironmentVariable("VYRO_TEST_WINDOW_MANAGER") == QLatin1String("icewm") ? ManagerKind::IceWM
                                                                                     : ManagerKind::Openbox;
}
// The manager's name with the Debian package that brings it, for a test's message when it is missing.
inline const char* ManagerName(ManagerKind kind) {
  return kind == ManagerKind::IceWM ? "IceWM (Debian package icewm)" : "openbox (Debian package openbox)";
}

// A window manager (openbox unless another is named) on this test's own X server, for the life of
// the test program at most: the X server can outlive the program (a display the developer runs the
// test on), and a manager left on it would go on managing the next program's windows.
class WindowManager {
 public:
  explicit WindowManager(ManagerKind kind = ManagerKind::Openbox) : kind_(kind) {}
  static bool Installed(ManagerKind kind) { return !QStandardPaths::findExecutable(Program(kind)).isEmpty(); }

  bool start() {
    const QString program = QStandardPaths::findExecutable(Program(kind_));
    if (program.isEmpty()) return false;
    // Ended with the test program also when the program is killed or crashes.
    process_.setChildProcessModifier([] {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() == 1) _exit(1);
    });
    QStringList arguments;
    if (kind_ == ManagerKind::Openbox) {
      arguments = {QStringLiteral("--sm-disable")};
    } else {
      // IceWM reads its settings from a folder of the test's own, not from the user's: its task bar
      // along the bottom, without the clock and monitors that draw on it all the time.
      if (!settings_.isValid()) return false;
      QFile preferences(settings_.filePath(QStringLiteral("preferences")));
      if (!preferences.open(QIODevice::WriteOnly)) return false;
      preferences.write("ShowTaskBar=1\nTaskBarAtTop=0\nTaskBarAutoHide=0\nTaskBarShowClock=0\n"
                        "TaskBarShowAPMStatus=0\nTaskBarShowCPUStatus=0\nTaskBarShowMEMStatus=0\n"
                        "TaskBarShowNetStatus=0\nTaskBarShowMailboxStatus=0\nTaskBarShowWorkspaces=0\n"
                        "TaskBarDoubleHeight=0\nShowWorkspaceStatus=0\n");
      preferences.close();
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("ICEWM_PRIVCFG"), settings_.path());
      process_.setProcessEnvironment(env);
    }
    process_.start(program, arguments);
    if (!process_.waitForStarted(30000)) return false;
    // A manager announces itself on the root window once it manages the screen, and frames the
    // windows shown from then on: a probe window is shown until it is framed.
    if (!waitFor([] { return !Cardinals(Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty(); }, 30000))
      return false;
    xcb_connection_t* c = Connection();
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, Root(), 0, 0, 40, 30, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // A window mapped while the manager is still starting may be passed over: it is mapped again.
    bool framed = false;
    for (int tries = 0; tries < 15 && !framed; ++tries) {
      xcb_unmap_window(c, probe);
      xcb_map_window(c, probe);
      xcb_flush(c);
      framed = waitFor([&] { return !Cardinals(probe, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).empty(); }, 2000);
    }
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    if (!framed) return false;
    // IceWM's task bar is up once the work area it leaves the windows is shorter than the screen.
    return kind_ != ManagerKind::IceWM || waitFor([] { return WorkArea().height() < ScreenHeight(); }, 30000);
  }
  ~WindowManager() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
  }

  // Stops the manager where it stands and lets it go on: meanwhile the program's requests wait for
  // it, as they wait for a manager that a loaded machine holds up.
  bool hold() { return process::SignalProcess(long(process_.processId()), SIGSTOP); }
  bool letGo() { return process::SignalProcess(long(process_.processId()), SIGCONT); }

  // The part of the screen the manager leaves the windows (_NET_WORKAREA of the first desktop);
  // empty when it names none.
  static QRect WorkArea() {
    const std::vector<uint32_t> a = Cardinals(Root(), "_NET_WORKAREA", XCB_ATOM_CARDINAL);
    return a.size() >= 4 ? QRect(int(a[0]), int(a[1]), int(a[2]), int(a[3])) : QRect();
  }

 private:
  static QString Program(ManagerKind kind) {
    return kind == ManagerKind::IceWM ? QStringLiteral("icewm") : QStringLiteral("openbox");
  }
  static int ScreenHeight() { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->height_in_pixels; }

  ManagerKind kind_;
  QTemporaryDir settings_;
  QProcess process_;
};

// The chosen window manager for the whole test program: started by the first test that asks and
// ended with the application object. False when it cannot start (and it is not tried again).
inline WindowManager* sharedWindowManager = nullptr;
inline bool SharedWindowManager() {
  static const bool started = [] {
    auto* m = new WindowManager(ChosenManager());
    if (!m->start()) {
      delete m;
      return false;
    }
    sharedWindowManager = m;
    qAddPostRoutine([] {
      delete sharedWindowManager;
      sharedWindowManager = nullptr;
    });
    return true;
  }();
  return started;
}

// The shared manager stopped for the life of this object (see WindowManager::hold).
class HeldWindowManager {
 public:
  HeldWindowManager() : held_(sharedWindowManager && sharedWindowManager->hold()) {}
  ~HeldWindowManager() {
    if (held_) sharedWindowManager->letGo();
  }
  HeldWindowManager(const HeldWindowManager&) = delete;
  HeldWindowManager& operator=(const HeldWindowManager&) = delete;
  bool held() const { return held_; }

 private:
  bool held_;
};

}  // namespace vyro::test::x11
