#pragma once
#include <cstddef>
#include <mutex>
#include <vector>

// Storage for the many long-lived objects of one size that a collection holds (its entries).
//
// A collection's entries are about 1 KiB each, most of it values that stay empty; a large
// collection is made at once by the load, on several threads. Taken from the C library's heap one
// by one, each new 4 KiB page of them is a fault of its own (and a change of the heap's mapping on
// every helper thread), which costs more than the reading of the entries. Here the slots are cut
// from regions of 2 MiB, aligned so that the kernel may back each with one huge page where it
// allows that (the region falls back to ordinary pages where it does not), and each thread takes
// a run of fresh slots at a time, so that taking a slot needs no lock.
//
// A slot given back is kept for the next one taken; the regions are never handed back to the
// system (a collection that was once large is likely to be large again).
namespace vyro::store {

class SlotPool {
 public:
  // Slots of `size` bytes (rounded up to the alignment of any object).
  explicit SlotPool(size_t size);
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;

  // A slot of the pool's size; raises std::bad_alloc when no memory is left.
  void* Take();
  // Gives back a slot taken from this pool, on any thread (nothing for nullptr).
  void Give(void* slot) noexcept;
  // Makes ready the regions that `count` slots need beyond those the pool ever made, their memory
  // brought in on several threads at once: a region's first touch fills its whole page, which
  // holds up every thread that takes slots from it. A region that cannot be made is left to be
  // made when a slot needs it.
  void Reserve(size_t count) noexcept;

  size_t size() const { return size_; }
  // The slots of every region made so far (used, given back, or ready).
  size_t made() {
    std::lock_guard<std::mutex> lock(mutex_);
    return made_;
  }

  // The size of a region, and the number of fresh slots a thread takes at a time.
  static constexpr size_t kRegion = size_t(2) << 20;
  static constexpr size_t kRun = 32;

 private:
  friend struct ThreadSlots;
  struct FreeSlot {
    FreeSlot* next;
  };
  // Up to `want` slots for the calling thread: given-back slots first (onto `*freed`, as a list),
  // else a run of fresh ones (as [*from, *to)).
  void Refill(size_t want, FreeSlot** freed, char** from, char** to);

  const size_t size_;
  std::mutex mutex_;
  FreeSlot* free_ = nullptr;       // slots given back
  char* next_ = nullptr;           // fresh slots of the current region
  char* end_ = nullptr;
  std::vector<char*> ready_;       // regions made ready and not yet used
  size_t made_ = 0;                // the slots of every region made so far
};

}  // namespace vyro::store
