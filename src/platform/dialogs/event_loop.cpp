// The application's event loop and the work done at the application object's end: the one part of
// the dialogs' logic that calls Qt, in a file of its own so that a program which only uses the
// boxes' logic (a program that loads and saves collections) does not load QtCore for it.
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <vector>

namespace vyro::dialogs {

namespace {
std::vector<void (*)()>& applicationEndActions() {
  static std::vector<void (*)()> actions;
  return actions;
}
bool gApplicationEndHooked = false;
std::atomic<bool> gLoopRunning{false};
}  // namespace

int RunEventLoop() {
  gLoopRunning = true;
  const int code = QCoreApplication::exec();
  gLoopRunning = false;
  return code;
}

bool EventLoopRunning() { return gLoopRunning; }

void AtApplicationEnd(void (*action)()) {
  std::vector<void (*)()>& actions = applicationEndActions();
  if (std::find(actions.begin(), actions.end(), action) == actions.end()) actions.push_back(action);
  // The application object runs it as it is destroyed.
  if (!gApplicationEndHooked) {
    qAddPostRoutine(&RunApplicationEnd);
    gApplicationEndHooked = true;
  }
}

void RunApplicationEnd() {
  gApplicationEndHooked = false;
  std::vector<void (*)()>& actions = applicationEndActions();
  while (!actions.empty()) {
    void (*action)() = actions.back();
    actions.pop_back();
    action();
  }
}

}  // namespace vyro::dialogs
