#pragma once
#include <memory>
#include <utility>

namespace vyro::platform {

// Installs a simulated backend for the scope of a test and puts back the one in force before.
// `Exchange` is the layer's own exchange(): it installs a backend and hands back the previous one.
template <class Simulated, class Backend,
          std::unique_ptr<Backend> (*Exchange)(std::unique_ptr<Backend>)>
class ScopedSimulation {
 public:
  ScopedSimulation() {
    auto sim = std::make_unique<Simulated>();
    sim_ = sim.get();
    previous_ = Exchange(std::move(sim));
  }
  ~ScopedSimulation() { Exchange(std::move(previous_)); }
  ScopedSimulation(const ScopedSimulation&) = delete;
  ScopedSimulation& operator=(const ScopedSimulation&) = delete;

  Simulated& sim() { return *sim_; }
  Simulated* operator->() { return sim_; }

 private:
  Simulated* sim_;
  std::unique_ptr<Backend> previous_;
};

}  // namespace vyro::platform
