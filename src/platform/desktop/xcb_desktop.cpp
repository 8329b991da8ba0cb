// The desktop's windows through X (xcb). The windows are the window manager's client list when a
// window manager runs, else the windows under the root (a bare X server such as Xvfb). Keys are
// synthetic events sent to the one window named, never typed through the keyboard (which would
// reach whatever window has the focus). Minimising is the manager's work: without one, a window
// stays as it is.
#include "platform/desktop/desktop.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace vyro::desktop {

namespace {

// Longest property read (in 32-bit units): titles and window lists are far smaller.
constexpr uint32_t kMaxPropertyLongs = 16384;
// How deep under the root a titled window is looked for when no window manager lists them: a
// bare server has the programs' windows right under the root; a manager without a client list
// puts them in a frame, or a frame within a frame.
constexpr int kMaxTreeDepth = 3;

template <class T>
struct Reply {
  T* p = nullptr;
  explicit Reply(T* r) : p(r) {}
  ~Reply() { std::free(p); }
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// The window right under the root that holds `w` (w itself for a program's window on a bare
// server, its frame under a window manager that puts its windows in frames); XCB_NONE when `w` is
// gone.
xcb_window_t TopLevelOf(xcb_connection_t* c, xcb_window_t w) {
  for (int guard = 0; guard < 64; ++guard) {
    Reply r(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!r) return XCB_NONE;
    if (r->parent == r->root || r->parent == XCB_NONE) return w;
    w = r->parent;
  }
  return XCB_NONE;
}

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
  Reply r(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
  return r ? r->atom : xcb_atom_t(XCB_NONE);
}


// Without an X display, or on a Qt platform that draws nowhere, no window is found.
bool xWanted() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  QString platform;
  if (qGuiApp)
    platform = QGuiApplication::platformName();
  else
    platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  return !(platform.startsWith("offscreen") || platform.startsWith("minimal"));
}

std::string latin1ToUtf8(std::string_view in) {
  std::string out;
  for (unsigned char c : in) {
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

uint32_t keysymOf(Key key) {
  switch (key) {
    case Key::Space: return 0x20;
  }
  return 0;
}

class XcbBackend : public Backend {
 public:
  ~XcbBackend() override { disconnect(); }

  bool available() override { return connection() != nullptr; }

  std::optional<std::uint32_t> serverTime() override {
    if (!connection()) return std::nullopt;
    const xcb_timestamp_t t = readServerTime();
    if (t == XCB_CURRENT_TIME) return std::nullopt;
    return t;
  }

  std::vector<WindowInfo> topLevelWindows() override {
    std::vector<WindowInfo> out;
    xcb_connection_t* c = connection();
    if (!c) return out;
    if (windowManagerRuns()) {
      auto list = windowList(root_, atoms_.clientListStacking);
      if (list.empty()) list = windowList(root_, atoms_.clientList);
      const auto titles = titlesOf(list);
      const auto pids = pidsOf(list);
      for (size_t i = 0; i < list.size(); ++i)
        if (titles[i]) out.push_back({list[i], *titles[i], pids[i]});
      return out;
    }
    // No manager: the titled windows under the root, in the root's stacking order (lowest
    // first); an untitled window is looked into, a few levels down.
    collectTitled(childrenOf(root_), 1, out);
    return out;
  }

  bool raise(WindowId window) override {
    xcb_connection_t* c = connection();
    if (!c || window == 0 || !exists(window)) return false;
    if (windowManagerRuns() && supported(atoms_.activeWindow)) {
      // The request comes from a pager-like tool (2): honoured as asked.
      return askManager(window, atoms_.activeWindow, {2, XCB_CURRENT_TIME, XCB_NONE});
    }
    const xcb_window_t top = TopLevelOf(conn_, window);
    if (top == XCB_NONE) return false;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    return check(xcb_configure_window_checked(c, top, XCB_CONFIG_WINDOW_STACK_MODE, &above));
  }

  bool minimise(WindowId window) override {
    xcb_connection_t* c = connection();
    if (!c || window == 0 || !exists(window) || !windowManagerRuns() || atoms_.changeState == XCB_NONE) return false;
    // The request of the desktop conventions: the client asks the manager to iconify its window.
    return askManager(window, atoms_.changeState, {3});  // IconicState
  }

  bool sendKey(WindowId window, Key key) override {
    xcb_connection_t* c = connection();
    if (!c || window == 0) return false;
    const xcb_keycode_t code = keycodeOf(keysymOf(key));
    if (code == 0) return false;
    // Each key goes with a time of its own, later than the key before: a press that follows a
    // release of the same key at the same time is what a held key's repeats look like, and a
    // program that reads both at once takes the second key for a repeat of the first.
    const xcb_timestamp_t time = keyTime();
    for (uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
      xcb_key_press_event_t ev;
      std::memset(&ev, 0, sizeof ev);
      ev.response_type = type;
      ev.detail = code;
      ev.time = time;
      ev.root = root_;
      ev.event = window;
      ev.child = XCB_NONE;
      ev.state = 0;
      ev.same_screen = 1;
      // No event mask: the event goes to the program that made the window, and to no other.
      if (!check(xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev))))
        return false;
    }
    return true;
  }

 private:
  struct Atoms {
    xcb_atom_t clientList = 0, clientListStacking = 0, wmName = 0, netWmName = 0, utf8String = 0,
               activeWindow = 0, supportingWmCheck = 0, supported = 0, wmPid = 0, changeState = 0;
  };

  void disconnect() {
    if (conn_) xcb_disconnect(conn_);
    conn_ = nullptr;
    root_ = XCB_NONE;
    clock_ = XCB_NONE;
  }

  // The X server's time now, read from the notice of a change to a property of a window of our
  // own (the one way a client learns it); XCB_CURRENT_TIME when no notice comes within a second.
  xcb_timestamp_t readServerTime() {
    if (clock_ == XCB_NONE) {
      clock_ = xcb_generate_id(conn_);
      const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
      if (!check(xcb_create_window_checked(conn_, 0, clock_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                                           XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask))) {
        clock_ = XCB_NONE;
        return XCB_CURRENT_TIME;
      }
    }
    // Appending nothing changes nothing but still sends the notice.
    xcb_change_property(conn_, XCB_PROP_MODE_APPEND, clock_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(conn_);
    pollfd in{xcb_get_file_descriptor(conn_), POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
        const auto* n = reinterpret_cast<xcb_property_notify_event_t*>(e);
        const bool notice = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && n->window == clock_;
        const xcb_timestamp_t t = notice ? n->time : XCB_CURRENT_TIME;
        std::free(e);
        if (notice) return t;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (xcb_connection_has_error(conn_) || left.count() <= 0) break;
      ::poll(&in, 1, int(left.count()));
    }
    return XCB_CURRENT_TIME;
  }

  // The time a key is sent with: the server's, and later than the last key's.
  xcb_timestamp_t keyTime() {
    xcb_timestamp_t t = readServerTime();
    if (t == XCB_CURRENT_TIME) return XCB_CURRENT_TIME;
    // Times wrap around after 49 days: "later" is within half the range ahead.
    if (lastKeyTime_ != XCB_CURRENT_TIME && int32_t(t - lastKeyTime_) <= 0) t = lastKeyTime_ + 1;
    return lastKeyTime_ = t;
  }

  xcb_connection_t* connection() {
    if (!xWanted()) {
      disconnect();
      return nullptr;
    }
    const std::string display = std::getenv("DISPLAY");
    if (conn_ && display == display_ && !xcb_connection_has_error(conn_)) return conn_;
    disconnect();
    int screenNumber = 0;
    conn_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(conn_)) {
      disconnect();
      return nullptr;
    }
    display_ = display;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) {
      disconnect();
      return nullptr;
    }
    root_ = it.data->root;
    internAtoms();
    return conn_;
  }

