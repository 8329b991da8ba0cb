#include "base/large_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace vyro {

namespace {

constexpr size_t kRegion = kLargeRegionSize;

constexpr size_t kPage = 4096;

// The size mapped for an array of `bytes`.
constexpr size_t Mapped(size_t bytes) {
  const size_t unit = bytes >= kLargeRegionBytes ? kRegion : kPage;
  return (bytes + unit - 1) / unit * unit;
}

}  // namespace

void ProvidePages(const void* memory, size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
  const auto at = reinterpret_cast<uintptr_t>(memory);
  const uintptr_t from = (at + kPage - 1) & ~(kPage - 1);
  const uintptr_t to = (at + bytes) & ~(kPage - 1);
  if (at != 0 && to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)memory;
  (void)bytes;
#endif
}

void* AllocateLargeArray(size_t bytes) {
  if (bytes > size_t(-1) / 2 - kRegion) throw std::bad_alloc();
  if (bytes < kLargeRegionBytes) {
    const size_t size = Mapped(bytes);
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    ProvidePages(p, size);
    return p;
  }
  return MapRegions(Mapped(bytes));
}

void* MapRegions(size_t size) {
  if (size > size_t(-1) / 2 - kRegion) throw std::bad_alloc();
  // One region more than needed, so that the memory can start on a region boundary; the parts
  // before and after are given back at once.
  const size_t span = size + kRegion;
  void* p = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t start = uintptr_t(p);
  const uintptr_t aligned = (start + kRegion - 1) & ~uintptr_t(kRegion - 1);
  if (aligned > start) ::munmap(p, aligned - start);
  if (const size_t tail = start + span - (aligned + size)) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);  // refused harmlessly where off
  return reinterpret_cast<void*>(aligned);
}

void FreeLargeArray(void* memory, size_t bytes) noexcept {
  if (memory) ::munmap(memory, Mapped(bytes));
}

}  // namespace vyro
