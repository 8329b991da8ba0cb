#pragma once
#include "platform/dialogs/dialogs.h"

namespace vyro::info {

// Runs one step of the information windows' handlers: a step that fails, in any way, is skipped
// and the next one runs. The end of the program is no failure and passes through.
template <class F>
void Step(F&& f) {
  try {
    f();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (...) {
  }
}

}  // namespace vyro::info
