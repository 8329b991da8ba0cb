#pragma once
// A stand-in window manager made by a test on a connection of its own to the X server: it
// announces itself on the root as managers do, lists the clients it is given, takes activation and
// state requests, and on request places, frames and moves the windows that show (it draws no frame
// and puts no window in one: it announces the frame a manager would draw). A test that includes this
// links PkgConfig::XCB.
#include "platform/desktop/desktop.h"
#include "support/wait_for.h"

#include <QPoint>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace vyro::test {

class StandInManager {
 public:
  StandInManager() {
    c_ = xcb_connect(nullptr, nullptr);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    check_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, check_, root_, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error =
        xcb_request_check(c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask));
    managing_ = error == nullptr;
    std::free(error);
    setWindows(root_, "_NET_SUPPORTING_WM_CHECK", {check_});
    setWindows(check_, "_NET_SUPPORTING_WM_CHECK", {check_});
    const xcb_atom_t supported[] = {atom("_NET_ACTIVE_WINDOW"), atom("_NET_FRAME_EXTENTS")};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 2, supported);
    xcb_aux_sync();
  }
  ~StandInManager() {
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING"})
      xcb_delete_property(c_, root_, atom(name));
    xcb_destroy_window(c_, check_);
    xcb_aux_sync();
    xcb_disconnect(c_);
  }

  bool managing() const { return managing_; }
  void setWindows(xcb_window_t on, const char* property, const std::vector<desktop::WindowId>& windows) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, on, atom(property), XCB_ATOM_WINDOW, 32, uint32_t(windows.size()),
                        windows.data());
    xcb_aux_sync();
  }
  void remove(xcb_window_t on, const char* property) {
    xcb_delete_property(c_, on, atom(property));
    xcb_aux_sync();
  }
  xcb_window_t check() const { return check_; }
  xcb_window_t root() const { return root_; }

  // The next activation request (the window it names, and who it says asked), bounded.
  std::optional<std::pair<desktop::WindowId, uint32_t>> nextActivation() { return nextRequest("_NET_ACTIVE_WINDOW"); }
  // The next request to change a window's state (the window, and the state asked for), bounded.
  std::optional<std::pair<desktop::WindowId, uint32_t>> nextChangeState() { return nextRequest("WM_CHANGE_STATE"); }

  // The next client message of that type sent to the root (the window it names, and its first
  // value), bounded; the window's events run meanwhile.
  std::optional<std::pair<desktop::WindowId, uint32_t>> nextRequest(const char* type) {
    std::optional<std::pair<desktop::WindowId, uint32_t>> got;
    const xcb_atom_t wanted = atom(type);
    waitFor(
        [&] {
          while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
              auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
              if (m->type == wanted && m->format == 32) got = {{m->window, m->data.data32[0]}};
            }
            std::free(e);
            if (got) return true;
          }
          return false;
        },
        10000);
    return got;
  }

  // A manager that shows a window before it places and frames it, as some do: each new window is
  // mapped where it stands, with no frame and no state yet, and waits for placeWaiting().
  bool showFirst = false;

  // Serves the requests of windows that show or move, as a manager that places each new window at
  // `placeAt` (its frame's top left corner, whatever lies beyond the screen) with a frame of
  // `frame` (left, right, top, bottom) announced in _NET_FRAME_EXTENTS, gives it its state
  // (WM_STATE, normal) and lists it among its clients, and honours every move and resize a window
  // asks for (the place asked for is the window's own area's). Returns when no request waits.
  void serve(QPoint placeAt, std::array<uint32_t, 4> frame) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      const uint8_t type = e->response_type & 0x7f;
      if (type == XCB_MAP_REQUEST) {
        const xcb_window_t w = reinterpret_cast<xcb_map_request_event_t*>(e)->window;
        if (showFirst)
          waiting_.push_back(w);
        else
          take(w, placeAt, frame);
        xcb_map_window(c_, w);
        clients_.push_back(w);
        setWindows(root_, "_NET_CLIENT_LIST", clients_);
      } else if (type == XCB_CONFIGURE_REQUEST) {
        const auto* r = reinterpret_cast<xcb_configure_request_event_t*>(e);
        std::vector<uint32_t> values;
        uint16_t mask = 0;
        const std::pair<uint16_t, uint32_t> fields[] = {
            {XCB_CONFIG_WINDOW_X, uint32_t(r->x)}, {XCB_CONFIG_WINDOW_Y, uint32_t(r->y)},
            {XCB_CONFIG_WINDOW_WIDTH, r->width}, {XCB_CONFIG_WINDOW_HEIGHT, r->height}};
        for (const auto& [bit, value] : fields)
          if (r->value_mask & bit) {
            mask |= bit;
            values.push_back(value);
          }
        if (mask) xcb_configure_window(c_, r->window, mask, values.data());
      }
      std::free(e);
    }
    xcb_flush(c_);
  }

  // Frames and places the windows shown so far and not yet placed (showFirst), as serve() does.
  void placeWaiting(QPoint placeAt, std::array<uint32_t, 4> frame) {
    for (xcb_window_t w : waiting_) take(w, placeAt, frame);
    waiting_.clear();
    xcb_aux_sync();
  }

  // Moves a window so that its frame's top left corner stands at `frameAt`, as the manager does
  // when the user drags the window by its frame.
  void moveFrame(xcb_window_t w, QPoint frameAt, std::array<uint32_t, 4> frame) {
    const uint32_t at[] = {uint32_t(frameAt.x() + int(frame[0])), uint32_t(frameAt.y() + int(frame[2]))};
    xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
    xcb_aux_sync();
  }

 private:
  xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    std::free(r);
    return a;
  }
  void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
  // Takes a window as a manager does: announces its frame, gives it its state and places it.
  void take(xcb_window_t w, QPoint placeAt, std::array<uint32_t, 4> frame) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                        frame.data());
    const uint32_t normal[] = {1, XCB_NONE};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("WM_STATE"), atom("WM_STATE"), 32, 2, normal);
    const uint32_t at[] = {uint32_t(placeAt.x() + int(frame[0])), uint32_t(placeAt.y() + int(frame[2]))};
    xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
  }

  xcb_connection_t* c_;
  xcb_window_t root_, check_;
  bool managing_ = false;
  std::vector<desktop::WindowId> clients_;  // the windows served, in the order they showed
  std::vector<xcb_window_t> waiting_;        // shown and not yet placed (showFirst)
};

}  // namespace vyro::test
