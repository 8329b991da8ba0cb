#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scoped_simulation.h"

#include <QPoint>
#include <QRect>

class QWindow;

// The desktop's top-level windows, whoever made them: find one by its exact title or by the
// process that shows it, bring it to the top, minimise it, and send it a key. The real backend
// speaks X (xcb); with no X display, or in a program running on Qt's offscreen (or minimal)
// platform, there are no windows to find. Called on the user-interface thread; no call waits for
// another program.
namespace vyro::desktop {

// A top-level window of the window system (an X window id); 0 is no window.
using WindowId = std::uint32_t;

// The keys a program may send to another program's window.
enum class Key { Space };

struct WindowInfo {
  WindowId id = 0;
  std::string title;  // UTF-8
  long pid = 0;       // the process that says it shows the window (_NET_WM_PID); 0 when unknown
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Whether a window system whose windows can be found is there at all.
  virtual bool available() = 0;
  // The top-level windows with their titles, lowest first where the stacking is known.
  virtual std::vector<WindowInfo> topLevelWindows() = 0;
  // The top-level window whose title is exactly `title` (the uppermost when several are),
  // or nullopt. An empty title finds nothing.
  virtual std::optional<WindowId> findWindow(const std::string& title);
  // The top-level window that process `pid` shows (the uppermost when several are), or nullopt.
  virtual std::optional<WindowId> findWindowOfProcess(long pid);
  // Brings the window to the top of the others (through the window manager when one runs, so
  // that it is activated as well). False when the window is gone or there is no window system.
  virtual bool raise(WindowId window) = 0;
  // Sends a press and a release of `key` to that window only, whatever window has the keyboard
  // focus. False when the window is gone or there is no window system.
  virtual bool sendKey(WindowId window, Key key) = 0;
  // Asks the window manager to minimise the window (to iconify it). False when the window is gone,
  // or when no window manager runs to do it.
  virtual bool minimise(WindowId window) = 0;
  // The window system's clock now (the X server's time, in milliseconds, the clock of its input
  // events), or nullopt where there is none to read.
  virtual std::optional<std::uint32_t> serverTime() { return std::nullopt; }
};

Backend& current();
void install(std::unique_ptr<Backend> backend);  // nullptr restores the real backend
std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend);
// The xcb backend itself (a fresh one), for a test that must talk to the real display.
std::unique_ptr<Backend> MakeXcbBackend();

// Shorthands.
std::optional<WindowId> FindWindow(const std::string& title);
bool RaiseWindow(WindowId window);
bool SendKey(WindowId window, Key key);
std::vector<WindowInfo> TopLevelWindows();
std::optional<WindowId> FindWindowOfProcess(long pid);
bool MinimiseWindow(WindowId window);
std::optional<std::uint32_t> ServerTime();
// Minimises the first top-level window that process `pid` shows within `timeoutMs`, as a program
// started "in a minimised window": the window is looked for beside the caller's events (every
// 50 ms), so the caller does not wait for it. Nothing happens when none shows by then.
void MinimiseWhenShown(long pid, int timeoutMs);

// Waits until the X server has carried out everything this program's own windows have asked of
// it so far (the pictures they sent are on the screen): one round trip on the program's connection
// to the display. Nothing happens without X (offscreen). Called on the user-interface thread.
void FinishDrawing();

// Names `owner` to the window manager as the window `window` belongs to (the window system's
// transient-for): the manager then keeps `window` above its owner, also while the owner has the
// keyboard or fills the screen. A null owner names the program's client leader instead, a window
// that never shows, as Qt names it for its own dialogs and tool windows: a window typed a dialog
// (LeaveOutOfTaskBar) then stands on its own, where a dialog that names no owner at all is taken
// as one of the whole program and kept above every other window of it (openbox: over the main
// window in full screen too). Qt names an owner only for its dialogs and tool windows, and takes
// the name away from any other window each time it shows it, so it is named again after every
// show. Nothing happens without X or before the window is made.
void SetOwner(QWindow* window, QWindow* owner);

// Brings `window` (shown, or on its way onto the screen) above the other windows of this program
// that the window manager stacks, and asks the manager for nothing but that place: a request to
// stand right above a named window. A plain raise (no window named) is taken by some managers as
// a request for the user's attention (IceWM marks the window as demanding it, and its task bar
// then lists the window whatever the window asked), where this is a change of stacking only.
// Nothing is asked when the window already stands above the others or no other is on the screen
// (a manager puts a window it takes on at the top). Without a window manager the window is raised
// as Qt raises it; without X, Qt's own raise stands.
void RaiseAboveOwnWindows(QWindow* window);

// Asks that the task bar leave `window` out (_NET_WM_STATE_SKIP_TASKBAR): written on the window
// itself while it is off the screen, so that it goes onto the screen with it (the window manager
// takes a window's state from the window when it first manages it, and drops it when the window
// leaves the screen), or asked of the window manager while the window is on the screen, where it
// does not show the state already. Called each time the window is shown, before Qt puts it on the
// screen (Qt keeps a state it finds on the window), and once it is on the screen. A window that
// `takesKeyboard` is also typed a dialog (_NET_WM_WINDOW_TYPE_DIALOG, named before the kinds Qt
// gave it) as it goes onto the screen: a window manager gives the keyboard back to a dialog out of
// the task bar when the window that had it goes, and to no other window out of it. Nothing happens
// without X or before the window is made.
void LeaveOutOfTaskBar(QWindow* window, bool takesKeyboard);

