// The fast sort against a literal reference of the run-wise merge sort it
// replaces: runs built by insertion into a list, then merged through three
// files in the original order. Both must give the same bytes.
#include "tables/sort_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <optional>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace tables {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Table {
  TableLayout layout;
  Bytes bytes;  // header, slots, end mark
};

// Compares two slots on the keys as NUL-terminated texts within their sizes.
int ReferenceCompare(const std::uint8_t* x, const std::uint8_t* y, const std::vector<SortKey>& keys,
                     std::uint32_t slot_size) {
  for (const SortKey& k : keys) {
    for (std::uint32_t i = 0;; ++i) {
      const bool x_end = i >= k.size || k.offset + i >= slot_size - 1;
      const std::uint8_t a = x_end ? 0 : x[1 + k.offset + i];
      const std::uint8_t b = x_end ? 0 : y[1 + k.offset + i];
      if (a != b) return a < b ? -1 : 1;
      if (a == 0) break;
    }
  }
  return 0;
}

// The original algorithm, step by step: runs of S records are read into a
// list by insertion (before the first record not less than it), runs go
// through temp1/temp2/temp3 and each merge takes A's record only when it is
// less.
Bytes ReferenceSort(const Table& t, const std::vector<SortKey>& keys, std::uint32_t S) {
  const std::uint32_t L = t.layout.slot_size;
  std::uint32_t next = 0;
  auto slot = [&](std::uint32_t k) {
    return Bytes(t.bytes.begin() + SlotPosition(t.layout, k),
                 t.bytes.begin() + SlotPosition(t.layout, k) + L);
  };
  std::list<Bytes> run;
  auto read_run = [&]() {
    run.clear();
    std::uint32_t got = 0;
    while (got < S) {
      if (next >= t.layout.record_count) return 0;
      Bytes r = slot(next++);
      auto at = run.begin();
      while (at != run.end() && ReferenceCompare(at->data(), r.data(), keys, L) < 0) ++at;
      run.insert(at, std::move(r));
      ++got;
    }
    return 1;
  };
  auto write_run = [&](std::vector<Bytes>& file) {
    for (const Bytes& r : run) file.push_back(r);
  };
  auto merge = [&](const std::vector<Bytes>& a, const std::vector<Bytes>& b) {
    std::vector<Bytes> out;
    std::size_t ia = 0, ib = 0;
    for (;;) {
      if (ia < a.size() &&
          (ib >= b.size() || ReferenceCompare(a[ia].data(), b[ib].data(), keys, L) < 0))
        out.push_back(a[ia++]);
      else if (ib < b.size())
        out.push_back(b[ib++]);
      else
        break;
    }
    return out;
  };
  std::vector<Bytes> records;
  if (read_run() == 0) {
    write_run(records);
  } else {
    std::vector<Bytes> temp1, temp2;
    write_run(temp1);
    read_run();
    write_run(temp2);
    int more;
    do {
      temp2 = merge(temp1, temp2);
      more = read_run();
      temp1.clear();
      write_run(temp1);
    } while (more == 1);
    records = merge(temp1, temp2);
  }
  Bytes out(t.bytes.begin(), t.bytes.begin() + t.layout.header_size);
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  out.push_back(0);
  return out;
}

// A table of n records of slot size L whose key fields take values from a
// small alphabet (so many keys are equal), some Hangul, some marked deleted.
Table MakeTable(std::uint32_t n, std::uint32_t L, unsigned seed, int alphabet) {
  Table t;
  t.layout = TableLayout{.header_size = 150, .slot_size = L, .record_count = n};
  std::mt19937 random(seed);
  t.bytes.resize(t.layout.header_size);
  for (auto& b : t.bytes) b = static_cast<std::uint8_t>(random());
  for (std::uint32_t k = 0; k < n; ++k) {
    Bytes s(L, 0);
    s[0] = random() % 5 == 0 ? '*' : 0;
    for (std::uint32_t i = 1; i < L; ++i) {
      const int c = static_cast<int>(random() % (alphabet + 2));
      if (c == alphabet)
        s[i] = 0;  // short texts
      else if (c == alphabet + 1)
        s[i] = 0x88 + (random() % 3);  // Hangul lead bytes
      else
        s[i] = static_cast<std::uint8_t>('A' + c);
    }
    t.bytes.insert(t.bytes.end(), s.begin(), s.end());
  }
  t.bytes.push_back(0);
  return t;
}

