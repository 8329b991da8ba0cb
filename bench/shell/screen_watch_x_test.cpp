// The start-up benchmark's screen watch on a real X server: while it watches, its marker colour
// shows behind every window, so that a window that has drawn nothing reads as not painted and one
// that has drawn reads as painted, and the windows already on the screen stay in front of it; once
// the watch is gone, the desktop shows what it showed before.
#include "shell/screen_watch.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace vyro::bench {
namespace {

constexpr uint32_t kDesktop = 0x204060;  // the desktop's colour, as a user has set it
constexpr uint32_t kGreen = 0x30C030;    // what the windows of the test draw
constexpr int kLimitMs = 60000;

// The test's own connection to the X server: it paints the desktop and reads the screen back.
class Screen {
 public:
  Screen() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    root_ = s->root;
    width_ = s->width_in_pixels;
    height_ = s->height_in_pixels;
  }
  ~Screen() { xcb_disconnect(c_); }
  bool ok() const { return root_ != 0; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Sets the desktop's colour as a program that paints the desktop does.
  void PaintDesktop(uint32_t colour) {
    xcb_change_window_attributes(c_, root_, XCB_CW_BACK_PIXEL, &colour);
    xcb_clear_area(c_, 0, root_, 0, 0, 0, 0);
    Sync();
  }

  // A window of its own at (x, y) that draws nothing until Fill (no background of its own); one
  // that bypasses any window manager, as the test runs without one.
  xcb_window_t Show(int x, int y, int w, int h) {
    const xcb_window_t window = xcb_generate_id(c_);
    const uint32_t bypass = 1;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, root_, int16_t(x), int16_t(y), uint16_t(w), uint16_t(h), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &bypass);
    xcb_map_window(c_, window);
    Sync();
    return window;
  }
  void Fill(xcb_window_t window, int w, int h, uint32_t colour) {
    const xcb_gcontext_t gc = xcb_generate_id(c_);
    xcb_create_gc(c_, gc, window, XCB_GC_FOREGROUND, &colour);
    const xcb_rectangle_t all{0, 0, uint16_t(w), uint16_t(h)};
    xcb_poly_fill_rectangle(c_, window, gc, 1, &all);
    xcb_free_gc(c_, gc);
    Sync();
  }
  void Close(xcb_window_t window) {
    xcb_destroy_window(c_, window);
    Sync();
  }

  // The colour the screen shows at (x, y); nullopt when it cannot be read.
  std::optional<uint32_t> Pixel(int x, int y) {
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(x), int16_t(y), 1, 1, ~0u),
                            nullptr),
        &std::free);
    if (!image || xcb_get_image_data_length(image.get()) < 4) return std::nullopt;
    uint32_t pixel = 0;
    std::memcpy(&pixel, xcb_get_image_data(image.get()), 4);
    return pixel & 0xFFFFFF;
  }

  // Waits until the screen shows `colour` at each of `places`; what it shows there otherwise.
  std::string WaitForColour(uint32_t colour, std::initializer_list<std::pair<int, int>> places) {
    std::string stood;
    const bool shown = test::waitFor(
        [&] {
          std::ostringstream seen;
          for (const auto& [x, y] : places)
            if (const std::optional<uint32_t> p = Pixel(x, y); !p || *p != colour)
              seen << " (" << x << ", " << y << ") shows " << std::hex << (p ? long(*p) : -1L) << std::dec;
          stood = seen.str();
          return stood.empty();
        },
        kLimitMs);
    return shown ? std::string() : "the screen still shows something else than " + Hex(colour) + ":" + stood;
  }

  static std::string Hex(uint32_t colour) {
    std::ostringstream s;
    s << std::hex << colour;
    return s.str();
  }

 private:
  void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
  int width_ = 0, height_ = 0;
};

TEST(ScreenWatchX, ShowsItsMarkerBehindTheWindowsAndLeavesTheDesktopAsItWas) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "run this test under Xvfb";
  Screen screen;
  ASSERT_TRUE(screen.ok()) << "the X display cannot be opened";
  const int w = screen.width(), h = screen.height();
  screen.PaintDesktop(kDesktop);
  ASSERT_EQ(screen.WaitForColour(kDesktop, {{w / 2, h / 2}, {5, 5}, {w - 5, h - 5}}), "");
  // A window that stands on the screen before the watch begins.
  const xcb_window_t before = screen.Show(20, 20, 60, 40);
  screen.Fill(before, 60, 40, kGreen);
  {
    ScreenWatch watch;
    ASSERT_TRUE(watch.open());
    watch.showMarker();
    EXPECT_EQ(screen.WaitForColour(ScreenWatch::kMarker, {{w / 2, h / 2}, {5, 5}, {w - 5, h - 5}}), "");
    EXPECT_EQ(screen.WaitForColour(kGreen, {{50, 40}}), "") << "the marker covers a window";

    // A window that has drawn nothing yet shows the marker; once it has drawn, its picture.
    const xcb_window_t window = screen.Show(200, 150, 240, 160);
    std::optional<double> share;
    ASSERT_TRUE(test::waitFor([&] { return (share = watch.paintedShare(window)).has_value(); }, kLimitMs))
        << "the window never stood on the screen";
    EXPECT_LT(*share, 0.1) << "a window that has drawn nothing reads as painted";
    screen.Fill(window, 240, 160, kGreen);
    EXPECT_TRUE(test::waitFor([&] { return (share = watch.paintedShare(window)).value_or(0) >= 0.9; }, kLimitMs))
        << "the window's picture reads as painted over " << share.value_or(-1) << " of its area";
    // Where it stood, the marker shows again once it has gone, the next run's window included.
    screen.Close(window);
    watch.showMarker();
    EXPECT_EQ(screen.WaitForColour(ScreenWatch::kMarker, {{320, 230}}), "");
  }
  EXPECT_EQ(screen.WaitForColour(kDesktop, {{w / 2, h / 2}, {5, 5}, {w - 5, h - 5}, {320, 230}}), "")
      << "the desktop is not as it was once the watch has gone";
  EXPECT_EQ(screen.WaitForColour(kGreen, {{50, 40}}), "");
  screen.Close(before);
}

}  // namespace
}  // namespace vyro::bench