// Where a window's frame goes so that it lies inside `area` (the screen's work area): moved left
// and up by what lies beyond the right and bottom edges, then right and down to the left and top
// edges, so that a frame larger than the area shows its top left corner (the title bar).
QPoint PlaceInside(const QRect& frame, const QRect& area);

// A top-level window as the X server has it at one moment, in the screen's own pixels.
struct OnScreen {
  QRect area;            // the window's own area
  QRect frame;           // the area with the frame the window manager draws around it
  bool managed = false;  // a window manager has taken the window (it has given it a state)
};

// The rule that keeps one window inside the work area while the window manager places it. A show,
// or a change of size, starts a placing; each look at the window as the X server has it (`next`)
// says where to ask its own area to go, if anywhere. Nothing is asked before a manager has taken
// the window (it may still be placing it). The placing ends once the window stands inside, or
// after kMaxAsks asks (a manager that keeps the window where it is has the last word): a later
// move is the user's, and the window stays where the user put it.
class WorkAreaKeeper {
 public:
  static constexpr int kMaxAsks = 3;
  void restart();
  void stop() { placing_ = false; }
  bool placing() const { return placing_; }
  // Where to ask the window's own area to go, given where the X server has the window now and the
  // work area (both in the screen's own pixels); nullopt: nowhere.
  std::optional<QPoint> next(const OnScreen& now, const QRect& area);

 private:
  bool placing_ = false;
  int asks_ = 0;
};

// Keeps a top-level window inside its screen's work area, frame included, by the rule above: each
// time it shows and each time its size changes, the window is looked at on the X server as the
// window manager places and frames it, and as it answers each ask to move. The server is the
// truth here: some managers map and expose a window before the program has heard where they put it
// and how they framed it. Where the user moves it once it stands inside is the user's. Nothing
// happens without X.
void KeepInsideWorkArea(QWindow* window);

// Calls `arrived` each time the X server hands the keyboard to `window` (a focus-in that is not the
// pointer's), from the event loop once Qt has handled that event, for as long as the window lives.
// Qt hears of no change where the keyboard comes back to the window it last named as having it
// (the window was hidden and shown again before word came that the keyboard left it); the window
// can set its own state right there. Nothing happens without X.
void OnKeyboardArrival(QWindow* window, std::function<void()> arrived);

// Keeps `window` off the screen while the program holds it hidden, for as long as the window
// lives: where the X server reports it mapped all the same, it is withdrawn again. A window
// manager asked to restore a minimised window that the program hides at once (a restore and a hide
// in one step) can carry out the restore after it has taken the hide, and put the window back on
// the screen, managed and with the keyboard, where the program has no window. Nothing happens
// without X.
void KeepOffTheScreenWhileHidden(QWindow* window);

// The programs of the suite draw their windows through X, also on a Wayland desktop (through
// XWayland), so that their windows can be found by title. This is the Qt platform a program asks
// for before it makes its application object: "xcb" when an X display is named (`display` set
// and not empty) and the user has not chosen a platform (`chosen` unset or empty); otherwise ""
// (Qt's own choice, or the user's, stands).
std::string QtPlatformToSet(const char* display, const char* chosen);
// Applies that rule to this process's environment (QT_QPA_PLATFORM). Call before QApplication.
void SelectXcbPlatform();

// Scripted windows; every find, raise and key is recorded.
class SimulatedBackend : public Backend {
 public:
  struct Window {
    WindowId id = 0;
    std::string title;
    std::vector<Key> keys;  // keys received, in order
    long pid = 0;
    bool minimised = false;
  };
  struct Call {
    std::string kind;  // "find", "raise", "key", "minimise"
    std::string title; // for "find"
    WindowId window = 0;
    Key key = Key::Space;
    bool operator==(const Call&) const = default;
  };
  // The windows, lowest first: the last one is on top.
  std::vector<Window> windows;
  std::vector<Call> calls;
  // False: like a session with no window system; nothing is found and nothing is sent.
  bool present = true;

  // Opens a window on top of the others, shown by process `pid`; returns its id.
  WindowId addWindow(const std::string& title, long pid = 0);
  // Closes a window (as when its program ends).
  void removeWindow(WindowId window);
  Window* window(WindowId id);

  bool available() override { return present; }
  std::vector<WindowInfo> topLevelWindows() override;
  std::optional<WindowId> findWindow(const std::string& title) override;
  bool raise(WindowId window) override;
  bool sendKey(WindowId window, Key key) override;
  bool minimise(WindowId window) override;

 private:
  WindowId next_ = 0x1000;
};

// Installs a SimulatedBackend for the scope of a test and restores the previous one after.
using ScopedSimulation = platform::ScopedSimulation<SimulatedBackend, Backend, &exchange>;

}  // namespace vyro::desktop