Bytes FastSort(const Table& t, const std::vector<SortKey>& keys, std::uint64_t budget,
               unsigned threads = 0) {
  harness::TempCwd scratch;
  Bytes out;
  SortOptions options;
  options.memory_budget = budget;
  options.threads = threads;
  options.scratch_dir = scratch.path();
  const ReadAt read = [&](std::uint64_t at, std::span<std::uint8_t> into) {
    if (at + into.size() > t.bytes.size()) return false;
    std::memcpy(into.data(), t.bytes.data() + at, into.size());
    return true;
  };
  const WriteBytes write = [&](std::span<const std::uint8_t> b) {
    out.insert(out.end(), b.begin(), b.end());
    return true;
  };
  EXPECT_EQ(SortTable(t.layout, keys, read, write, options), SortResult::kDone);
  return out;
}

// The run lengths worked out by hand: R + 2 with R = 102400 / (L + 36), or
// 200000 / (L + 36) when that is below 700.
std::uint32_t ExpectedRunLength(std::uint32_t slot_size) {
  switch (slot_size) {
    case 40:
      return 1347 + 2;  // 102400 / 76
    case 150:
      return 1075 + 2;  // 102400 / 186 = 550, so 200000 / 186
  }
  ADD_FAILURE() << "no run length worked out for L " << slot_size;
  return 0;
}

TEST(SortEngine, EqualKeysComeInTheRunWiseOrderAcrossRunBoundaries) {
  // Every key equal, each record tagged with its position: runs 2, 1, 3, 4
  // of S records, each from its last record back to its first.
  for (const std::uint32_t L : {40u, 150u}) {
    const std::uint32_t S = ExpectedRunLength(L);
    const std::uint32_t n = 3 * S + 2;
    Table t;
    t.layout = TableLayout{.header_size = 150, .slot_size = L, .record_count = n};
    t.bytes.assign(t.layout.header_size, 0);
    for (std::uint32_t k = 0; k < n; ++k) {
      Bytes s(L, 0);
      std::memcpy(&s[1], "KEY", 3);
      std::memcpy(&s[20], &k, sizeof k);
      t.bytes.insert(t.bytes.end(), s.begin(), s.end());
    }
    t.bytes.push_back(0);
    std::vector<std::uint32_t> expected;
    for (const std::uint32_t run : {1u, 0u, 2u, 3u})
      for (std::uint32_t k = std::min(n, (run + 1) * S); k-- > run * S;) expected.push_back(k);
    const std::vector<SortKey> keys = {{0, 8}};
    for (const std::uint64_t budget : {std::uint64_t{1} << 30, std::uint64_t{64} * 1024}) {
      const Bytes out = FastSort(t, keys, budget);
      ASSERT_EQ(out.size(), t.bytes.size());
      std::vector<std::uint32_t> order(n);
      for (std::uint32_t k = 0; k < n; ++k)
        std::memcpy(&order[k], &out[t.layout.header_size + k * L + 20], sizeof order[k]);
      EXPECT_EQ(order, expected) << "L " << L << " budget " << budget;
    }
  }
}

