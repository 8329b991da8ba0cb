// The pool the collection's entries come from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "store/collection.h"
#include "store/slot_pool.h"

namespace vyro {
namespace {

TEST(SlotPool, SlotsTakenOnManyThreadsAreDistinctAlignedAndReusedWhenGivenBack) {
  store::SlotPool pool(1000);
  ASSERT_EQ(pool.size() % alignof(std::max_align_t), 0u);
  ASSERT_GE(pool.size(), 1000u);
  // More slots than one region holds, taken on several threads at once, each filled whole.
  constexpr int kThreads = 6, kEach = 700;
  std::vector<std::vector<void*>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        void* s = pool.Take();
        std::memset(s, t + 1, pool.size());
        taken[size_t(t)].push_back(s);
      }
    });
  for (std::thread& t : threads) t.join();
  std::set<uintptr_t> starts;
  for (int t = 0; t < kThreads; ++t)
    for (void* s : taken[size_t(t)]) {
      EXPECT_EQ(uintptr_t(s) % alignof(std::max_align_t), 0u);
      const auto* bytes = static_cast<const unsigned char*>(s);
      ASSERT_TRUE(std::all_of(bytes, bytes + pool.size(), [&](unsigned char b) { return b == t + 1; }))
          << "a slot was handed out twice";
      starts.insert(uintptr_t(s));
    }
  ASSERT_EQ(starts.size(), size_t(kThreads * kEach));
  // No two slots overlap.
  for (auto it = starts.begin(); std::next(it) != starts.end(); ++it) ASSERT_GE(*std::next(it) - *it, pool.size());

  // Given back on this thread (the threads that took them have ended, handing back the fresh
  // slots they still held): as many taken again all lie in the regions used before.
  std::set<uintptr_t> regions;
  for (uintptr_t s : starts) regions.insert(s & ~uintptr_t(store::SlotPool::kRegion - 1));
  for (auto& list : taken)
    for (void* s : list) pool.Give(s);
  std::set<uintptr_t> again;
  std::thread([&] {
    for (int i = 0; i < kThreads * kEach; ++i) again.insert(uintptr_t(pool.Take()));
  }).join();
  EXPECT_EQ(again.size(), size_t(kThreads * kEach));
  for (uintptr_t s : again) ASSERT_EQ(regions.count(s & ~uintptr_t(store::SlotPool::kRegion - 1)), 1u);
}

TEST(SlotPool, EntriesComeAndGoOnAnyThread) {
  // Entries made on helper threads (as the load makes them) and dropped on this one, and the
  // other way round, keep their values.
  Collection<Movie> entries;
  std::vector<std::unique_ptr<Movie>> made(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < made.size(); ++t)
    threads.emplace_back([&, t] {
      made[t] = std::make_unique<Movie>();
      made[t]->MovieName("clip" + std::to_string(t) + ".mpg");
    });
  for (std::thread& t : threads) t.join();
  for (auto& m : made) entries.Add(std::move(m));
  ASSERT_EQ(entries.Count(), 4);
  EXPECT_EQ(entries(3).MovieName(), "clip2.mpg");
  entries.Remove(1);
  auto late = std::make_unique<Movie>();
  late->MovieName("late.mpg");
  std::thread([moved = std::move(late)]() mutable { moved.reset(); }).join();
  entries.Clear();
}

TEST(SlotPool, RoomMadeReadyServesTheSlotsAndIsNeverMadeTwice) {
  store::SlotPool pool(1000);
  const size_t perRegion = store::SlotPool::kRegion / pool.size();
  const size_t count = perRegion * 2 + perRegion / 2;  // two regions and a half
  auto regionsOf = [&](size_t slotCount) {
    std::set<uintptr_t> regions;
    std::thread([&] {
      for (size_t i = 0; i < slotCount; ++i) {
        void* s = pool.Take();
        std::memset(s, 0x5A, pool.size());
        regions.insert(uintptr_t(s) & ~uintptr_t(store::SlotPool::kRegion - 1));
      }
    }).join();
    return regions;
  };
  pool.Reserve(count);
  EXPECT_EQ(pool.made(), 3 * perRegion);
  pool.Reserve(count / 2);  // ready already: nothing more
  EXPECT_EQ(pool.made(), 3 * perRegion);
  const std::set<uintptr_t> first = regionsOf(count);
  EXPECT_EQ(first.size(), 3u);  // the slots came from the room made ready
  EXPECT_EQ(pool.made(), 3 * perRegion);
  // Room for more than was ever made: only the regions missing are made.
  pool.Reserve(2 * count);
  EXPECT_EQ(pool.made(), 5 * perRegion);
  const std::set<uintptr_t> both = regionsOf(count);
  EXPECT_EQ(pool.made(), 5 * perRegion);
  std::set<uintptr_t> all = first;
  all.insert(both.begin(), both.end());
  EXPECT_EQ(all.size(), 5u);
}

}  // namespace
}  // namespace vyro
