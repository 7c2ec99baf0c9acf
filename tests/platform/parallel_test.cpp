#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace platform {
namespace {

// Every item of [0, count) worked on exactly once.
void ExpectEachItemOnce(std::size_t count) {
  std::vector<std::atomic<int>> seen(count);
  ForEachSlice(count, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) ++seen[i];
  });
  for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(seen[i].load(), 1) << "item " << i;
}

TEST(ForEachSlice, CoversEachItemOnceCallAfterCall) {
  // Short and long runs one after another: the helper threads kept from
  // one call serve the next with another number of slices.
  for (const std::size_t count : {0, 1, 4095, 100000, 9000, 250000, 20000, 100001})
    ExpectEachItemOnce(count);
}

TEST(ForEachSlice, ACallFromWithinASliceOrAnotherThreadStillCoversItsItems) {
  std::atomic<std::size_t> inner{0};
  ForEachSlice(40000, [&](std::size_t begin, std::size_t end) {
    if (begin == 0) ExpectEachItemOnce(50000);
    inner += end - begin;
  });
  EXPECT_EQ(inner.load(), 40000u);
}

}  // namespace
}  // namespace platform
