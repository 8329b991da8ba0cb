/*
 * Measures how far a window's picture has reached the screen by laying a marker-coloured backdrop
 * under the other windows and counting the pixels that differ from it. open() comes first: it
 * fills in the connection, root window and screen size that the other methods share, and without a
 * connection they do nothing or report nothing. A caller then uses showMarker() before a window
 * appears and polls paintedShare() until enough has changed. WindowManager asks through the same
 * connection whether a manager has announced itself, and starts openbox only when none has.
 */
#include "shell/screen_watch.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vyro::bench {

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// xcb hands over each reply as malloc'd memory that the caller must free. A null reply stays an
// empty pointer, so callers test it before use.
template <class T>
Reply<T> Take(T* reply) {
  return Reply<T>(reply, &std::free);
}

// Rows read from the window's area each time it is looked at.
constexpr int kRows = 9;

}  // namespace

ScreenWatch::~ScreenWatch() {
  if (!c_) return;
  if (backdrop_) xcb_destroy_window(c_, backdrop_);
  xcb_disconnect(c_);
}

bool ScreenWatch::open() {
  if (!std::getenv("DISPLAY")) return false;
  int screenNumber = 0;
  c_ = xcb_connect(nullptr, &screenNumber);
  if (!c_ || xcb_connection_has_error(c_)) {
    // xcb_connect returns an object even when it fails, and that object must still be released.
    // Nulling c_ afterwards keeps the destructor from disconnecting twice.
    if (c_) xcb_disconnect(c_);
    c_ = nullptr;
    return false;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  root_ = it.data->root;
  screenWidth_ = it.data->width_in_pixels;
  screenHeight_ = it.data->height_in_pixels;
  return true;
}

void ScreenWatch::showMarker() {
  if (!c_) return;
  const uint32_t below = XCB_STACK_MODE_BELOW;
  if (!backdrop_) {
    // The window manager leaves a window that bypasses it alone: no frame, no place of its choosing,
    // no entry in a task bar. Put below the others before it is shown, it covers none of them.
    backdrop_ = xcb_generate_id(c_);
    // The values must follow the order of the mask bits: background pixel first, then
    // override-redirect.
    const uint32_t values[] = {kMarker, 1};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, backdrop_, root_, 0, 0, screenWidth_, screenHeight_, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_configure_window(c_, backdrop_, XCB_CONFIG_WINDOW_STACK_MODE, &below);
    xcb_map_window(c_, backdrop_);
  } else {
    xcb_configure_window(c_, backdrop_, XCB_CONFIG_WINDOW_STACK_MODE, &below);
    // A width and height of 0 reach to the window's far edges, so the whole backdrop is refilled
    // with its background pixel.
    xcb_clear_area(c_, 0, backdrop_, 0, 0, 0, 0);
  }
  // Once the server has drawn it.
  free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

bool ScreenWatch::windowManagerRuns() {
  if (!c_) return false;
  static const char name[] = "_NET_SUPPORTING_WM_CHECK";
  auto atom = Take(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr));
  if (!atom) return false;
  auto property = Take(xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, root_, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
  // A missing property gives a reply of length 0; one window id takes 4 bytes.
  return property && xcb_get_property_value_length(property.get()) >= 4;
}

std::optional<double> ScreenWatch::paintedShare(uint32_t window) {
  if (!c_ || !window) return std::nullopt;
  // Where the window's own area stands on the screen, and whether it is there at all.
  const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(c_, window);
  // All three requests go out before the first reply is awaited, which costs one round trip
  // instead of three.
  const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(c_, window);
  const xcb_translate_coordinates_cookie_t placeAsked = xcb_translate_coordinates(c_, window, root_, 0, 0);
  auto attributes = Take(xcb_get_window_attributes_reply(c_, attributesAsked, nullptr));
  auto geometry = Take(xcb_get_geometry_reply(c_, geometryAsked, nullptr));
  auto place = Take(xcb_translate_coordinates_reply(c_, placeAsked, nullptr));
  if (!attributes || !geometry || !place || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
  // Clipped to the screen, since the server refuses to read outside the root: at x = -50, a 200
  // wide window is read from 0 to 150.
  const int left = std::max<int>(place->dst_x, 0), top = std::max<int>(place->dst_y, 0);
  const int right = std::min<int>(place->dst_x + geometry->width, screenWidth_);
  const int bottom = std::min<int>(place->dst_y + geometry->height, screenHeight_);
  if (right <= left || bottom <= top) return std::nullopt;
  // A few rows spread over the area, asked for together.
  std::vector<xcb_get_image_cookie_t> rows;
  for (int i = 0; i < kRows; ++i) {
    // The middle of each of nine equal bands: with top 150 and bottom 310, the first row is 158
    // and the last 301.
    const int y = top + (bottom - top) * (2 * i + 1) / (2 * kRows);
    rows.push_back(xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(left), int16_t(y),
                                 uint16_t(right - left), 1, ~0u));
  }
  long shown = 0, all = 0;
  for (const xcb_get_image_cookie_t& asked : rows) {
    auto row = Take(xcb_get_image_reply(c_, asked, nullptr));
    if (!row) return std::nullopt;
    // Pixels of 32 bits, as a 24-bit screen keeps them.
    const int length = xcb_get_image_data_length(row.get()) / 4;
    const uint8_t* data = xcb_get_image_data(row.get());
    for (int x = 0; x < length; ++x) {
      uint32_t pixel = 0;
      std::memcpy(&pixel, data + 4 * x, 4);
      // The top byte carries no colour on a 24-bit screen, so it is masked off before comparing.
      shown += (pixel & 0xFFFFFF) != kMarker;
      ++all;
    }
  }
  return all ? double(shown) / double(all) : 0.0;
}

bool WindowManager::start(ScreenWatch& screen) {
  if (screen.windowManagerRuns()) return true;
  const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
  if (program.isEmpty()) return false;
  process_.start(program, {QStringLiteral("--sm-disable")});
  if (!process_.waitForStarted(30000)) return false;
  QElapsedTimer t;
  t.start();
  while (!screen.windowManagerRuns() && t.elapsed() < 30000) QThread::msleep(20);
  // Started is not yet ready: openbox counts only once its property is on the root window, so that
  // is asked once more after the wait.
  return screen.windowManagerRuns();
}

WindowManager::~WindowManager() {
  // A manager that was already running never became process_, so it is left alone here.
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(5000)) process_.kill(), process_.waitForFinished(2000);
}

}  // namespace vyro::bench