  void internAtoms() {
    const std::pair<const char*, xcb_atom_t*> names[] = {
        {"_NET_CLIENT_LIST", &atoms_.clientList},
        {"_NET_CLIENT_LIST_STACKING", &atoms_.clientListStacking},
        {"_NET_WM_NAME", &atoms_.netWmName},
        {"UTF8_STRING", &atoms_.utf8String},
        {"_NET_ACTIVE_WINDOW", &atoms_.activeWindow},
        {"_NET_SUPPORTING_WM_CHECK", &atoms_.supportingWmCheck},
        {"_NET_SUPPORTED", &atoms_.supported},
        {"_NET_WM_PID", &atoms_.wmPid},
        {"WM_CHANGE_STATE", &atoms_.changeState},
    };
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const auto& [name, atom] : names) cookies.push_back(xcb_intern_atom(conn_, 0, uint16_t(std::strlen(name)), name));
    for (size_t i = 0; i < cookies.size(); ++i) {
      Reply r(xcb_intern_atom_reply(conn_, cookies[i], nullptr));
      *names[i].second = r ? r->atom : XCB_NONE;
    }
    atoms_.wmName = XCB_ATOM_WM_NAME;
  }

  // Sends the window manager a request about `window` (a client message to the root window, as the
  // desktop conventions have it), with up to three values.
  bool askManager(WindowId window, xcb_atom_t type, std::initializer_list<uint32_t> values) {
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = type;
    int i = 0;
    for (uint32_t v : values) ev.data.data32[i++] = v;
    auto cookie = xcb_send_event_checked(connection(), 0, root_,
                                         XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                         reinterpret_cast<const char*>(&ev));
    return check(cookie);
  }

  bool check(xcb_void_cookie_t cookie) {
    xcb_generic_error_t* error = xcb_request_check(conn_, cookie);
    if (!error) return true;
    std::free(error);
    return false;
  }

  bool exists(xcb_window_t w) {
    Reply r(xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, w), nullptr));
    return bool(r);
  }

  std::vector<xcb_window_t> windowList(xcb_window_t w, xcb_atom_t property) {
    std::vector<xcb_window_t> out;
    if (property == XCB_NONE) return out;
    Reply r(xcb_get_property_reply(
        conn_, xcb_get_property(conn_, 0, w, property, XCB_ATOM_WINDOW, 0, kMaxPropertyLongs), nullptr));
    if (!r || r->format != 32 || r->type != XCB_ATOM_WINDOW) return out;
    const auto* ids = static_cast<const uint32_t*>(xcb_get_property_value(r.p));
    const int count = xcb_get_property_value_length(r.p) / 4;
    out.assign(ids, ids + count);
    return out;
  }

  // A window manager that keeps the desktop conventions runs: its check window names itself.
  bool windowManagerRuns() {
    const auto check = windowList(root_, atoms_.supportingWmCheck);
    if (check.size() != 1) return false;
    const auto self = windowList(check[0], atoms_.supportingWmCheck);
    return self.size() == 1 && self[0] == check[0];
  }

  bool supported(xcb_atom_t atom) {
    if (atom == XCB_NONE) return false;
    Reply r(xcb_get_property_reply(
        conn_, xcb_get_property(conn_, 0, root_, atoms_.supported, XCB_ATOM_ATOM, 0, kMaxPropertyLongs), nullptr));
    if (!r || r->format != 32) return false;
    const auto* atoms = static_cast<const uint32_t*>(xcb_get_property_value(r.p));
    const int count = xcb_get_property_value_length(r.p) / 4;
    for (int i = 0; i < count; ++i)
      if (atoms[i] == atom) return true;
    return false;
  }

  // The title of each window: _NET_WM_NAME (UTF-8), else WM_NAME; nullopt for a window without
  // either (or gone). All requests go out before the first answer is read.
  std::vector<std::optional<std::string>> titlesOf(const std::vector<xcb_window_t>& windows) {
    std::vector<xcb_get_property_cookie_t> net, plain;
    for (xcb_window_t w : windows) {
      net.push_back(xcb_get_property(conn_, 0, w, atoms_.netWmName, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxPropertyLongs));
      plain.push_back(xcb_get_property(conn_, 0, w, atoms_.wmName, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxPropertyLongs));
    }
    std::vector<std::optional<std::string>> out(windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
      Reply n(xcb_get_property_reply(conn_, net[i], nullptr));
      Reply p(xcb_get_property_reply(conn_, plain[i], nullptr));
      if (n && n->type != XCB_NONE && n->format == 8) {
        out[i] = bytesOf(n.p);
      } else if (p && p->type != XCB_NONE && p->format == 8) {
        // STRING is Latin-1; UTF8_STRING as it is; anything else (compound text) is taken as
        // it comes, which is right for plain ASCII titles.
        out[i] = p->type == XCB_ATOM_STRING ? latin1ToUtf8(bytesOf(p.p)) : bytesOf(p.p);
      }
    }
    return out;
  }

  // The process each window says it belongs to (_NET_WM_PID), 0 where it says none.
  std::vector<long> pidsOf(const std::vector<xcb_window_t>& windows) {
    std::vector<xcb_get_property_cookie_t> cookies;
    for (xcb_window_t w : windows)
      cookies.push_back(xcb_get_property(conn_, 0, w, atoms_.wmPid, XCB_ATOM_CARDINAL, 0, 1));
    std::vector<long> out(windows.size(), 0);
    for (size_t i = 0; i < windows.size(); ++i) {
      Reply r(xcb_get_property_reply(conn_, cookies[i], nullptr));
      if (r && r->format == 32 && r->type == XCB_ATOM_CARDINAL && xcb_get_property_value_length(r.p) >= 4)
        out[i] = long(*static_cast<const uint32_t*>(xcb_get_property_value(r.p)));
    }
    return out;
  }

  static std::string bytesOf(xcb_get_property_reply_t* r) {
    std::string s(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
    while (!s.empty() && s.back() == '\0') s.pop_back();
    return s;
  }

  std::vector<xcb_window_t> childrenOf(xcb_window_t w) {
    std::vector<xcb_window_t> out;
    Reply r(xcb_query_tree_reply(conn_, xcb_query_tree(conn_, w), nullptr));
    if (!r) return out;
    const xcb_window_t* kids = xcb_query_tree_children(r.p);
    out.assign(kids, kids + xcb_query_tree_children_length(r.p));
    return out;
  }

  void collectTitled(const std::vector<xcb_window_t>& level, int depth, std::vector<WindowInfo>& out) {
    const auto titles = titlesOf(level);
    const auto pids = pidsOf(level);
    for (size_t i = 0; i < level.size(); ++i) {
      if (titles[i])
        out.push_back({level[i], *titles[i], pids[i]});
      else if (depth < kMaxTreeDepth)
        collectTitled(childrenOf(level[i]), depth + 1, out);
    }
  }

  xcb_keycode_t keycodeOf(uint32_t keysym) {
    if (keysym == 0) return 0;
    const xcb_setup_t* setup = xcb_get_setup(conn_);
    const xcb_keycode_t first = setup->min_keycode, last = setup->max_keycode;
    Reply r(xcb_get_keyboard_mapping_reply(conn_, xcb_get_keyboard_mapping(conn_, first, uint8_t(last - first + 1)),
                                           nullptr));
    if (!r || r->keysyms_per_keycode == 0) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r.p);
    const int count = xcb_get_keyboard_mapping_keysyms_length(r.p);
    const int per = r->keysyms_per_keycode;
    // The key that gives the symbol without a modifier, else any key that gives it.
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < count; ++i)
        if (syms[i] == keysym && (pass == 1 || i % per == 0)) return xcb_keycode_t(first + i / per);
    return 0;
  }

  xcb_connection_t* conn_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  xcb_window_t clock_ = XCB_NONE;  // our own window, whose property notices tell the server's time
  xcb_timestamp_t lastKeyTime_ = XCB_CURRENT_TIME;
  std::string display_;
  Atoms atoms_;
};

}  // namespace

