#pragma once
#include "platform/dialogs/dialogs.h"

#include <exception>

namespace vyro::shell {

// Runs one step of a handler that goes on after a failing step: a failure skips the step and the
// next one runs. The end of the program is no failure and passes through.
template <class F>
void Skip(F&& f) {
  try {
    f();
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
  }
}

}  // namespace vyro::shell
