#include "store/slot_pool.h"

#include "base/large_memory.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace vyro::store {

namespace {

constexpr size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// A fresh region of SlotPool::kRegion bytes on a boundary of its own size, marked for huge pages.
static_assert(SlotPool::kRegion % kLargeRegionSize == 0);
char* MapRegion() { return static_cast<char*>(MapRegions(SlotPool::kRegion)); }

}  // namespace

// The calling thread's slots of one pool: given-back slots and a run of fresh ones. Trivially
// destroyed, so that it may still be asked after the thread's end has handed its slots back.
struct ThreadSlots {
  SlotPool* pool;
  SlotPool::FreeSlot* freed;
  char* from;
  char* to;
  bool ended;  // the thread is ending: every slot goes through the pool's lock

  // Hands the slots held back to their pool.
  void Return() {
    if (!pool) return;
    std::lock_guard<std::mutex> lock(pool->mutex_);
    while (freed) {
      SlotPool::FreeSlot* s = freed;
      freed = s->next;
      s->next = pool->free_;
      pool->free_ = s;
    }
    for (; from != to; from += pool->size_) {
      auto* s = reinterpret_cast<SlotPool::FreeSlot*>(from);
      s->next = pool->free_;
      pool->free_ = s;
    }
    pool = nullptr;
  }
};

namespace {

thread_local ThreadSlots tSlots{};
// Hands the thread's slots back when the thread ends.
struct ThreadEnd {
  void Arm() {}
  ~ThreadEnd() {
    tSlots.Return();
    tSlots.ended = true;
  }
};
thread_local ThreadEnd tEnd;

}  // namespace

SlotPool::SlotPool(size_t size) : size_(RoundUp(size < sizeof(FreeSlot) ? sizeof(FreeSlot) : size, alignof(std::max_align_t))) {}

void SlotPool::Refill(size_t want, FreeSlot** freed, char** from, char** to) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (free_) {
    for (size_t n = 0; n < want && free_; ++n) {
      FreeSlot* s = free_;
      free_ = s->next;
      s->next = *freed;
      *freed = s;
    }
    return;
  }
  if (size_t(end_ - next_) < size_) {
    if (!ready_.empty()) {
      next_ = ready_.back();
      ready_.pop_back();
    } else {
      next_ = MapRegion();
      made_ += kRegion / size_;
    }
    end_ = next_ + kRegion / size_ * size_;
  }
  const size_t fits = size_t(end_ - next_) / size_;
  *from = next_;
  next_ += (want < fits ? want : fits) * size_;
  *to = next_;
}

void* SlotPool::Take() {
  ThreadSlots& t = tSlots;
  if (t.pool != this) {
    if (t.ended) {
      // The thread's end has come: one slot, through the lock.
      FreeSlot* freed = nullptr;
      char *from = nullptr, *to = nullptr;
      Refill(1, &freed, &from, &to);
      return freed ? static_cast<void*>(freed) : from;
    }
    tEnd.Arm();
    t.Return();
    t.pool = this;
  }
  if (!t.freed && t.from == t.to) Refill(kRun, &t.freed, &t.from, &t.to);
  if (t.freed) {
    FreeSlot* s = t.freed;
    t.freed = s->next;
    return s;
  }
  void* s = t.from;
  t.from += size_;
  return s;
}

void SlotPool::Reserve(size_t count) noexcept {
  const size_t perRegion = kRegion / size_;
  size_t regions;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count <= made_) return;
    regions = (count - made_ + perRegion - 1) / perRegion;
    try {
      ready_.reserve(ready_.size() + regions);  // so that they are listed below without fail
    } catch (const std::bad_alloc&) {
      return;
    }
    made_ += regions * perRegion;  // counted now, so that no other reserve makes them again
  }
  std::vector<char*> fresh;
  try {
    fresh.assign(regions, nullptr);
    auto bringIn = [&](size_t from, size_t step) {
      for (size_t r = from; r < regions; r += step) {
        try {
          fresh[r] = MapRegion();
          *static_cast<volatile char*>(fresh[r]) = 0;
        } catch (const std::bad_alloc&) {
        }
      }
    };
    const size_t threads = std::min<size_t>(regions, 8);
    std::vector<std::thread> helpers;
    helpers.reserve(threads);
    try {
      for (size_t t = 1; t < threads; ++t) helpers.emplace_back(bringIn, t, threads);
    } catch (const std::system_error&) {
      // Fewer threads: this one brings in the rest.
    }
    bringIn(0, threads);
    for (size_t t = helpers.size() + 1; t < threads; ++t) bringIn(t, threads);
    for (std::thread& t : helpers) t.join();
  } catch (const std::bad_alloc&) {
  }
  // A region that could not be made is left to be made when a slot needs it (and fail then).
  std::lock_guard<std::mutex> lock(mutex_);
  size_t kept = 0;
  for (char* region : fresh)
    if (region) {
      ready_.push_back(region);
      ++kept;
    }
  made_ -= (regions - kept) * perRegion;
}

void SlotPool::Give(void* slot) noexcept {
  if (!slot) return;
  auto* s = static_cast<FreeSlot*>(slot);
  ThreadSlots& t = tSlots;
  if (t.pool == this) {
    s->next = t.freed;
    t.freed = s;
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  s->next = free_;
  free_ = s;
}

}  // namespace vyro::store
