#pragma once
// The pointer and the keyboard as a user works them, through the X server's test extension
// (XTEST), on the program's own X connection: the server moves its pointer, presses its buttons
// and keys, and hands the events to the window under the pointer or to the one with the focus,
// queued as a user's are. A test that includes this links PkgConfig::XCB_XTEST and runs on the
// xcb platform (under Xvfb).
#include "support/wait_for.h"
#include "support/x_window_manager.h"

#include <QPointer>
#include <QWidget>

#include <QPoint>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace vyro::test::x11 {

// Waits until the server has made the events of every request sent so far: a round trip.
inline void Sync() {
  xcb_connection_t* c = Connection();
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

inline void FakeInput(uint8_t type, uint8_t detail, QPoint at = {}) {
  xcb_test_fake_input(Connection(), type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? Root() : XCB_NONE,
                      int16_t(at.x()), int16_t(at.y()), 0);
}

// The pointer to a point of the screen.
inline void MovePointer(QPoint global) { FakeInput(XCB_MOTION_NOTIFY, 0, global); }
// Button 1 is the left button, 3 the right one.
inline void PressButton(int button = 1) { FakeInput(XCB_BUTTON_PRESS, uint8_t(button)); }
inline void ReleaseButton(int button = 1) { FakeInput(XCB_BUTTON_RELEASE, uint8_t(button)); }

// The key that gives `keysym` (a Latin-1 character's code, or an X key symbol) without Shift; 0
// when the keyboard has none.
inline xcb_keycode_t KeyOf(xcb_keysym_t keysym) {
  xcb_connection_t* c = Connection();
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
      c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
  xcb_keycode_t found = 0;
  if (r) {
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
    for (int k = 0; k < count && !found; ++k)
      if (syms[k * r->keysyms_per_keycode] == keysym) found = xcb_keycode_t(setup->min_keycode + k);
  }
  free(r);
  return found;
}

// One press and release of the key that gives `keysym`; false when the keyboard has no such key.
inline bool TapKey(xcb_keysym_t keysym) {
  const xcb_keycode_t key = KeyOf(keysym);
  if (!key) return false;
  FakeInput(XCB_KEY_PRESS, key);
  FakeInput(XCB_KEY_RELEASE, key);
  Sync();
  return true;
}

// Keys held together, as a user types Alt+P: each pressed in the order given, then all released in
// the reverse order; false (and nothing typed) when the keyboard lacks one of them.
inline bool TapKeys(std::initializer_list<xcb_keysym_t> keysyms) {
  std::vector<xcb_keycode_t> keys;
  for (xcb_keysym_t k : keysyms) {
    keys.push_back(KeyOf(k));
    if (!keys.back()) return false;
  }
  for (xcb_keycode_t k : keys) FakeInput(XCB_KEY_PRESS, k);
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) FakeInput(XCB_KEY_RELEASE, *k);
  Sync();
  return true;
}

// Key symbols of the keys a test types besides characters.
inline constexpr xcb_keysym_t kShift = 0xffe1, kControl = 0xffe3, kAlt = 0xffe9, kReturn = 0xff0d,
                              kEscape = 0xff1b;

// One press and release of the key that gives `keysym` while the key of `modifier` (kShift,
// kControl, kAlt) is held, as Alt+S is typed; false when the keyboard lacks either key.
inline bool TapWith(xcb_keysym_t modifier, xcb_keysym_t keysym) { return TapKeys({modifier, keysym}); }

// Types `text` (letters, digits and the characters of file names) key by key, Shift held for a
// capital letter and for "_"; false when the keyboard lacks a key.
inline bool TypeText(const std::string& text) {
  for (const char ch : text) {
    const bool capital = ch >= 'A' && ch <= 'Z';
    if (capital || ch == '_') {
      if (!TapWith(kShift, capital ? xcb_keysym_t(ch - 'A' + 'a') : xcb_keysym_t('-'))) return false;
    } else if (!TapKey(xcb_keysym_t(static_cast<unsigned char>(ch)))) {
      return false;
    }
  }
  return true;
}

// A quick drag with the left button, as a hand that moves fast makes it: the press at `from`, one
// move to `to` and the release there, all with the server before the program has seen the first.
inline void QuickDrag(QPoint from, QPoint to) {
  MovePointer(from);
  PressButton();
  MovePointer(to);
  ReleaseButton();
  Sync();
}

// A click of `button` at a point of the screen.
inline void ClickAt(QPoint global, int button = 1) {
  MovePointer(global);
  PressButton(button);
  ReleaseButton(button);
  Sync();
}

// Where a point of a control (in the control's own pixels) lies on the screen as the X server has
// the control's window now, which the window manager may have moved since Qt last heard of it.
inline QPoint ScreenPoint(const QWidget& control, QPoint local) {
  const QWidget& window = *control.window();
  return Where(window).inner + control.mapTo(&window, local);
}

// Whether a control stands on the screen where the program has it: shown, its window mapped, and
// that window where Qt takes it to be. Until then (a window that the window manager still places,
// or whose move the program has not yet handled) a press meant for the control may reach another
// one, or reach it at another point. The pointer acts on a control once this holds.
inline bool InPlace(const QWidget& control) {
  const QWidget& window = *control.window();
  return control.isVisible() && Mapped(window) && Where(window).inner == window.mapToGlobal(QPoint(0, 0));
}

// A click on the middle of `control` once it stands in place (see InPlace); false, and no click,
// when it does not within `ms`.
inline bool ClickOn(QWidget* control, int ms = 30000) {
  const QPointer<QWidget> c(control);
  if (!test::waitFor([&] { return c && InPlace(*c); }, ms)) return false;
  ClickAt(ScreenPoint(*c, c->rect().center()));
  return true;
}

}  // namespace vyro::test::x11
