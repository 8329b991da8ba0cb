#pragma once
// The user's input that reaches the program while a player waits for a clip to open. The wait runs
// the program's other events (paints, timers, answers to the window system); the user's clicks,
// pointer moves, wheel turns, keys and the window manager's close requests are held back meanwhile,
// and handed to their windows, in the order they came, once the program next waits idle for events
// with no box, dialog or menu up: after the command that opened, and after any box it showed, so
// that none of it is dropped as input to a window that a box blocks, the close request no more
// than a click.
namespace vyro::media {

// Holds the user's input from here until the matching EndHoldingInput (calls nest). Input that
// reaches a window's own event loop opened meanwhile (a box shown by a handler) is that loop's.
void BeginHoldingInput();
void EndHoldingInput();

class HoldInput {
 public:
  HoldInput() { BeginHoldingInput(); }
  ~HoldInput() { EndHoldingInput(); }
  HoldInput(const HoldInput&) = delete;
  HoldInput& operator=(const HoldInput&) = delete;
};

}  // namespace vyro::media