std::unique_ptr<Backend> MakeXcbBackend() { return std::make_unique<XcbBackend>(); }

namespace {

// This program's own connection to the X server (Qt's); nullptr without X.
xcb_connection_t* ProgramConnection() {
  if (!qGuiApp) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  return c && !xcb_connection_has_error(c) ? c : nullptr;
}

// The outer rectangle of a window on the screen, its border included; empty when it is gone.
QRect OuterRectOf(xcb_connection_t* c, xcb_window_t w, xcb_window_t root) {
  const auto geometryCookie = xcb_get_geometry(c, w);
  const auto placeCookie = xcb_translate_coordinates(c, w, root, 0, 0);
  Reply g(xcb_get_geometry_reply(c, geometryCookie, nullptr));
  Reply at(xcb_translate_coordinates_reply(c, placeCookie, nullptr));
  if (!g || !at) return {};
  const int border = g->border_width;
  return QRect(at->dst_x - border, at->dst_y - border, g->width + 2 * border, g->height + 2 * border);
}

}  // namespace

void FinishDrawing() {
  xcb_connection_t* c = ProgramConnection();
  if (!c) return;
  // The server answers a request only once it has carried out every earlier one of the connection.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void SetOwner(QWindow* window, QWindow* owner) {
  xcb_connection_t* c = ProgramConnection();
  if (!c || !window || !window->handle()) return;
  // On the program's own connection, so that the name follows the show Qt has just asked for.
  const xcb_window_t id = xcb_window_t(window->winId());
  xcb_window_t ownerId = owner && owner->handle() ? xcb_window_t(owner->winId()) : XCB_NONE;
  if (ownerId == XCB_NONE) {
    // The program's client leader (the window Qt names as the leader of all of the program's
    // windows, never on the screen), as Qt names it for its own tool windows and dialogs.
    const xcb_atom_t leaderAtom = InternAtom(c, "WM_CLIENT_LEADER");
    Reply r(leaderAtom != XCB_NONE
                ? xcb_get_property_reply(c, xcb_get_property(c, 0, id, leaderAtom, XCB_ATOM_WINDOW, 0, 1), nullptr)
                : nullptr);
    if (r && r->format == 32 && xcb_get_property_value_length(r.p) == 4)
      ownerId = *static_cast<const xcb_window_t*>(xcb_get_property_value(r.p));
  }
  if (ownerId != XCB_NONE && ownerId != id)
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
  else
    xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
  xcb_flush(c);
}