TEST(SortEngine, SameBytesAsTheRunWiseMergeSortAroundRunBoundaries) {
  struct Case {
    std::uint32_t slot_size;
    std::vector<SortKey> keys;
  };
  const Case shapes[] = {
      {40, {{0, 3}}},
      {40, {{5, 2}, {0, 4}}},
      {40, {}},
      {150, {{10, 6}, {0, 2}, {100, 60}}},
  };
  for (const Case& shape : shapes) {
    const std::uint32_t S = ExpectedRunLength(shape.slot_size);
    ASSERT_EQ(RunLength(shape.slot_size), S) << "L " << shape.slot_size;
    for (const std::uint32_t n : {0u, 1u, S - 1, S, S + 1, 2 * S, 5 * S + 7}) {
      const Table t = MakeTable(n, shape.slot_size, n * 7 + shape.slot_size, 3);
      const Bytes expected = ReferenceSort(t, shape.keys, S);
      EXPECT_EQ(FastSort(t, shape.keys, std::uint64_t{1} << 30), expected)
          << "L " << shape.slot_size << " n " << n << " keys " << shape.keys.size();
      // A budget of a few hundred records forces the scratch pieces.
      EXPECT_EQ(FastSort(t, shape.keys, 64 * 1024), expected)
          << "external, L " << shape.slot_size << " n " << n;
    }
  }
}

TEST(SortEngine, ManyEqualKeysOverTwentyThousandRecords) {
  const Table t = MakeTable(20000, 40, 99, 2);
  const std::vector<SortKey> keys = {{0, 2}, {3, 1}};
  const Bytes expected = ReferenceSort(t, keys, ExpectedRunLength(40));
  EXPECT_EQ(FastSort(t, keys, std::uint64_t{1} << 30), expected);
  EXPECT_EQ(FastSort(t, keys, 200 * 1024), expected);
  // On three threads: pieces sorted apart and merged unevenly, the output
  // gathered in several rounds of blocks, in memory (4 MiB) and through
  // scratch pieces.
  for (const std::uint64_t budget : {std::uint64_t{4} << 20, std::uint64_t{200} << 10})
    EXPECT_EQ(FastSort(t, keys, budget, 3), expected) << "budget " << budget;
}

TEST(SortEngine, ReadAndWriteFailuresAreReported) {
  const Table t = MakeTable(100, 40, 1, 3);
  const ReadAt short_read = [&](std::uint64_t at, std::span<std::uint8_t> into) {
    return at + into.size() <= 150 + 40 * 50 &&
           (std::memcpy(into.data(), t.bytes.data() + at, into.size()), true);
  };
  const WriteBytes sink = [](std::span<const std::uint8_t>) { return true; };
  EXPECT_EQ(SortTable(t.layout, {}, short_read, sink), SortResult::kReadFailed);
  const ReadAt read = [&](std::uint64_t at, std::span<std::uint8_t> into) {
    std::memcpy(into.data(), t.bytes.data() + at, into.size());
    return true;
  };
  const WriteBytes full_disk = [](std::span<const std::uint8_t>) { return false; };
  EXPECT_EQ(SortTable(t.layout, {}, read, full_disk), SortResult::kWriteFailed);
}

TEST(SortEngine, MemorySizesAsWrittenByHand) {
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"65536", 65536},
      {"64K", 64 << 10},
      {"32M", 32 << 20},
      {"32mib", 32 << 20},
      {"2G", std::uint64_t{2} << 30},
      {"1gb", std::uint64_t{1} << 30},
      {"65535", std::nullopt},  // below the least budget
      {"", std::nullopt},
      {"M", std::nullopt},
      {"-1M", std::nullopt},
      {"32 M", std::nullopt},
      {"1.5G", std::nullopt},
      {"32T", std::nullopt},
      {"99999999999999999999G", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseMemorySize(text), expected) << text;
}

TEST(SortEngine, TheMachineSettingGivesTheMenuSortItsBudget) {
  const std::uint64_t fallback = SortOptions{}.memory_budget;
  ::unsetenv("MODAON_SORT_MEMORY");
  EXPECT_EQ(MachineSortMemory(), fallback);
  ::setenv("MODAON_SORT_MEMORY", "256M", 1);
  EXPECT_EQ(MachineSortMemory(), std::uint64_t{256} << 20);
  ::setenv("MODAON_SORT_MEMORY", "lots", 1);
  EXPECT_EQ(MachineSortMemory(), fallback);
  ::unsetenv("MODAON_SORT_MEMORY");
}

}  // namespace
}  // namespace tables
