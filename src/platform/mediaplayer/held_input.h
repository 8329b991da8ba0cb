#pragma once
// The user's input that reaches the program while a player waits for a clip to open. The wait runs
// the program's other events (paints, timers, answers to the window system); the user's clicks,
// pointer moves, wheel turns, keys and the window manager's close requests are held back meanwhile,
// and handed to their windows, in the order they came, once the command that waited has finished
// and control is back in the event loop it ran from: after any box that command showed. Input
// held for a window that a modal window blocks by then is dropped, as the window system drops it,
// except a close request, which waits until nothing blocks its window and then runs.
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
