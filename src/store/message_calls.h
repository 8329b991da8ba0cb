#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The store's calls of the player's message window, without the window: the store shows its
// messages through these, and the window itself (store/message_window.h) is put behind them in
// every program that links the windows' library.
namespace vyro {

namespace SubMain {
// Fills and shows the message window: modal (returns when it is left) when `modeless` is 0, else
// not modal (returns at once).
void ShowMessageWindow(const std::string& message, const std::string& caption, const std::string& heading,
                       int16_t modeless);
// Offers to fetch a missing codec after the preview player failed to load the entry `name`.
void PromptCodecDownload(const std::string& name, const std::string& errorText);
}  // namespace SubMain

// What shows a message window on the screen; without one (a program that has no windows, or no
// screen) a message goes to standard error.
using MessageWindowShower = void (*)(const std::string& message, const std::string& caption,
                                     const std::string& heading, int16_t modeless);
void SetMessageWindowShower(MessageWindowShower shower);

// What a message window showed, for tests and for programs without a screen.
struct MessageWindowShown {
  std::string message, caption, heading;
  bool modal = true;
};
// While one exists, SubMain::ShowMessageWindow records each window here instead of showing it
// (a modal one is left at once, as if continued). Nests; the innermost records.
class ScopedMessageCapture {
 public:
  ScopedMessageCapture();
  ~ScopedMessageCapture();
  ScopedMessageCapture(const ScopedMessageCapture&) = delete;
  ScopedMessageCapture& operator=(const ScopedMessageCapture&) = delete;
  std::vector<MessageWindowShown> shown;

 private:
  ScopedMessageCapture* previous_;
};

}  // namespace vyro
