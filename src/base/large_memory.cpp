#include "base/large_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace vyro {

namespace {

constexpr size_t kRegion = size_t(2) << 20;

constexpr size_t Regions(size_t bytes) { return (bytes + kRegion - 1) / kRegion * kRegion; }

}  // namespace

void* AllocateLargeArray(size_t bytes) {
  if (bytes > size_t(-1) / 2 - kRegion) throw std::bad_alloc();
  const size_t size = Regions(bytes);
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
  if (memory) ::munmap(memory, Regions(bytes));
}

}  // namespace vyro
