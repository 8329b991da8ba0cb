#pragma once
// The user's input that reaches the program while a player waits for a clip to open. The wait runs
// the program's other events (paints, timers, answers to the window system); the user's clicks,
// pointer moves, wheel turns, keys and the window manager's close requests are held back meanwhile,
// and handed to their windows, in the order they came, once the program next waits idle for events
// with no open waiting and no box, dialog or menu up: after the command that opened, and after any
// box it showed, so that none of it is dropped as input to a window that a box blocks. Input made
// while a box, dialog or menu was up is that window's: it runs once the program waits idle with that
// window in front again, and is dropped once the window has closed.
//
// What is held is bounded: a key tapped again and again (or repeating while held down) counts once,
// pointer moves count as the last, and past a few dozen events the newer input is dropped; a close
// request runs before everything else and drops what was made after it.
namespace vyro::media {

// Holds the user's input from here until the matching EndHoldingInput (calls nest). Input that
// reaches a window's own event loop opened meanwhile (a box shown by a handler) is that loop's.
void BeginHoldingInput();
void EndHoldingInput();
// Whether input held during an open still waits to be handed on.
bool InputHeld();

class HoldInput {
 public:
  HoldInput() { BeginHoldingInput(); }
  ~HoldInput() { EndHoldingInput(); }
  HoldInput(const HoldInput&) = delete;
  HoldInput& operator=(const HoldInput&) = delete;
};

}  // namespace vyro::media