void RaiseAboveOwnWindows(QWindow* window) {
  if (!window) return;
  xcb_connection_t* c = ProgramConnection();
  if (!c || !window->handle()) {
    window->raise();
    return;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // The manager's stacking of the windows it has taken, lowest first.
  std::vector<xcb_window_t> stacking;
  {
    const xcb_atom_t list = InternAtom(c, "_NET_CLIENT_LIST_STACKING");
    Reply r(xcb_get_property_reply(c, xcb_get_property(c, 0, root, list, XCB_ATOM_WINDOW, 0, kMaxPropertyLongs),
                                   nullptr));
    if (r && r->format == 32) {
      const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(r.p));
      stacking.assign(v, v + xcb_get_property_value_length(r.p) / 4);
    }
  }
  if (stacking.empty()) {
    window->raise();
    return;
  }
  const xcb_window_t id = xcb_window_t(window->winId());
  std::vector<xcb_window_t> own;
  for (const QWindow* w : QGuiApplication::allWindows())
    if (w != window && w->isTopLevel() && w->isVisible() && w->handle()) own.push_back(xcb_window_t(w->winId()));
  xcb_window_t highest = XCB_NONE;
  for (auto it = stacking.rbegin(); it != stacking.rend() && highest == XCB_NONE; ++it) {
    if (*it == id) return;
    if (std::find(own.begin(), own.end(), *it) != own.end()) highest = *it;
  }
  if (highest == XCB_NONE) return;
  // The request of the client conventions for a place beside a window that is not the client's
  // sibling under the root (the manager's frames are): a configure request sent to the root.
  xcb_configure_request_event_t ask{};
  ask.response_type = XCB_CONFIGURE_REQUEST;
  ask.stack_mode = XCB_STACK_MODE_ABOVE;
  ask.parent = root;
  ask.window = id;
  ask.sibling = highest;
  ask.value_mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&ask));
  xcb_flush(c);
}

