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

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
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

// Where the keyboard has `keysym`: its key, and whether Shift gives it (the key's second level);
// key 0 when no key gives it.
struct KeyPlace {
  xcb_keycode_t key = 0;
  bool shift = false;
};
// The keyboard's map as the X server has it: `per` symbols for each of `count` keys from
// `first`; `syms` is empty when the server gave no map.
struct KeyboardMap {
  xcb_keycode_t first = 0;
  int count = 0, per = 0;
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> reply{nullptr, &free};
  const xcb_keysym_t* syms() const { return reply ? xcb_get_keyboard_mapping_keysyms(reply.get()) : nullptr; }
};
inline KeyboardMap ReadKeyboardMap() {
  xcb_connection_t* c = Connection();
  const xcb_setup_t* setup = xcb_get_setup(c);
  KeyboardMap map;
  map.first = setup->min_keycode;
  map.count = setup->max_keycode - setup->min_keycode + 1;
  map.reply.reset(xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, map.first, uint8_t(map.count)),
                                                 nullptr));
  if (map.reply) map.per = map.reply->keysyms_per_keycode;
  return map;
}

inline KeyPlace PlaceOf(xcb_keysym_t keysym) {
  const KeyboardMap map = ReadKeyboardMap();
  KeyPlace found;
  if (const xcb_keysym_t* syms = map.syms()) {
    const int levels = std::min<int>(2, map.per);
    for (int level = 0; level < levels && !found.key; ++level)
      for (int k = 0; k < map.count && !found.key; ++k)
        if (syms[k * map.per + level] == keysym) found = {xcb_keycode_t(map.first + k), level == 1};
  }
  return found;
}

// The key that gives `keysym` (a Latin-1 character's code, or an X key symbol) without Shift; 0
// when the keyboard has none.
inline xcb_keycode_t KeyOf(xcb_keysym_t keysym) {
  const KeyPlace place = PlaceOf(keysym);
  return place.shift ? 0 : place.key;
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

// One press and release of the key that gives `keysym`, made only where the X server has the
// keyboard on `window` itself (a box just come up, say) at that moment; false, and nothing typed,
// where it has it elsewhere. The server is held for the look and the key, so no window manager
// moves the keyboard between them: a window manager that settles the windows of a hide and a show
// can hand the keyboard to another window of the program for a moment after Qt took `window` for
// the active one, and a key the server gives a window that a modal box blocks is lost.
inline bool TapKeyIfItHasTheKeyboard(const QWidget& window, xcb_keysym_t keysym) {
  const xcb_keycode_t key = KeyOf(keysym);
  if (!key) return false;
  xcb_connection_t* c = Connection();
  xcb_grab_server(c);
  xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const bool there = focus && focus->focus == xcb_window_t(window.winId());
  free(focus);
  if (there) {
    FakeInput(XCB_KEY_PRESS, key);
    FakeInput(XCB_KEY_RELEASE, key);
  }
  xcb_ungrab_server(c);
  Sync();
  return there;
}

// Key symbols of the keys a test types besides characters.
inline constexpr xcb_keysym_t kShift = 0xffe1, kControl = 0xffe3, kAlt = 0xffe9, kReturn = 0xff0d,
                              kEscape = 0xff1b;

// One press and release of the key that gives `keysym` while the key of `modifier` (kShift,
// kControl, kAlt) is held, as Alt+S is typed; false when the keyboard lacks either key.
inline bool TapWith(xcb_keysym_t modifier, xcb_keysym_t keysym) { return TapKeys({modifier, keysym}); }

// A character no key gives (Cyrillic, for one) typed as a user's keyboard layout types it: a key
// that gives nothing is given the character and pressed. The key keeps it (the program reads the
// keyboard's map again when it sees the change, later than this press is sent, and must find the
// character there); the next time the character is typed, that key is pressed. False when the
// keyboard has no free key left.
inline bool TapUnmapped(xcb_keysym_t keysym) {
  const KeyboardMap map = ReadKeyboardMap();
  const xcb_keysym_t* syms = map.syms();
  if (!syms) return false;
  const int per = map.per;
  xcb_keycode_t free_key = 0;
  for (int k = map.count - 1; k >= 0 && !free_key; --k) {
    bool empty = true;
    for (int l = 0; l < per; ++l) empty = empty && syms[k * per + l] == 0;
    if (empty) free_key = xcb_keycode_t(map.first + k);
  }
  if (!free_key) return false;
  xcb_connection_t* c = Connection();
  std::vector<xcb_keysym_t> given(size_t(per), 0);
  given[0] = keysym;
  if (per > 1) given[1] = keysym;
  xcb_change_keyboard_mapping(c, 1, free_key, uint8_t(per), given.data());
  Sync();
  FakeInput(XCB_KEY_PRESS, free_key);
  FakeInput(XCB_KEY_RELEASE, free_key);
  Sync();
  return true;
}

// Types `text` (UTF-8: any characters of file names, Cyrillic and quotes among them) key by key,
// Shift held for the characters of a key's second level (capitals, "_", the double quote), a free
// key given a character that no key gives; false when a character cannot be typed.
inline bool TypeText(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto byte = [&](size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u; };
    const unsigned lead = byte(i);
    const int more = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
    unsigned cp = more == 0 ? lead : lead & (0x3fu >> more);
    for (int k = 1; k <= more; ++k) cp = (cp << 6) | (byte(i + size_t(k)) & 0x3fu);
    i += size_t(more) + 1;
    // X's key symbols: Latin-1 by its code, every other character as 0x01000000 and its code.
    const xcb_keysym_t keysym = cp < 0x100 ? xcb_keysym_t(cp) : xcb_keysym_t(0x01000000u | cp);
    const KeyPlace place = PlaceOf(keysym);
    if (!place.key) {
      if (!TapUnmapped(keysym)) return false;
      continue;
    }
    if (place.shift) FakeInput(XCB_KEY_PRESS, KeyOf(kShift));
    FakeInput(XCB_KEY_PRESS, place.key);
    FakeInput(XCB_KEY_RELEASE, place.key);
    if (place.shift) FakeInput(XCB_KEY_RELEASE, KeyOf(kShift));
    Sync();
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

// A double click of the left button at a point of the screen.
inline void DoubleClickAt(QPoint global) {
  MovePointer(global);
  for (int click = 0; click < 2; ++click) {
    PressButton();
    ReleaseButton();
  }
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
