/*
 * Sends each free window function to the one backend the slot holds, and adds the rules that need
 * no X call of their own. The base class finds windows by walking topLevelWindows(), so a backend
 * that lists its windows lowest first gets both searches from that order. WorkAreaKeeper only
 * decides: its caller calls restart(), carries out the move next() returns, then calls next()
 * again with fresh geometry. SimulatedBackend answers from a plain vector whose order is the
 * stacking.
 */
#include "platform/desktop/desktop.h"
#include "platform/backend_slot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vyro::desktop {

namespace {

// A function-local static is built on first use, so callers don't depend on the order in which
// globals are initialised.
platform::BackendSlot<Backend>& slot() {
  static platform::BackendSlot<Backend> s(MakeXcbBackend);
  return s;
}

}  // namespace

std::optional<WindowId> Backend::findWindow(const std::string& title) {
  if (title.empty()) return std::nullopt;
  const auto windows = topLevelWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (it->id != 0 && it->title == title) return it->id;
  return std::nullopt;
}

// Zero marks an unknown process, so without the first check a search for 0 would match any window
// that names none.
std::optional<WindowId> Backend::findWindowOfProcess(long pid) {
  if (pid <= 0) return std::nullopt;
  const auto windows = topLevelWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (it->id != 0 && it->pid == pid) return it->id;
  return std::nullopt;
}

Backend& current() { return slot().current(); }
// The backend that exchange() hands back is dropped here and so destroyed; the other overload
// gives it to the caller to keep.
void install(std::unique_ptr<Backend> backend) { slot().exchange(std::move(backend)); }
std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend) { return slot().exchange(std::move(backend)); }

std::optional<WindowId> FindWindow(const std::string& title) { return current().findWindow(title); }
bool RaiseWindow(WindowId window) { return current().raise(window); }
bool SendKey(WindowId window, Key key) { return current().sendKey(window, key); }
std::vector<WindowInfo> TopLevelWindows() { return current().topLevelWindows(); }
std::optional<WindowId> FindWindowOfProcess(long pid) { return current().findWindowOfProcess(pid); }
bool MinimiseWindow(WindowId window) { return current().minimise(window); }
std::optional<std::uint32_t> ServerTime() { return current().serverTime(); }

void MinimiseWhenShown(long pid, int timeoutMs) {
  if (pid <= 0 || !QCoreApplication::instance()) return;
  auto* timer = new QTimer(QCoreApplication::instance());
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, pid, timeoutMs] {
    // The look comes before the clock, so even a timeout of 0 gets one look, at the first tick.
    if (const auto window = FindWindowOfProcess(pid)) {
      MinimiseWindow(*window);
    } else if (!clock->hasExpired(timeoutMs)) {
      return;
    }
    timer->stop();
    // Deletion waits for the event loop because this lambda belongs to the timer's own connection
    // and is still running.
    timer->deleteLater();
  });
  timer->start(50);
}

QPoint PlaceInside(const QRect& frame, const QRect& area) {
  QPoint at = frame.topLeft();
  if (frame.right() > area.right()) at.rx() -= frame.right() - area.right();
  if (frame.bottom() > area.bottom()) at.ry() -= frame.bottom() - area.bottom();
  // The left and top limits come last so that they win. In an area 0..99 wide, a frame at 80
  // ending at 129 moves to 50; one from 0 to 119 moves to -20, then back to 0.
  at.setX(std::max(at.x(), area.left()));
  at.setY(std::max(at.y(), area.top()));
  return at;
}

void WorkAreaKeeper::restart() {
  placing_ = true;
  asks_ = 0;
}

std::optional<QPoint> WorkAreaKeeper::next(const OnScreen& now, const QRect& area) {
  // Until a window manager has taken the window, it is still to place it: nothing is asked yet.
  if (!placing_ || !now.managed) return std::nullopt;
  const QPoint to = PlaceInside(now.frame, area);
  if (to == now.frame.topLeft() || asks_ == kMaxAsks) {
    placing_ = false;
    return std::nullopt;
  }
  ++asks_;
  // The frame's shift is applied to the inner area: a frame going from (50,0) to (20,0) sends an
  // area at (52,24) to (22,24).
  return now.area.topLeft() + (to - now.frame.topLeft());
}

std::string QtPlatformToSet(const char* display, const char* chosen) {
  const bool hasDisplay = display && *display;
  const bool userChose = chosen && *chosen;
  return hasDisplay && !userChose ? "xcb" : "";
}

void SelectXcbPlatform() {
  const std::string platform = QtPlatformToSet(std::getenv("DISPLAY"), std::getenv("QT_QPA_PLATFORM"));
  // Overwriting matters when the variable is set but empty, which counts as no choice.
  if (!platform.empty()) ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

// ---- simulated backend ----

WindowId SimulatedBackend::addWindow(const std::string& title, long pid) {
  windows.push_back({next_, title, {}, pid, false});
  return next_++;
}

void SimulatedBackend::removeWindow(WindowId id) {
  std::erase_if(windows, [&](const Window& w) { return w.id == id; });
}

// The pointer goes into the vector: adding or removing a window can invalidate it, and raise() can
// leave it on a different window.
SimulatedBackend::Window* SimulatedBackend::window(WindowId id) {
  for (auto& w : windows)
    if (w.id == id) return &w;
  return nullptr;
}

std::vector<WindowInfo> SimulatedBackend::topLevelWindows() {
  std::vector<WindowInfo> out;
  if (!present) return out;
  for (const auto& w : windows) out.push_back({w.id, w.title, w.pid});
  return out;
}

std::optional<WindowId> SimulatedBackend::findWindow(const std::string& title) {
  calls.push_back({"find", title, 0, Key::Space});
  return Backend::findWindow(title);
}

bool SimulatedBackend::raise(WindowId id) {
  // Recorded before the checks, so failed attempts show in `calls` too.
  calls.push_back({"raise", "", id, Key::Space});
  if (!present) return false;
  auto it = std::find_if(windows.begin(), windows.end(), [&](const Window& w) { return w.id == id; });
  if (it == windows.end()) return false;
  // Raising A in [A, B, C] gives [B, C, A]; the others keep their order.
  std::rotate(it, it + 1, windows.end());
  return true;
}

bool SimulatedBackend::sendKey(WindowId id, Key key) {
  calls.push_back({"key", "", id, key});
  if (!present) return false;
  Window* w = window(id);
  if (!w) return false;
  w->keys.push_back(key);
  return true;
}

bool SimulatedBackend::minimise(WindowId id) {
  calls.push_back({"minimise", "", id, Key::Space});
  if (!present) return false;
  Window* w = window(id);
  if (!w) return false;
  w->minimised = true;
  return true;
}

}  // namespace vyro::desktop