namespace {

// The atoms a window's property lists (its states, its kinds); empty when it has none.
std::vector<xcb_atom_t> AtomsOf(xcb_connection_t* c, xcb_window_t id, xcb_atom_t property) {
  Reply r(xcb_get_property_reply(c, xcb_get_property(c, 0, id, property, XCB_ATOM_ATOM, 0, 64), nullptr));
  if (!r || r->format != 32) return {};
  const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.p));
  return std::vector<xcb_atom_t>(v, v + xcb_get_property_value_length(r.p) / 4);
}

}  // namespace

void LeaveOutOfTaskBar(QWindow* window, bool takesKeyboard) {
  xcb_connection_t* c = ProgramConnection();
  if (!c || !window || !window->handle()) return;
  const xcb_window_t id = xcb_window_t(window->winId());
  const xcb_atom_t state = InternAtom(c, "_NET_WM_STATE"), skip = InternAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  if (state == XCB_NONE || skip == XCB_NONE) return;
  bool onScreen = false;
  {
    Reply a(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    if (!a) return;
    onScreen = a->map_state != XCB_MAP_STATE_UNMAPPED;
  }
  if (onScreen) {
    // Asked of the manager, which keeps the window's state while it has the window, where the
    // manager has not kept it out already.
    const std::vector<xcb_atom_t> now = AtomsOf(c, id, state);
    if (std::find(now.begin(), now.end(), skip) != now.end()) return;
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = id;
    ask.type = state;
    constexpr uint32_t kAdd = 1, kFromApplication = 1;
    ask.data.data32[0] = kAdd;
    ask.data.data32[1] = skip;
    ask.data.data32[3] = kFromApplication;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    return;
  }
  // Written on the window, for the manager's first look at it.
  std::vector<xcb_atom_t> states = AtomsOf(c, id, state);
  if (std::find(states.begin(), states.end(), skip) == states.end()) {
    states.push_back(skip);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.data());
  }
  // Typed a dialog first, before the kinds Qt named (which stay, for what reads them).
  const xcb_atom_t type = takesKeyboard ? InternAtom(c, "_NET_WM_WINDOW_TYPE") : XCB_NONE;
  const xcb_atom_t dialog = type != XCB_NONE ? InternAtom(c, "_NET_WM_WINDOW_TYPE_DIALOG") : XCB_NONE;
  if (dialog != XCB_NONE) {
    std::vector<xcb_atom_t> types = AtomsOf(c, id, type);
    if (types.empty() || types.front() != dialog) {
      std::erase(types, dialog);
      types.insert(types.begin(), dialog);
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, uint32_t(types.size()),
                          types.data());
    }
  }
  xcb_flush(c);
}

