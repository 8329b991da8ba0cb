#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

// What the settings windows ask of the world around them, behind functions that tests replace:
// the modal showing of a window, the clock and the event pump of their bounded waits, and the
// animation clip last started.
namespace vyro::settings_windows {

struct SettingsHooks {
  // Shows `window` modally and returns when it has been hidden. Empty: QDialog::exec.
  std::function<void(QDialog& window)> modal;
  // Milliseconds of a monotonic clock, and one pass of the event loop, for the waits. Empty: the
  // steady clock and QCoreApplication::processEvents.
  std::function<int64_t()> nowMs;
  std::function<void()> pump;
  // The number of the animation clip last started (0 before the first). Empty: the animation's own
  // gCurAnimIdx (show/show_state.h), the one value the presenter sets.
  std::function<int16_t()> curAnimIdx;
};

SettingsHooks& Hooks();

// Through the hooks.
void ShowModal(QDialog& window);
int64_t NowMs();
void Pump();
int16_t CurAnimIdx();

// Runs one step of a handler: a step that fails (an exception) is logged and skipped, and the
// handler goes on. False when it failed.
bool Step(const char* what, const std::function<void()>& step);

}  // namespace vyro::settings_windows
