#pragma once
// A real task bar on the test's own X server: tint2, started by the test beside the window manager
// (support/x_window_manager.h), along the bottom edge of the screen. Its buttons are drawn as plain
// boxes without icons, one colour for each state of the window a button stands for, so that a
// test reads the task bar from the screen's pixels as a user sees it, and clicks a button with the
// pointer (support/x_input.h) as a user does: tint2 itself then asks the window manager for what a
// click on a task bar's button does. Under IceWM, which brings a task bar of its own, that task bar
// is read from its windows instead (IceWmTaskButtons). A test that includes this links
// PkgConfig::XCB and PkgConfig::XCB_XTEST.
#include "support/wait_for.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QStandardPaths>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vyro::test::x11 {

// One button of the task bar: where it lies on the screen, and the state it shows for its window.
struct TaskButton {
  enum class State { Normal, Active, Minimised };
  QRect area;
  State state = State::Normal;
};

inline std::string Describe(const std::vector<TaskButton>& buttons) {
  std::string s = std::to_string(buttons.size()) + " button(s) in the task bar:";
  for (const TaskButton& b : buttons)
    s += b.state == TaskButton::State::Active ? " active" : b.state == TaskButton::State::Minimised ? " minimised" : " normal";
  return s;
}

class TaskBar {
 public:
  static constexpr int kHeight = 30;
  static bool Installed() { return !QStandardPaths::findExecutable(QStringLiteral("tint2")).isEmpty(); }

  // Starts tint2 with a configuration written into `folder`, and returns once its panel is drawn
  // on the screen; false when it does not start or draw.
  bool start(const std::filesystem::path& folder) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("tint2"));
    if (program.isEmpty()) return false;
    const std::filesystem::path config = folder / "tint2rc";
    std::ofstream(config) << kConfig;
    process_.setChildProcessModifier([] {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() == 1) _exit(1);
    });
    process_.start(program, {QStringLiteral("-c"), QString::fromStdString(config.string())});
    if (!process_.waitForStarted(30000)) return false;
    return waitFor([&] { return Pixel(QPoint(1, screen().bottom() - 1)) == kPanel; }, 30000);
  }
  ~TaskBar() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
  }

  // The buttons as the screen shows them now, left to right.
  std::vector<TaskButton> Buttons() const {
    std::vector<TaskButton> out;
    const QRect s = screen();
    // The row just below the buttons' top edge: the boxes' own colour, above their titles.
    const int y = s.bottom() + 1 - kHeight + kPanelPadding + 1;
    const QImage row = QGuiApplication::primaryScreen()->grabWindow(0, s.left(), y, s.width(), 1).toImage();
    for (int x = 0; x < row.width();) {
      const QRgb c = row.pixel(x, 0) & 0xffffff;
      if (c != kNormal && c != kActive && c != kMinimised) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < row.width() && (row.pixel(end + 1, 0) & 0xffffff) == c) ++end;
      TaskButton b;
      b.area = QRect(s.left() + x, y - 1, end - x + 1, kHeight - 2 * kPanelPadding);
      b.state = c == kActive ? TaskButton::State::Active
                             : c == kMinimised ? TaskButton::State::Minimised : TaskButton::State::Normal;
      out.push_back(b);
      x = end + 1;
    }
    return out;
  }

  // A click with the left button on a button's middle, as a user clicks it.
  static void Click(const TaskButton& b) { ClickAt(b.area.center()); }

 private:
  static QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }
  static QRgb Pixel(QPoint at) {
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0) & 0xffffff;
  }

  static constexpr int kPanelPadding = 2;
  static constexpr QRgb kPanel = 0x303030, kNormal = 0xc00000, kActive = 0x00a000, kMinimised = 0x0000c0;
  // The panel (background 1) holds the task bar alone; the buttons' backgrounds are 2 (a window
  // shown), 3 (the active window) and 4 (a minimised window). A left click does what tint2 does by
  // default: it brings a window back, or minimises the active one.
  static constexpr const char* kConfig = R"(rounded = 0
