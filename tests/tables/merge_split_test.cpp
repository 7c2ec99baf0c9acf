// The merge and split engines on small tables: the order of the merge, what
// a condition leaves out, and the counts.
#include "tables/merge_split.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tables {
namespace {

constexpr std::uint32_t kHeader = 5, kSlot = 8;  // a key of up to 6 bytes a record

struct Table {
  TableLayout layout;
  std::vector<std::uint8_t> bytes;
};

// "AB*" is the key AB marked deleted.
Table Make(const std::vector<std::string>& keys) {
  Table t;
  t.layout = {kHeader, kSlot, static_cast<std::uint32_t>(keys.size())};
  t.bytes.assign(kHeader, 'H');
  for (const std::string& k : keys) {
    std::vector<std::uint8_t> slot(kSlot, 0);
    const bool deleted = !k.empty() && k.back() == '*';
    slot[0] = deleted ? '*' : 0;
    std::memcpy(slot.data() + 1, k.data(), k.size() - (deleted ? 1 : 0));
    t.bytes.insert(t.bytes.end(), slot.begin(), slot.end());
  }
  t.bytes.push_back(0);
  return t;
}

ReadAt Reader(const Table& t) {
  return [&t](std::uint64_t at, std::span<std::uint8_t> out) {
    if (at + out.size() > t.bytes.size()) return false;
    std::memcpy(out.data(), t.bytes.data() + at, out.size());
    return true;
  };
}

// The keys the output holds, "*" behind marked ones; empty when nothing was written.
std::vector<std::string> Keys(const std::vector<std::uint8_t>& out) {
  std::vector<std::string> keys;
  for (std::size_t at = kHeader; at + kSlot <= out.size(); at += kSlot) {
    const char* key = reinterpret_cast<const char*>(out.data() + at + 1);
    keys.push_back(std::string(key, strnlen(key, kSlot - 1)) + (out[at] == '*' ? "*" : ""));
  }
  return keys;
}

SlotMatches KeyStartsWith(char c) {
  return [c](std::span<const std::uint8_t> slot) { return slot[1] == c; };
}

TEST(MergeTables, CasesOfTheMergeAndItsCondition) {
  const struct {
    const char* what;
    std::vector<std::string> p, q;
    SlotMatches matches;
    RecordsWritten written;
    std::vector<std::string> keys;
  } cases[] = {
      {"two sorted files merge sorted, the other file's equal record first",
       {"A", "C", "E"},
       {"B", "C*", "F"},
       {},
       6,
       {"A", "B", "C*", "C", "E", "F"}},
      {"the other file's single record before all of the work file's",
       {"M", "N"},
       {"A"},
       {},
       3,
       {"A", "M", "N"}},
      {"a condition leaves out a file's last record",
       {"B1", "B2", "X"},
       {"B3", "Y"},
       KeyStartsWith('B'),
       3,
       {"B1", "B2", "B3"}},
      {"no match in one file writes nothing though the other matches",
       {"B1"},
       {"X1", "X2"},
       KeyStartsWith('B'),
       0,
       {}},
      {"deleted records stay deleted", {"A*"}, {"B*"}, {}, 2, {"A*", "B*"}},
  };
  for (const auto& c : cases) {
    const Table p = Make(c.p), q = Make(c.q);
    std::vector<std::uint8_t> out;
    const RecordsWritten written =
        MergeTables(p.layout, Reader(p), q.layout, Reader(q), SortKey{0, 6}, c.matches,
                    [&](std::span<const std::uint8_t> b) {
                      out.insert(out.end(), b.begin(), b.end());
                      return true;
                    });
    EXPECT_EQ(written, c.written) << c.what;
    if (written > 0) {
      EXPECT_EQ(Keys(out), c.keys) << c.what;
      EXPECT_EQ(out.size(), kHeader + c.keys.size() * kSlot + 1) << c.what << ": the end mark";
    }
  }
}

TEST(SplitTable, CopiesTheMatchingRecordsInFileOrder) {
  const Table t = Make({"B2", "A", "B1*", "C"});
  std::vector<std::uint8_t> out;
  const auto keep = [&](std::span<const std::uint8_t> b) {
    out.insert(out.end(), b.begin(), b.end());
    return true;
  };
  EXPECT_EQ(SplitTable(t.layout, Reader(t), KeyStartsWith('B'), keep), 2);
  EXPECT_EQ(Keys(out), (std::vector<std::string>{"B2", "B1*"}));
  out.clear();
  EXPECT_EQ(SplitTable(t.layout, Reader(t), KeyStartsWith('Z'), keep), 0);
  // A write that fails is a failure, never a partial success.
  EXPECT_EQ(SplitTable(t.layout, Reader(t), KeyStartsWith('B'),
                       [](std::span<const std::uint8_t>) { return false; }),
            kOutputWriteFailed);
}

// The first field's texts end at their NUL: bytes left behind it by an
// earlier, longer value do not count, so equal texts keep the merge's order
// (the other file's record first).
TEST(MergeTables, FirstFieldsCompareOnlyUpToTheirEnd) {
  const Table p = Make({std::string("AB\0X", 4)}), q = Make({std::string("AB\0Y", 4), "AC"});
  std::vector<std::uint8_t> out;
  ASSERT_EQ(MergeTables(p.layout, Reader(p), q.layout, Reader(q), SortKey{0, 6}, {},
                        [&](std::span<const std::uint8_t> b) {
                          out.insert(out.end(), b.begin(), b.end());
                          return true;
                        }),
            3);
  EXPECT_EQ(Keys(out), (std::vector<std::string>{"AB", "AB", "AC"}));
  EXPECT_EQ(out[kHeader + 4], 'Y');
  EXPECT_EQ(out[kHeader + kSlot + 4], 'X');
}

// A read that fails (of the header, or part way through an input) fails the
// whole command as a read failure, whichever input it is; nothing counts as
// written.
TEST(MergeSplit, AReadErrorInAnInputIsAFailure) {
  const Table p = Make({"A", "B", "C"}), q = Make({"B", "D"});
  const auto failing_after = [](const Table& t, std::uint64_t limit) -> ReadAt {
    return [&t, limit](std::uint64_t at, std::span<std::uint8_t> out) {
      return at + out.size() <= limit && Reader(t)(at, out);
    };
  };
  const auto keep = [](std::span<const std::uint8_t>) { return true; };
  EXPECT_EQ(SplitTable(p.layout, failing_after(p, 0), {}, keep), kInputReadFailed);
  EXPECT_EQ(SplitTable(p.layout, failing_after(p, kHeader + kSlot), {}, keep), kInputReadFailed);
  EXPECT_EQ(SplitTable(p.layout, failing_after(p, kHeader + kSlot), KeyStartsWith('Z'), keep),
            kInputReadFailed);
  EXPECT_EQ(MergeTables(p.layout, failing_after(p, kHeader + kSlot), q.layout, Reader(q),
                        SortKey{0, 6}, {}, keep),
            kInputReadFailed);
  EXPECT_EQ(MergeTables(p.layout, Reader(p), q.layout, failing_after(q, kHeader + kSlot),
                        SortKey{0, 6}, {}, keep),
            kInputReadFailed);
}

}  // namespace
}  // namespace tables
