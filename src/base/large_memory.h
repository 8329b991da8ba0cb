#pragma once
#include <cstddef>
#include <new>

// Memory for large arrays that are filled at once (the index of a large collection file, the
// entries read on the way in). Each new 4 KiB page is a fault of its own, and on a virtual machine
// a fault costs more than filling the page does; a large array here comes from a region of whole
// 2 MiB pages instead, which the kernel may back with one huge page each (where it has them off,
// the region falls back to ordinary pages and costs what the C library's heap would). Smaller
// arrays come from the ordinary heap.
namespace vyro {

// Arrays of at least this many bytes are taken from AllocateLargeArray.
inline constexpr size_t kLargeArrayBytes = size_t(128) << 10;
// From this size on they come in whole 2 MiB regions; a smaller one has its own pages provided in
// one call instead (a region would have the kernel clear many more pages than it uses).
inline constexpr size_t kLargeRegionBytes = size_t(1) << 20;

// Makes the kernel provide the fresh pages within [memory, memory + bytes) in one call, instead of
// one fault for each on its first write. The contents stay as they are; a kernel without the
// request leaves it to the writes.
void ProvidePages(const void* memory, size_t bytes) noexcept;

// The size of a region: what the kernel may back with one huge page.
inline constexpr size_t kLargeRegionSize = size_t(2) << 20;

// `bytes` (a multiple of kLargeRegionSize) of fresh memory in whole regions, starting on a region
// boundary and marked for huge pages (refused harmlessly where the kernel has them off); raises
// std::bad_alloc when none is left. Given back with munmap.
void* MapRegions(size_t bytes);

// `bytes` of memory, aligned for any object; raises std::bad_alloc when none is left.
void* AllocateLargeArray(size_t bytes);
// Gives back memory from AllocateLargeArray of the same size (nothing for nullptr).
void FreeLargeArray(void* memory, size_t bytes) noexcept;

// A standard allocator that takes arrays of kLargeArrayBytes and more from AllocateLargeArray.
template <class T>
struct LargeArrayAllocator {
  using value_type = T;
  LargeArrayAllocator() = default;
  template <class U>
  LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    const size_t bytes = n * sizeof(T);
    return static_cast<T*>(bytes >= kLargeArrayBytes ? AllocateLargeArray(bytes) : ::operator new(bytes));
  }
  void deallocate(T* p, size_t n) noexcept {
    const size_t bytes = n * sizeof(T);
    if (bytes >= kLargeArrayBytes)
      FreeLargeArray(p, bytes);
    else
      ::operator delete(p);
  }
  template <class U>
  bool operator==(const LargeArrayAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace vyro
