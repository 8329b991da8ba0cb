#include "base/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vyro {
namespace {

// Every size, on either side of both limits, gives fresh zeroed memory that can be written whole
// and given back; a region starts on a region boundary.
TEST(LargeMemory, ArraysOfEverySizeAreZeroedWritableAndGivenBack) {
  constexpr size_t kRegion = size_t(2) << 20;
  for (size_t bytes : {kLargeArrayBytes, kLargeArrayBytes + 1, size_t(300) << 10, kLargeRegionBytes - 1,
                       kLargeRegionBytes, kRegion + 1, size_t(5) << 20}) {
    SCOPED_TRACE(bytes);
    auto* p = static_cast<unsigned char*>(AllocateLargeArray(bytes));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[bytes - 1], 0);
    if (bytes >= kLargeRegionBytes) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kRegion, 0u);
    }
    for (size_t i = 0; i < bytes; i += 4096) p[i] = 1;
    p[bytes - 1] = 2;
    FreeLargeArray(p, bytes);
  }
  FreeLargeArray(nullptr, kLargeRegionBytes);  // nothing to give back
}

// A vector that grows from the heap through both kinds of large memory keeps what it holds.
TEST(LargeMemory, AGrowingVectorKeepsItsValuesAcrossEveryKindOfMemory) {
  std::vector<uint64_t, LargeArrayAllocator<uint64_t>> v;
  for (uint64_t i = 0; i < (uint64_t(3) << 20) / sizeof(uint64_t); ++i) v.push_back(i);
  std::vector<uint64_t, LargeArrayAllocator<uint64_t>> copy = v;
  v.clear();
  v.shrink_to_fit();
  ASSERT_EQ(copy.size(), (size_t(3) << 20) / sizeof(uint64_t));
  for (size_t i = 0; i < copy.size(); i += 997) ASSERT_EQ(copy[i], i);
  EXPECT_EQ(copy.back(), copy.size() - 1);
}

}  // namespace
}  // namespace vyro
