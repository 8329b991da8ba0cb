// The real VyroView on a real X server (run under Xvfb, no window manager), closed as the window
// manager's close button closes it, with the remote control on the screen: the program ends with
// status 0, its windows gone with the application object before the process ends. In the sanitizer
// tree the program's own leak check fails the status of the start without OpenGL.
#include "store/collection.h"
#include "store/collection_file.h"
#include "support/child_program.h"
#include "support/program_folders.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QGuiApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vyro {
namespace {

namespace fs = std::filesystem;

// The bound on each wait for the program to get somewhere: its start takes a few seconds, many
// times that on a loaded machine or in the sanitizer tree.
constexpr int ProgramWaitMs = 180000;

// The top-level windows of one process on the X server, and the window manager's close request
// sent to one of them.
class XClient {
 public:
  struct Window {
    xcb_window_t id = 0;
    std::string title;
    bool mapped = false;
    bool modal = false;    // a box or dialog that holds the program until answered (_NET_WM_STATE_MODAL)
    bool utility = false;  // a tool window (_NET_WM_WINDOW_TYPE_UTILITY): the main window
  };

  XClient() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    for (const char* name : {"_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_WINDOW_TYPE",
                             "_NET_WM_WINDOW_TYPE_UTILITY", "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_STATE",
                             "_NET_WM_STATE_MODAL"})
      atoms_.push_back(Atom(name));
  }
  ~XClient() { xcb_disconnect(c_); }
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool ok() const { return !xcb_connection_has_error(c_) && root_ != 0; }

  std::vector<Window> WindowsOf(qint64 pid) {
    std::vector<Window> out;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr), &std::free);
    if (!tree) return out;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      const xcb_window_t w = children[i];
      const std::vector<uint32_t> owner = Cardinals(w, atoms_[0], XCB_ATOM_CARDINAL);
      if (owner.empty() || owner[0] != uint32_t(pid)) continue;
      Window info;
      info.id = w;
      info.title = Text(w, atoms_[1], atoms_[2]);
      std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr), &std::free);
      info.mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
      for (uint32_t type : Cardinals(w, atoms_[3], XCB_ATOM_ATOM)) info.utility = info.utility || type == atoms_[4];
      for (uint32_t state : Cardinals(w, atoms_[7], XCB_ATOM_ATOM)) info.modal = info.modal || state == atoms_[8];
      out.push_back(info);
    }
    return out;
  }

  // What the window manager sends when its close button is pressed.
  void Close(xcb_window_t w) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = atoms_[5];
    e.data.data32[0] = atoms_[6];
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c_, false, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_flush(c_);
  }

 private:
  xcb_atom_t Atom(const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  }
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> Property(xcb_window_t w, xcb_atom_t property,
                                                                           xcb_atom_t type) {
    return {xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, property, type, 0, 1024), nullptr), &std::free};
  }
  std::vector<uint32_t> Cardinals(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    auto r = Property(w, property, type);
    if (!r || r->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(r.get()) / 4);
  }
  std::string Text(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    auto r = Property(w, property, type);
    if (!r || r->format != 8) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       size_t(xcb_get_property_value_length(r.get())));
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
  std::vector<xcb_atom_t> atoms_;
};

// One start of the program on an empty collection that has run before (the start shows the remote
// control beside the main window, and no first-run notice), closed once the remote is shown.
// `openGL`: with the display's OpenGL driver, as on a desktop; without it, the program's own leak
// check runs in the sanitizer tree (the driver's own leaks are not the program's).
void StartShowTheRemoteAndClose(XClient& x, bool openGL) {
  test::TempDir dir;
  const test::ProgramFolders folders(dir.path());
  gSettings = Vyro2();
  gSettings.NoofUses(40);
  ASSERT_TRUE(SubMain::WriteINI(folders.prog.string() + "/", "VyroView.INI"));

  const fs::path trace = dir.path() / "trace.txt";
  QProcessEnvironment env = folders.Environment(trace, "xcb");
  if (openGL) {
    // The sanitizer tree's leak check would report the driver's: it is off for this start.
    if (env.contains("ASAN_OPTIONS")) env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
  } else {
    env.insert("QT_XCB_GL_INTEGRATION", "none");
  }
  QProcess program;
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(qEnvironmentVariable("VYRO_BIN_DIR") + "/VyroView", {});
  ASSERT_TRUE(program.waitForStarted(30000));
  // A line of the trace that begins with `what`.
  auto traced = [&](const std::string& what) {
    return fs::exists(trace) && ("\n" + test::readFile(trace)).find("\n" + what + " ") != std::string::npos;
  };

  // Up to the remote control on the screen. A box on the way (a machine without a sound card has
  // no mixer for the remote) is answered as its close button answers it.
  ASSERT_TRUE(test::waitFor(
      [&] {
        for (const XClient::Window& w : x.WindowsOf(program.processId()))
          if (w.mapped && w.modal) x.Close(w.id);
        return traced("remote") || program.state() == QProcess::NotRunning;
      },
      ProgramWaitMs))
      << test::readFile(trace) << test::ThreadStacks(program.processId());
  ASSERT_EQ(program.state(), QProcess::Running) << test::readFile(trace);
  auto mainWindow = [&]() -> xcb_window_t {
    for (const XClient::Window& w : x.WindowsOf(program.processId()))
      if (w.mapped && w.utility && w.title == "Vyro Viewer") return w.id;
    return 0;
  };
  ASSERT_TRUE(test::waitFor([&] { return mainWindow() != 0; }, ProgramWaitMs))
      << test::readFile(trace) << test::ThreadStacks(program.processId());
  const std::vector<XClient::Window> windows = x.WindowsOf(program.processId());
  EXPECT_GE(std::count_if(windows.begin(), windows.end(), [](const XClient::Window& w) { return w.mapped; }), 2)
      << "the main window and the remote control";

  // The hand-over socket the program listens at is in its runtime folder while it runs, and goes
  // with it.
  auto sockets = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folders.run)) n += e.is_socket();
    return n;
  };
  EXPECT_EQ(sockets(), 1);

  x.Close(mainWindow());
  ASSERT_TRUE(program.waitForFinished(ProgramWaitMs))
      << "the program did not end\n" << test::ThreadStacks(program.processId());
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program crashed as it ended";
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(sockets(), 0) << "the hand-over socket's file stayed in the runtime folder";
}

TEST(CloseOnX, TheProgramWithItsRemoteShownEndsWithStatusZeroWhenItsWindowIsClosed) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_SKIP() << (qEnvironmentVariableIsSet("VYRO_NO_XVFB")
                         ? "xvfb-run is not installed (Debian package xvfb): no X server to run on"
                         : "needs an X display: run under xvfb-run with QT_QPA_PLATFORM=xcb");
  XClient x;
  ASSERT_TRUE(x.ok());
  for (bool openGL : {true, false}) {
    SCOPED_TRACE(openGL ? "with the display's OpenGL driver" : "without OpenGL");
    StartShowTheRemoteAndClose(x, openGL);
  }
}

}  // namespace
}  // namespace vyro
