#pragma once
// Watches the window manager's mark that a window demands the user's attention
// (_NET_WM_STATE_DEMANDS_ATTENTION) on every window this test program shows to it: from a
// connection and a thread of its own, each window's state is read as soon as the X server reports
// that the manager changed it, whatever the test's own thread is waiting for meanwhile. A window
// manager puts the mark on a window whose request for the keyboard or the top of the stacking it
// refuses, and a task bar then lists the window, also one asked to be left out of it. A test that
// includes this links PkgConfig::XCB.
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vyro::test::x11 {

class AttentionWatch {
 public:
  // Starts watching at once: the windows shown so far, and every window shown from now on.
  AttentionWatch() {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_) || pipe(stop_) != 0) {
      failed_ = true;
      return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    clientList_ = atom("_NET_CLIENT_LIST");
    state_ = atom("_NET_WM_STATE");
    demands_ = atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    pid_ = atom("_NET_WM_PID");
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    lookForNewWindows();
    xcb_flush(c_);
    thread_ = std::thread([this] { run(); });
  }
  ~AttentionWatch() {
    if (thread_.joinable()) {
      const char stop = 1;
      if (write(stop_[1], &stop, 1) != 1) std::abort();
      thread_.join();
    }
    if (stop_[0] >= 0) close(stop_[0]);
    if (stop_[1] >= 0) close(stop_[1]);
    xcb_disconnect(c_);
  }
  AttentionWatch(const AttentionWatch&) = delete;
  AttentionWatch& operator=(const AttentionWatch&) = delete;

  // False when the watch could not start (no X server to watch).
  bool watching() const { return !failed_; }
  // Names what the test does now, for the report of a mark seen meanwhile.
  void Step(const std::string& step) {
    std::lock_guard<std::mutex> lock(mutex_);
    step_ = step;
  }
  // Each mark seen so far: the window's title and the step it came in; empty when none was.
  std::string Marks() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (const std::string& m : marks_) out += m + "; ";
    return out;
  }

 private:
  xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
  }
  std::vector<uint32_t> values(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    std::vector<uint32_t> out;
    xcb_get_property_reply_t* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, property, type, 0, 1024), nullptr);
    if (r && r->format == 32) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
      out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return out;
  }
  std::string title(xcb_window_t w) {
    std::string out;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (r && r->format == 8)
      out.assign(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
    std::free(r);
    return out;
  }
  // The windows the manager lists that this process shows and the watch does not have yet: each
  // is watched from now on, and its state read once at once (the manager may have marked it as
  // it took it).
  void lookForNewWindows() {
    for (const uint32_t w : values(root_, clientList_, XCB_ATOM_WINDOW)) {
      if (watched_.count(w)) continue;
      const std::vector<uint32_t> pid = values(w, pid_, XCB_ATOM_CARDINAL);
      if (pid.empty() || pid[0] != uint32_t(getpid())) continue;
      watched_.insert(w);
      const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
      xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
      readState(w);
    }
  }
  void readState(xcb_window_t w) {
    const std::vector<uint32_t> states = values(w, state_, XCB_ATOM_ATOM);
    if (std::find(states.begin(), states.end(), demands_) == states.end()) return;
    const std::string name = title(w);
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string mark = "\"" + name + "\" marked while " + step_;
    if (std::find(marks_.begin(), marks_.end(), mark) == marks_.end()) marks_.push_back(mark);
  }
  void run() {
    pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {stop_[0], POLLIN, 0}};
    for (;;) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
          const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
          if (p->window == root_ && p->atom == clientList_)
            lookForNewWindows();
          else if (p->atom == state_ && watched_.count(p->window))
            readState(p->window);
          xcb_flush(c_);
        }
        std::free(e);
      }
      if (xcb_connection_has_error(c_)) return;
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
    }
  }

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t clientList_ = 0, state_ = 0, demands_ = 0, pid_ = 0;
  int stop_[2] = {-1, -1};
  bool failed_ = false;
  std::set<uint32_t> watched_;  // the watch thread's own
  mutable std::mutex mutex_;
  std::string step_ = "the test starts";
  std::vector<std::string> marks_;
  std::thread thread_;
};

}  // namespace vyro::test::x11
