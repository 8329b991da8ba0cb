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

// Evaluates the test of such a handler: a test whose evaluation fails counts as met, so the steps
// it guards run, and of an either-or test the first-named branch runs. Write the test in the sense
// in which its guarded steps run.
template <class F>
bool Met(F&& test) {
  try {
    return static_cast<bool>(test());
  } catch (const dialogs::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace vyro::shell
