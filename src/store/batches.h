#pragma once
#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// Work on many entries at once, for the load's reading and file tests and for the analysis of a
// whole collection's files: the one way the store spreads a loop over threads.
namespace vyro::store {

// Runs work(k) for k in [0, count) in batches on up to eight threads (this one among them) while
// go(k) allows: a batch whose first k it refuses, and every later one, is not started. Each
// thread's `work` (which raises nothing) is made by makeWork() on that thread; a thread that
// cannot make it takes no batch. A thread is made for every `perThread` items beyond the first
// (a new thread costs about as much as a few hundred small items).
template <class MakeWork, class Go>
void ForEachInBatches(int count, MakeWork&& makeWork, Go&& go, int perThread = 256) {
  constexpr int kBatch = 64;
  std::atomic<int> next{0};
  auto run = [&]() -> std::exception_ptr {
    try {
      auto work = makeWork();
      for (;;) {
        const int from = next.fetch_add(kBatch);
        if (from >= count || !go(from)) return nullptr;
        const int to = std::min(count, from + kBatch);
        for (int k = from; k < to && go(k); ++k) work(k);
      }
    } catch (...) {
      return std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  // A small collection is read on this thread alone.
  const int wanted = int(std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 8));
  const int helpersWanted = std::min(wanted, count / std::max(perThread, kBatch) + 1) - 1;
  try {
    for (int t = 0; t < helpersWanted; ++t) helpers.emplace_back([&run] { run(); });
  } catch (const std::system_error&) {
    // Fewer helpers: this thread does the rest.
  }
  const std::exception_ptr failure = run();
  for (std::thread& h : helpers) h.join();
  // Work left undone, with nobody to do it.
  if (failure && next.load() < count) std::rethrow_exception(failure);
}

}  // namespace vyro::store
