// A key pressed in another program's window and released in the main window: the main window runs
// its key commands when a key comes up, and a release whose press it never had is no command. The
// real main window on an empty collection (where any key asks for media) under a real window
// manager (openbox on Xvfb), on the real players; the keys go through the X server (XTEST), the
// other program is a plain window of an X connection of its own.
#include "shell/frm_file_open.h"
#include "shell/startup.h"
#include "store/collection.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/real_dialogs.h"
#include "support/test_support.h"
#include "support/wait_for.h"
#include "support/window_manager_fixture.h"
#include "support/x_input.h"
#include "support/x_window_manager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vyro {
namespace {

using namespace test::x11;

constexpr int kWaitMs = 60000;
constexpr const char* kAddMediaTitle = "Add Media to Collection - Use Shift Extend to add many clips.";

// A window of another program: a plain top-level window of an X connection of its own, which the
// window manager frames and gives the keyboard like any other. It reads the keys it gets.
class OtherProgramWindow {
 public:
  OtherProgramWindow() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    id_ = xcb_generate_id(c_);
    const uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, id_, screen->root, 40, 40, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_map_window(c_, id_);
    xcb_flush(c_);
  }
  ~OtherProgramWindow() { xcb_disconnect(c_); }
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

  xcb_window_t id() const { return id_; }
  // Whether the X server sends this window the keys.
  bool HasTheKeyboard() {
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const bool has = r && r->focus == id_;
    free(r);
    return has;
  }
  // The key presses this window has had so far (their key codes).
  const std::vector<uint8_t>& Presses() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & 0x7f) == XCB_KEY_PRESS) presses_.push_back(reinterpret_cast<xcb_key_press_event_t*>(e)->detail);
      free(e);
    }
    return presses_;
  }
  void Close() {
    xcb_destroy_window(c_, id_);
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t id_ = 0;
  std::vector<uint8_t> presses_;
};

// The Add Media dialogs opened so far, as each key release from the window system reaches the main
// window (before the window acts on it): what the commands of the releases before it did.
class ReleasesAtTheMainWindow : public QObject {
 public:
  explicit ReleasesAtTheMainWindow(std::function<int()> opened) : opened_(std::move(opened)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  std::vector<int> openedBefore;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyRelease && e->spontaneous() && MainFormLoaded() &&
        watched == MainForm().windowHandle())
      openedBefore.push_back(opened_());
    return false;
  }

 private:
  std::function<int()> opened_;
};

class StrayKeys : public test::WindowManagerTest<> {
 protected:
  void TearDown() override {
    test::EndProgramRun();
    WindowManagerTest::TearDown();
  }

  int AddMediaDialogs() {
    int n = 0;
    for (const auto& c : dlg_->calls) n += c.kind == "Open" && c.prompt == kAddMediaTitle;
    return n;
  }
  bool MainHasTheKeyboard() {
    return MainFormLoaded() && ActiveWindow() == xcb_window_t(MainForm().winId()) && MainForm().isActiveWindow();
  }

  test::ScopedRealDialogs dlg_;
};

// Return goes down in the other program's window and up once the keyboard is the main window's: no
// command runs, and the Add Media dialog stays shut. Return pressed and released in the main window
// then asks for media as always.
TEST_F(StrayKeys, AReleaseWhosePressWentToAnotherProgramRunsNoCommand) {
  gMovies.Clear();
  gSettings.NoofUses(40);
  ASSERT_TRUE(test::StartOnSavedCollection(prog_, dir_.path()));
  ASSERT_TRUE(SubMain::FinishStart(kWaitMs));
  ASSERT_EQ(gMovies.Count(), 0);
  const xcb_keycode_t returnKey = KeyOf(kReturn);
  ASSERT_NE(returnKey, 0) << "the keyboard has no Return key";

  OtherProgramWindow other;
  ASSERT_NE(other.id(), 0u) << "no X connection for the other program";
  if (!test::waitFor([&] { return other.HasTheKeyboard(); }, kWaitMs / 4)) ActivateFromTaskBar(other.id());
  ASSERT_TRUE(test::waitFor([&] { return other.HasTheKeyboard() && !MainForm().isActiveWindow(); }, kWaitMs))
      << "the other program's window never had the keyboard";

  ReleasesAtTheMainWindow releases([&] { return AddMediaDialogs(); });
  dlg_->calls.clear();
  FakeInput(XCB_KEY_PRESS, returnKey);
  Sync();
  ASSERT_TRUE(test::waitFor([&] { return !other.Presses().empty(); }, kWaitMs)) << "the press did not reach the other program";
  // The other program's window goes, as a box answered with the press closes, and the keyboard is
  // the main window's again while the key is still down.
  other.Close();
  ActivateFromTaskBar(xcb_window_t(MainForm().winId()));
  const bool mainHasIt = test::waitFor([&] { return MainHasTheKeyboard(); }, kWaitMs);
  FakeInput(XCB_KEY_RELEASE, returnKey);
  Sync();
  ASSERT_TRUE(mainHasIt) << "the main window never had the keyboard back";
  ASSERT_TRUE(test::waitFor([&] { return releases.openedBefore.size() == 1; }, kWaitMs))
      << "the release did not reach the main window";

  // The control: a whole key stroke in the main window, which has the keyboard (the window manager
  // may have handed it to the remote control meanwhile, which the empty collection shows).
  ASSERT_TRUE(Settle());
  if (!MainHasTheKeyboard()) ActivateFromTaskBar(xcb_window_t(MainForm().winId()));
  ASSERT_TRUE(test::waitFor([&] { return MainHasTheKeyboard() && TapKeyIfItHasTheKeyboard(MainForm(), kReturn); },
                            kWaitMs))
      << "the main window lost the keyboard";
  ASSERT_TRUE(test::waitFor([&] { return releases.openedBefore.size() == 2 && AddMediaDialogs() >= 1; }, kWaitMs))
      << "Return typed in the main window did not ask for media: releases at the main window "
      << releases.openedBefore.size() << ", Add Media dialogs " << AddMediaDialogs() << ", the main window "
      << (MainHasTheKeyboard() ? "has" : "has not") << " the keyboard";
  EXPECT_EQ(releases.openedBefore[1], 0) << "the release whose press went to the other program ran a command";
  EXPECT_EQ(AddMediaDialogs(), 1);
}

}  // namespace
}  // namespace vyro