namespace {

// The screen's work area in the screen's own pixels: Qt scales positions about the screen's top
// left corner, which stays where it is.
QRect NativeWorkArea(const QScreen& screen, qreal ratio) {
  const QRect a = screen.availableGeometry();
  const QPoint origin = screen.geometry().topLeft();
  return QRect(origin + (a.topLeft() - origin) * ratio, a.size() * ratio);
}

// Whether an event the server sent carries news newer than a request of the program's with the
// sequence number `request`: the server stamps each event with the last request of the program it
// had carried out, in 16 bits.
bool NewerThan(uint16_t eventSequence, unsigned int request) {
  return int16_t(uint16_t(eventSequence - uint16_t(request))) >= 0;
}

// One window kept inside its work area (KeepInsideWorkArea). Looks at the window as the X server
// has it: on its first exposure after each show and on each change of its size (Qt's events),
// and, while it is being placed, on each event about it that the window manager's work brings
// (its place and size, its frame, its state), once that event is newer than the last look.
class InsideWorkArea : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit InsideWorkArea(QWindow* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~InsideWorkArea() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (!keeper_.placing() || lookQueued_ || type != "xcb_generic_event_t" || !window_->handle()) return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const xcb_window_t id = xcb_window_t(window_->winId());
    bool about = false;
    switch (e->response_type & 0x7f) {
      case XCB_CONFIGURE_NOTIFY:
        about = reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window == id;
        break;
      case XCB_MAP_NOTIFY:
        about = reinterpret_cast<const xcb_map_notify_event_t*>(e)->window == id;
        break;
      case XCB_REPARENT_NOTIFY:
        about = reinterpret_cast<const xcb_reparent_notify_event_t*>(e)->window == id;
        break;
      case XCB_PROPERTY_NOTIFY: {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        about = p->window == id && (p->atom == atoms_.frameExtents || p->atom == atoms_.wmState);
        break;
      }
      default:
        break;
    }
    if (about && NewerThan(e->sequence, lastLook_)) {
      // After Qt has taken the event in.
      lookQueued_ = true;
      QMetaObject::invokeMethod(this, [this] { look(); }, Qt::QueuedConnection);
    }
    return false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == window_) {
      if (e->type() == QEvent::Hide) {
        shown_ = false;
        keeper_.stop();
      } else if (e->type() == QEvent::Expose && !shown_ && window_->isExposed()) {
        shown_ = true;
        keeper_.restart();
        look();
      } else if (e->type() == QEvent::Resize && shown_) {
        keeper_.restart();
        look();
      }
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  struct Atoms {
    xcb_atom_t frameExtents = XCB_NONE, wmState = XCB_NONE;
  };

  void look() {
    lookQueued_ = false;
    xcb_connection_t* c = ProgramConnection();
    QScreen* screen = window_->screen();
    if (!keeper_.placing() || !c || !screen || !window_->handle()) return;
    if (atoms_.wmState == XCB_NONE) atoms_ = {InternAtom(c, "_NET_FRAME_EXTENTS"), InternAtom(c, "WM_STATE")};
    const std::optional<OnScreen> now = read(c);
    if (!now) return;
    if (const std::optional<QPoint> to = keeper_.next(*now, NativeWorkArea(*screen, window_->devicePixelRatio()))) {
      // The position only: a size asked for and not yet granted stays asked. Qt's windows ask
      // the manager to keep their own area where they say (the static gravity).
      const uint32_t values[] = {uint32_t(int32_t(to->x())), uint32_t(int32_t(to->y()))};
      xcb_configure_window(c, xcb_window_t(window_->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
      xcb_flush(c);
    }
  }

  // The window as the server has it now. The window manager works on while the program asks: the
  // server is held still meanwhile, so that the window's place, its frame and its state are read
  // as they are at one moment.
  std::optional<OnScreen> read(xcb_connection_t* c) {
    const xcb_window_t id = xcb_window_t(window_->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_grab_server(c);
    const auto extentsCookie = xcb_get_property(c, 0, id, atoms_.frameExtents, XCB_ATOM_CARDINAL, 0, 4);
    const auto stateCookie = xcb_get_property(c, 0, id, atoms_.wmState, atoms_.wmState, 0, 1);
    // Qt gives its windows no border of X's own: the outer rectangle is the window's own area.
    const QRect area = OuterRectOf(c, id, root);
    Reply extents(xcb_get_property_reply(c, extentsCookie, nullptr));
    Reply state(xcb_get_property_reply(c, stateCookie, nullptr));
    const bool announced = extents && extents->format == 32 && xcb_get_property_value_length(extents.p) == 16;
    // Without a frame announced, the frame is the window the manager has put the window in.
    const xcb_window_t top = !area.isEmpty() && !announced ? TopLevelOf(c, id) : XCB_NONE;
    const QRect outer = top != XCB_NONE && top != id ? OuterRectOf(c, top, root) : QRect();
    lastLook_ = xcb_ungrab_server(c).sequence;
    xcb_flush(c);
    if (area.isEmpty()) return std::nullopt;
    OnScreen now;
    now.area = area;
    now.managed = state && state->format == 32 && xcb_get_property_value_length(state.p) >= 4;
    if (announced) {
      // left, right, top, bottom
      const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(extents.p));
      now.frame = now.area.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
    } else {
      now.frame = outer.isEmpty() ? now.area : outer;
    }
    return now;
  }

  QWindow* window_;
  WorkAreaKeeper keeper_;
  Atoms atoms_;
  bool shown_ = false;
  bool lookQueued_ = false;
  unsigned int lastLook_ = 0;  // the sequence number of the last look's last request
};

}  // namespace

namespace {

class KeyboardArrivals : public QObject, public QAbstractNativeEventFilter {
 public:
  KeyboardArrivals(QWindow* window, std::function<void()> arrived)
      : QObject(window), window_(window), arrived_(std::move(arrived)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~KeyboardArrivals() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !window_->handle()) return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    if ((e->response_type & 0x7f) != XCB_FOCUS_IN) return false;
    const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
    if (f->event != xcb_window_t(window_->winId()) || f->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
    QMetaObject::invokeMethod(this, [this] { arrived_(); }, Qt::QueuedConnection);
    return false;
  }

 private:
  QWindow* window_;
  std::function<void()> arrived_;
};

}  // namespace

namespace {

class OffTheScreenWhileHidden : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit OffTheScreenWhileHidden(QWindow* window) : QObject(window), window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~OffTheScreenWhileHidden() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !window_->handle() || window_->isVisible()) return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    if ((e->response_type & 0x7f) != XCB_MAP_NOTIFY) return false;
    const xcb_window_t id = xcb_window_t(window_->winId());
    if (reinterpret_cast<const xcb_map_notify_event_t*>(e)->window != id) return false;
    xcb_connection_t* c = ProgramConnection();
    if (!c) return false;
    // Withdrawn as a hide withdraws it: unmapped, and the window manager told so.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_unmap_window(c, id);
    xcb_unmap_notify_event_t told{};
    told.response_type = XCB_UNMAP_NOTIFY;
    told.event = root;
    told.window = id;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&told));
    xcb_flush(c);
    return false;
  }

 private:
  QWindow* window_;
};

}  // namespace

void KeepOffTheScreenWhileHidden(QWindow* window) {
  if (window && qGuiApp) new OffTheScreenWhileHidden(window);
}

void OnKeyboardArrival(QWindow* window, std::function<void()> arrived) {
  if (window && qGuiApp) new KeyboardArrivals(window, std::move(arrived));
}

void KeepInsideWorkArea(QWindow* window) {
  if (window && qGuiApp) new InsideWorkArea(window);
}

}  // namespace vyro::desktop
