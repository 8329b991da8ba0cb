#pragma once
#include <memory>
#include <utility>

namespace vyro::platform {

// The backend a platform layer answers through: the real one, made on first use, unless a test
// installed another. Each layer keeps one slot for its Backend interface.
template <class Backend>
class BackendSlot {
 public:
  using Maker = std::unique_ptr<Backend> (*)();
  explicit BackendSlot(Maker makeReal) : makeReal_(makeReal) {}

  Backend& current() {
    if (installed_) return *installed_;
    if (!real_) real_ = makeReal_();
    return *real_;
  }
  // Installs `backend` (nullptr: the real one again) and hands back the one installed before.
  std::unique_ptr<Backend> exchange(std::unique_ptr<Backend> backend) {
    std::swap(installed_, backend);
    return backend;
  }

 private:
  Maker makeReal_;
  std::unique_ptr<Backend> real_;
  std::unique_ptr<Backend> installed_;
};

}  // namespace vyro::platform
