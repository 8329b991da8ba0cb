#pragma once
// What the X server shows: the start-up benchmark's way of telling when a program's window has put
// its first pixels on the screen, rather than when the program was asked to paint it.
//
// Behind every window stands a window of the screen's size in one colour that none of the programs
// under test draws (magenta), so that a window's area shows that colour until the window's own
// picture reaches the screen: the programs' windows are drawn without a background of their own
// (the X server leaves the area as it was until the program's image arrives). The area is read
// back from the screen, a few rows of it at a time, until most of it shows something else.
// The root window is left as it is: the backdrop goes with this object, or with its connection to
// the X server however the program ends, and the desktop looks as before.
#include <QProcess>
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vyro::bench {

class ScreenWatch {
 public:
  static constexpr uint32_t kMarker = 0xFF00FF;

  ScreenWatch() = default;
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  // Connects to the display named by DISPLAY; false when there is none.
  bool open();
  // Shows the marker colour behind every window: the backdrop, made the first time, at the bottom
  // of the windows' stack and painted again.
  void showMarker();
  // Whether a window manager runs on the display (it announces itself on the root window).
  bool windowManagerRuns();
  // The share (0 to 1) of the window's area on the screen that shows something other than the
  // marker colour, read from a few rows spread over the area; nullopt while the window is not on
  // the screen (not yet mapped, or gone).
  std::optional<double> paintedShare(uint32_t window);

 private:
  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_window_t backdrop_ = 0;
  uint16_t screenWidth_ = 0, screenHeight_ = 0;
};

// openbox on the display for the runs under X, when no window manager runs there yet: a user's
// desktop has one, and the windows' frames and placing are its. It ends with this object.
class WindowManager {
 public:
  // False when none runs and openbox is missing or does not come up.
  bool start(ScreenWatch& screen);
  ~WindowManager();

 private:
  QProcess process_;
};

}  // namespace vyro::bench
