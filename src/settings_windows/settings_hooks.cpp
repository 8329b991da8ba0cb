/*
 * Gives the settings windows replaceable access to modal display, time and event handling, plus a
 * guard for steps that may fail. The functions look in one shared hooks object on each call, so a
 * hook takes effect as soon as it is set, and an empty one falls back to Qt, the steady clock or
 * the global index.
 */
#include "settings_windows/settings_hooks.h"

#include "platform/dialogs/dialogs.h"
#include "show/show_state.h"
#include "store/error_log.h"

#include <QCoreApplication>

#include <chrono>
#include <exception>

namespace vyro::settings_windows {

SettingsHooks& Hooks() {
  static SettingsHooks hooks;
  return hooks;
}

void ShowModal(QDialog& window) {
  if (Hooks().modal) {
    Hooks().modal(window);
    return;
  }
  window.exec();
}

int64_t NowMs() {
  if (Hooks().nowMs) return Hooks().nowMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Pump() {
  if (Hooks().pump) {
    Hooks().pump();
    return;
  }
  QCoreApplication::processEvents();
}

int16_t CurAnimIdx() { return Hooks().curAnimIdx ? Hooks().curAnimIdx() : gCurAnimIdx; }

// Returns false after logging a failure. ProgramEnded is caught first and rethrown, otherwise the
// handlers below would swallow the program's ending.
bool Step(const char* what, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception& e) {
    SubMain::LogError(std::string("Settings window step \"") + what + "\" failed: " + e.what(), false, false);
  } catch (...) {
    SubMain::LogError(std::string("Settings window step \"") + what + "\" failed", false, false);
  }
  return false;
}

}  // namespace vyro::settings_windows
