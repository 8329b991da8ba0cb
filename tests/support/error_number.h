#pragma once
#include <functional>

#include "base/error.h"

namespace vyro::test {

// The number of the Error that `f` raises; 0 when it raises none.
inline int ErrorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

}  // namespace vyro::test