border_width = 0
background_color = #303030 100
border_color = #000000 0

rounded = 0
border_width = 0
background_color = #c00000 100
border_color = #000000 0

rounded = 0
border_width = 0
background_color = #00a000 100
border_color = #000000 0

rounded = 0
border_width = 0
background_color = #0000c0 100
border_color = #000000 0

panel_items = T
panel_size = 100% 30
panel_margin = 0 0
panel_padding = 2 2 4
panel_background_id = 1
wm_menu = 0
panel_dock = 0
panel_position = bottom left horizontal
panel_layer = top
panel_monitor = all
autohide = 0
strut_policy = follow_size

taskbar_mode = single_desktop
taskbar_padding = 0 0 4
taskbar_background_id = 0
taskbar_active_background_id = 0
taskbar_name = 0

task_text = 1
task_icon = 0
task_centered = 0
task_maximum_size = 200 26
task_padding = 4 2 4
task_font_color = #ffffff 100
task_background_id = 2
task_active_background_id = 3
task_iconified_background_id = 4
task_tooltip = 0

mouse_left = toggle_iconify
mouse_middle = none
mouse_right = none
mouse_scroll_up = none
mouse_scroll_down = none
)";

  QProcess process_;
};

// IceWM's own task bar (support/x_window_manager.h starts IceWM with it, along the bottom edge):
// the buttons it shows now, left to right, where they stand on the screen, read from its window tree
// (the windows of its task pane that are on the screen, one for each window it lists); nullopt when
// there is no such task bar.
inline std::optional<std::vector<QRect>> IceWmTaskButtons() {
  xcb_connection_t* c = Connection();
  auto nameOf = [&](xcb_window_t w) {
    std::string name;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64), nullptr);
    if (r && r->format == 8)
      name.assign(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
    free(r);
    return name;
  };
  auto childrenOf = [&](xcb_window_t w) {
    std::vector<xcb_window_t> out;
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (r) {
      const xcb_window_t* v = xcb_query_tree_children(r);
      out.assign(v, v + xcb_query_tree_children_length(r));
    }
    free(r);
    return out;
  };
  // The task pane lies a few levels below the root: the task bar's frame, the task bar, its pane.
  std::vector<xcb_window_t> level{Root()};
  for (int depth = 0; depth < 4; ++depth) {
    std::vector<xcb_window_t> next;
    for (xcb_window_t w : level)
      for (xcb_window_t child : childrenOf(w)) {
        if (nameOf(child) == "TaskPane") {
          std::vector<QRect> shown;
          for (xcb_window_t button : childrenOf(child))
            if (Viewable(button)) shown.push_back(AreaOf(button));
          std::sort(shown.begin(), shown.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
          return shown;
        }
        next.push_back(child);
      }
    level = std::move(next);
  }
  return std::nullopt;
}

// The windows a task bar of the desktop conventions lists: those the window manager manages
// (_NET_CLIENT_LIST) that do not ask to be left out of it, and those it has marked as demanding the
// user's attention (IceWM's task bar lists them whatever they ask).
inline std::vector<xcb_window_t> ListedInTaskBars() {
  std::vector<xcb_window_t> out;
  const xcb_atom_t skip = Atom("_NET_WM_STATE_SKIP_TASKBAR"), demands = Atom("_NET_WM_STATE_DEMANDS_ATTENTION");
  for (uint32_t client : Cardinals(Root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, 1024)) {
    const std::vector<uint32_t> states = Cardinals(client, "_NET_WM_STATE", XCB_ATOM_ATOM);
    const bool skipped = std::find(states.begin(), states.end(), skip) != states.end();
    const bool marked = std::find(states.begin(), states.end(), demands) != states.end();
    if (!skipped || marked) out.push_back(client);
  }
  return out;
}

}  // namespace vyro::test::x11
