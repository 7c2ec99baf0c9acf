/*
 * Runs the ten-record window over a .MOX table, and the marking, rewriting and appending of
 * records, against real files. The tests build a table's bytes, load them into the one work file
 * that Work() returns, make their moves or changes, and then compare the window's nodes or the
 * file read back from disk. Records are numbered from 1, and a record's mark is the last byte of
 * the slot or header before it, so a slot is L - 1 value bytes followed by the next record's mark.
 * An append relies on its caller having raised record_count first, and a rewrite takes its target
 * from current_record.
 */
#include "tables/record_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "file_size_limit.h"
#include "hangul/input/line_editor.h"
#include "harness/harness.h"
#include "harness/write_error.h"
#include "table_builder.h"
#include "tables/delete_marks.h"
#include "tables/mox_load.h"

namespace tables {
namespace {

using test_support::Layout;
using test_support::TableBytes;

struct HeaderKind {
  const char* what;
  int fields;
  Layout layout;
  // Where record 1's value bytes begin. A field adds 92 bytes to the header: (1409 - 213) / 13 =
  // 92 in the current layout, and 8 + 3 * 92 = 284 in the older one.
  std::uint32_t data_start;
};
const HeaderKind kHeaderKinds[] = {
    {"one field", 1, Layout::kCurrent, 213},
    {"fourteen fields", 14, Layout::kCurrent, 1409},
    {"older layout", 3, Layout::kOlder, 284},
};

class RecordWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::ResetAll();
    ResetWorkFile();
  }
  // TearDown runs before cwd_ is destroyed, so the work file is reset while its directory still
  // exists.
  void TearDown() override { ResetWorkFile(); }

  // Loading by bare name depends on cwd_ having made its directory the current one. ASSERT_EQ
  // needs a function returning void, and on failure it leaves Load, not the calling test.
  void Load(const std::string& bytes) {
    cwd_.WriteFile("T.MOX", bytes);
    ASSERT_EQ(LoadMoxFile("T.MOX", false, nullptr), LoadFailure::kNone);
  }
  // Reads the disk again on every call, so a comparison sees what was really written and not what
  // the window holds.
  std::string File() const { return cwd_.ReadFile("T.MOX"); }

  harness::TempCwd cwd_;
};

enum class Move { kNone, kFirst, kNext, kPrevious, kLast, kAt, kEndingAt };

// Turns a table row into a call. For kNext and kPrevious, arg is the record to move from and must
// be in the present window, otherwise from stays null; for kAt and kEndingAt it is the target
// itself.
RecordNode* Apply(Move move, std::uint32_t arg) {
  const RecordWindow& window = Work().window;
  RecordNode* from = nullptr;
  for (int i = 0; i < window.Count(); ++i)
    if (window.Node(i)->record == arg) from = window.Node(i);
  switch (move) {
    case Move::kNone:
      return nullptr;
    case Move::kFirst:
      return WindowFirst();
    case Move::kNext:
      return WindowNext(from);
    case Move::kPrevious:
      return WindowPrevious(from);
    case Move::kLast:
      return WindowLast();
    case Move::kAt:
      return WindowAtRecord(arg);
    case Move::kEndingAt:
      return WindowEndingAt(arg);
  }
  return nullptr;
}

// The rows fix where a reread window lies. Next starts it at the record reached but pulls it back
// to keep ten: from 10 of 15 it holds 6-15, not 11-15. Previous ends it at the record reached but
// stretches it near the top: from 6 it holds 1-10. WindowAtRecord does not pull back, so record 12
// of 15 gives the short window 12-15.
TEST_F(RecordWindowTest, WindowMoves) {
  const struct {
    const char* what;
    std::uint32_t records;
    Move setup;
    std::uint32_t setup_arg;
    Move move;
    std::uint32_t arg;          // the record moved from, or k
    // Zero can stand for null because record numbers start at 1.
    std::uint32_t lands;        // 0: null
    std::uint32_t first, last;  // the window afterwards (0, 0: empty)
  } cases[] = {
      {"few records: first", 5, Move::kNone, 0, Move::kFirst, 0, 1, 1, 5},
      {"few records: next inside", 5, Move::kFirst, 0, Move::kNext, 4, 5, 1, 5},
      {"few records: next past the last", 5, Move::kFirst, 0, Move::kNext, 5, 0, 1, 5},
      {"few records: last", 5, Move::kNone, 0, Move::kLast, 0, 5, 1, 5},
      {"few records: previous from 1", 5, Move::kFirst, 0, Move::kPrevious, 1, 0, 1, 5},
      {"no records: first", 0, Move::kNone, 0, Move::kFirst, 0, 0, 0, 0},
      {"no records: last", 0, Move::kNone, 0, Move::kLast, 0, 0, 0, 0},
      {"next from 10 of 15", 15, Move::kFirst, 0, Move::kNext, 10, 11, 6, 15},
      {"next from 20 of 25", 25, Move::kAt, 11, Move::kNext, 20, 21, 16, 25},
      {"next from 30 of 40", 40, Move::kAt, 21, Move::kNext, 30, 31, 31, 40},
      {"next from the last of 25", 25, Move::kAt, 16, Move::kNext, 25, 0, 16, 25},
      {"previous from 11 of 25", 25, Move::kAt, 11, Move::kPrevious, 11, 10, 1, 10},
      {"previous from 6 of a 6-15 window", 15, Move::kAt, 6, Move::kPrevious, 6, 5, 1, 10},
      {"previous from 21 of 40", 40, Move::kAt, 21, Move::kPrevious, 21, 20, 11, 20},
      {"previous inside", 15, Move::kAt, 6, Move::kPrevious, 9, 8, 6, 15},
      {"previous from a short window 12-15", 15, Move::kAt, 12, Move::kPrevious, 12, 11, 2, 11},
      {"previous from a short window 5-8", 8, Move::kAt, 5, Move::kPrevious, 5, 4, 1, 8},
      {"last of 25", 25, Move::kFirst, 0, Move::kLast, 0, 25, 16, 25},
      {"last with the window already there", 25, Move::kAt, 16, Move::kLast, 0, 25, 16, 25},
      {"at record 7", 25, Move::kNone, 0, Move::kAt, 7, 7, 7, 16},
      {"at record 0", 25, Move::kNone, 0, Move::kAt, 0, 0, 0, 0},
      {"at a record past N", 25, Move::kNone, 0, Move::kAt, 26, 0, 0, 0},
      {"ending at 15 of 25", 25, Move::kNone, 0, Move::kEndingAt, 15, 15, 6, 15},
      {"ending at 3 of 25", 25, Move::kNone, 0, Move::kEndingAt, 3, 3, 1, 10},
      {"ending at 10 of 10", 10, Move::kNone, 0, Move::kEndingAt, 10, 10, 1, 10},
  };
  for (const auto& kind : kHeaderKinds) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.what) + ": " + c.what);
      // Loading afresh for each row keeps the window left by one row from deciding the next.
      Load(TableBytes(kind.fields, kind.layout, c.records));
      ASSERT_EQ(Work().data_start, kind.data_start);
      Apply(c.setup, c.setup_arg);
      const RecordNode* node = Apply(c.move, c.arg);
      if (c.lands == 0) {
        EXPECT_EQ(node, nullptr);
      } else {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->record, c.lands);
        EXPECT_EQ(FieldText(node->buffer, 0), "R" + std::to_string(c.lands));
      }
      const RecordWindow& window = Work().window;
      // An empty window needs its own branch: 0 - 0 + 1 below would ask for one node.
      if (c.first == 0) {
        EXPECT_EQ(window.Count(), 0);
        continue;
      }
      ASSERT_EQ(window.Count(), static_cast<int>(c.last - c.first + 1));
      for (int i = 0; i < window.Count(); ++i) {
        EXPECT_EQ(window.Node(i)->record, c.first + static_cast<std::uint32_t>(i));
        EXPECT_EQ(FieldText(window.Node(i)->buffer, 0), "R" + std::to_string(c.first + i));
        // At the two ends this asks for Node(-1) and Node(Count()), so Node has to accept an index
        // one step outside the window, and the end links must equal what it returns there.
        EXPECT_EQ(window.Node(i)->previous, window.Node(i - 1)) << i;
        EXPECT_EQ(window.Node(i)->next, window.Node(i + 1)) << i;
      }
    }
  }
}

// The window hands its nodes out again when it is reread: whatever a caller
// wrote into their buffers, each reread node holds its record's value bytes
// as the file has them and the NUL that ends every buffer, read alone or in
// a batch.
TEST_F(RecordWindowTest, RereadNodesHoldTheFilesBytes) {
  const std::string bytes = TableBytes(14, Layout::kCurrent, 25);
  for (const bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "batched" : "alone");
    Load(bytes);
    const WorkFile& w = Work();
    // The optional lets one loop body run with and without a batch; the batch opens after the load
    // and ends with the pass.
    std::optional<BatchedRewrites> batch;
    if (batched) batch.emplace();
    // The starts give windows 1-10, 11-20, 16-25 and 1-10 again. All are full, the third overlaps
    // the second, and the last returns to records whose nodes were scribbled on.
    for (const std::uint32_t first : {1u, 11u, 16u, 1u}) {
      ASSERT_NE(WindowAtRecord(first), nullptr);
      const RecordWindow& window = w.window;
      ASSERT_EQ(window.Count(), 10);
      for (int i = 0; i < window.Count(); ++i) {
        const RecordNode& node = *window.Node(i);
        // Record 16 of this 14-field table, with L = 140, starts at 1409 + 15 * 140 = 3509.
        const std::size_t at = w.data_start + (node.record - 1) * std::size_t{w.stride};
        // The slot's last byte is the next record's mark and does not belong in the buffer, so 139
        // bytes are taken and the buffer's closing NUL is added by hand.
        std::string expected = bytes.substr(at, w.record_length - 1u);
        expected.push_back('\0');
        EXPECT_EQ(std::string(node.buffer.begin(), node.buffer.end()), expected) << node.record;
      }
      // The fill covers the closing NUL too, so a reread that restored just the value bytes would
      // fail the comparison.
      for (int i = 0; i < window.Count(); ++i)
        std::fill(window.Node(i)->buffer.begin(), window.Node(i)->buffer.end(), 'x');
    }
  }
}

// Record k's mark is the byte before its value bytes.
std::string WithMark(std::string bytes, std::uint32_t data_start, std::uint32_t length,
                     std::uint32_t k) {
  // With data start 213 and length 10, record 2's mark is byte 213 + 10 - 1 = 222. For record 1 it
  // is the header's last byte.
  bytes[data_start + (k - 1) * length - 1] = '*';
  return bytes;
}

TEST_F(RecordWindowTest, WindowReaderFillsTheDeletedTableBySlot) {
  Load(WithMark(WithMark(TableBytes(1, Layout::kCurrent, 12), 213, 10, 2), 213, 10, 11));
  WindowFirst();
  EXPECT_EQ(Work().deleted, (std::array<std::uint32_t, 10>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  WindowAtRecord(11);
  // Window 11-12 uses the first two slots. Record 11 is marked and takes slot 0; record 12 is not,
  // and slot 1 keeps the 2 from the earlier window. A nonzero slot therefore proves nothing alone:
  // its number must match the record asked about, which is why 12 is not deleted.
  EXPECT_EQ(Work().deleted, (std::array<std::uint32_t, 10>{11, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(IsMarkedDeleted(11));
  EXPECT_FALSE(IsMarkedDeleted(12));
}

// In a batch the file is read ahead a megabyte at a time and what the batch
// changed is held: windows read later, inside or outside the held piece,
// see every change, and the file has them all when the batch ends.
TEST_F(RecordWindowTest, BatchedMarksAndRewritesAreSeenByLaterWindowsAndWritten) {
  const std::uint32_t records = 120000;  // 1.2 MB: two pieces
  const std::string before = TableBytes(1, Layout::kCurrent, records);
  Load(before);
  RecordBuffer buffer = NewRecordBuffer();
  SetFieldText(buffer, 0, "NEW");
  {
    // The inner scope ends the batch before the file is compared.
    BatchedRewrites batch;
    WindowFirst();
    ASSERT_EQ(MarkDeleted(2), 1);
    ASSERT_EQ(MarkDeleted(5), 1);
    WindowAtRecord(3);  // inside the piece held
    EXPECT_TRUE(IsMarkedDeleted(5));
    WindowAtRecord(110000);  // in the next piece: the first one is written
    ASSERT_EQ(MarkDeleted(110001), 1);
    // Record 110002 follows the one just marked, so the rewrite must leave the neighbouring mark,
    // the byte right before its values, alone.
    Work().current_record = 110002;
    ASSERT_EQ(RewriteCurrentRecord(buffer), 1);
    // Going back to the first piece checks that marks made before the move to the second one are
    // read again.
    WindowFirst();
    EXPECT_TRUE(IsMarkedDeleted(2));
    EXPECT_TRUE(IsMarkedDeleted(5));
    WindowAtRecord(109995);
    EXPECT_TRUE(IsMarkedDeleted(110001));
    // The window starts at 109995, so node 7 is record 110002.
    EXPECT_EQ(FieldText(Work().window.Node(7)->buffer, 0), "NEW");
    EXPECT_TRUE(batch.Finish());
  }
  std::string expected = WithMark(WithMark(WithMark(before, 213, 10, 2), 213, 10, 5), 213, 10,
                                  110001);
  // Nine bytes are replaced, the value bytes of record 110002; the tenth byte of the slot is
  // record 110003's mark.
  expected.replace(213 + 110001 * 10, 9, std::string("NEW") + std::string(6, '\0'));
  EXPECT_EQ(File(), expected);
}

// Record 2's slot covers bytes 223 to 232, and byte 232 is record 3's mark. Writing all ten bytes
// from a buffer that ends in NUL would undelete record 3.
TEST_F(RecordWindowTest, RewriteKeepsTheNextRecordsMark) {
  const std::string before = WithMark(TableBytes(1, Layout::kCurrent, 3), 213, 10, 3);
  Load(before);
  WindowFirst();
  RecordBuffer buffer = NewRecordBuffer();
  SetFieldText(buffer, 0, "NEW");
  Work().current_record = 2;
  ASSERT_EQ(RewriteCurrentRecord(buffer), 1);
  std::string expected = before;
  expected.replace(213 + 10, 9, std::string("NEW") + std::string(6, '\0'));
  EXPECT_EQ(File(), expected);
  // Confirms that the expected bytes still carry the mark, so the comparison above really tests
  // it.
  EXPECT_EQ(expected[213 + 2 * 10 - 1], '*');
  // No window call comes between the rewrite and this check, so the rewrite must also update the
  // node already in memory.
  EXPECT_EQ(FieldText(Work().window.Node(1)->buffer, 0), "NEW");
  // Records that do not exist are never written (record 0 would be the header).
  for (std::uint32_t r : {0u, 4u}) {
    Work().current_record = r;
    EXPECT_EQ(RewriteCurrentRecord(buffer), 0);
  }
  EXPECT_EQ(File(), expected);
}

TEST_F(RecordWindowTest, AppendToAnEmptyTableWritesAtTheDataStart) {
  for (const auto& kind : kHeaderKinds) {
    SCOPED_TRACE(kind.what);
    const std::string before = TableBytes(kind.fields, kind.layout, 0);
    // An empty table is its header alone, so the first record goes exactly at the end of the file.
    ASSERT_EQ(before.size(), kind.data_start);
    Load(before);
    RecordBuffer buffer = NewRecordBuffer();
    SetFieldText(buffer, 0, "R1");
    // The count is raised before the call because AppendRecord takes the new record's slot from
    // it.
    Work().record_count = 1;
    const long length = AppendRecord(buffer);
    const std::uint32_t L = Work().record_length;
    // A successful append returns the new file length: 213 + 10 = 223 for one field.
    EXPECT_EQ(length, static_cast<long>(kind.data_start + L));
    std::string expected = TableBytes(kind.fields, kind.layout, 1);
    EXPECT_EQ(File(), expected);  // the count too: 32 bits at 87, 16 bits at 6
    EXPECT_EQ(WindowLast()->record, 1u);
  }
}

TEST_F(RecordWindowTest, AppendedRecordsAreReachedByNext) {
  Load(TableBytes(1, Layout::kCurrent, 5));
  RecordNode* node = WindowFirst();
  // The window still holds records 1-5 while seven more are appended, and no window call is made
  // in between.
  for (std::uint32_t r = 6; r <= 12; ++r) {
    RecordBuffer buffer = NewRecordBuffer();
    SetFieldText(buffer, 0, "R" + std::to_string(r));
    ++Work().record_count;
    ASSERT_GT(AppendRecord(buffer), 0);
  }
  EXPECT_EQ(File(), TableBytes(1, Layout::kCurrent, 12));
  for (std::uint32_t r = 2; r <= 12; ++r) {
    // Steps 2 to 5 stay inside the old window; the step to 6 must go by the raised count, not by
    // the count when the window was read.
    node = WindowNext(node);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(FieldText(node->buffer, 0), "R" + std::to_string(r));
  }
  EXPECT_EQ(WindowNext(node), nullptr);
}

TEST_F(RecordWindowTest, AppendThatCannotBeCountedWritesNothing) {
  const std::string before = TableBytes(1, Layout::kCurrent, 2);
  Load(before);
  const RecordBuffer buffer = NewRecordBuffer();
  // The caller forgot to count the new record: nothing may be written.
  EXPECT_EQ(AppendRecord(buffer), -1);
  // The count stays at 2 here, since the caller added nothing. When a counted append fails, as in
  // the tests below, the count is taken back down by one.
  EXPECT_EQ(Work().record_count, 2u);
  EXPECT_EQ(File(), before);
}

TEST_F(RecordWindowTest, AppendCutOffBeforeItsCountIsWrittenOver) {
  // Two counted records and part of a third whose count never reached the
  // header: the table has two records, and the next append takes slot 3.
  const std::string two = TableBytes(1, Layout::kCurrent, 2);
  const std::string three = TableBytes(1, Layout::kCurrent, 3);
  Load(two + "R3\0\0\0\0\0");
  EXPECT_EQ(Work().record_count, 2u);
  EXPECT_EQ(WindowLast()->record, 2u);
  RecordBuffer buffer = NewRecordBuffer();
  SetFieldText(buffer, 0, "R3");
  ++Work().record_count;
  // The length is that of a clean three-record table, 213 + 30 = 243: the new record covers the
  // leftover bytes instead of following them.
  EXPECT_EQ(AppendRecord(buffer), static_cast<long>(three.size()));
  EXPECT_EQ(File(), three);
  EXPECT_EQ(WindowLast()->record, 3u);
}

TEST_F(RecordWindowTest, AppendThatFailsPartWayLeavesTheFileAsItWas) {
  // A full disk: the new slot gets a few bytes in, then nothing more.
  const std::string before = TableBytes(1, Layout::kCurrent, 2);
  Load(before);
  RecordBuffer buffer = NewRecordBuffer();
  SetFieldText(buffer, 0, "R3");
  ++Work().record_count;
  {
    // The table is 233 bytes and the limit 238, while the third record needs 243, so the write
    // stops inside the slot. The scope lifts the limit before the retry.
    const test_support::FileSizeLimit full(before.size() + 5);
    EXPECT_EQ(AppendRecord(buffer), -1);
  }
  // The failed append has undone the caller's increment, so the retry has to count the record
  // again.
  EXPECT_EQ(Work().record_count, 2u);
  EXPECT_EQ(File(), before);
  // The next append, with room, writes the record in its slot.
  ++Work().record_count;
  EXPECT_EQ(AppendRecord(buffer), static_cast<long>(TableBytes(1, Layout::kCurrent, 3).size()));
  EXPECT_EQ(File(), TableBytes(1, Layout::kCurrent, 3));
}

TEST_F(RecordWindowTest, AppendWhoseCountCannotBeWrittenLeavesTheFileAsItWas) {
  // The record reaches its slot; then the disk fails the count in the header.
  for (const auto& kind : kHeaderKinds) {
    SCOPED_TRACE(kind.what);
    const std::string before = TableBytes(kind.fields, kind.layout, 2);
    Load(before);
    RecordBuffer buffer = NewRecordBuffer();
    SetFieldText(buffer, 0, "R3");
    ++Work().record_count;
    {
      const harness::WriteErrorAt bad_count(Work().count_offset);
      EXPECT_EQ(AppendRecord(buffer), -1);
      // Shows that the append failed at the count itself; without it, -1 from some earlier step
      // would pass too.
      EXPECT_GT(bad_count.refused(), 0);
    }
    EXPECT_EQ(Work().record_count, 2u);
    // The record was already in its slot when the count failed, so the append has to cut the file
    // back to its former length.
    EXPECT_EQ(File(), before);
  }
}

TEST_F(RecordWindowTest, OlderLayoutStopsAppendingWhereItsCountEnds) {
  // An older-layout count is a signed 16-bit word: 32767 records at most.
  std::string bytes = TableBytes(1, Layout::kOlder, 0);
  // The count is stored low byte first at offset 6, so FF 7F reads as 0x7FFF, or 32767.
  bytes.replace(6, 2, "\xFF\x7F");
  // Zero bytes make valid filler: 32767 slots of ten bytes, empty and unmarked, so that the file
  // is as long as its count says.
  bytes += std::string(static_cast<std::size_t>(0x7FFF) * 10, '\0');
  Load(bytes);
  EXPECT_EQ(Work().record_count, 0x7FFFu);
  ++Work().record_count;
  EXPECT_EQ(AppendRecord(NewRecordBuffer()), -1);
  // Record 32768 does not fit the signed word, so the append is refused and the count returns to
  // 32767.
  EXPECT_EQ(Work().record_count, 0x7FFFu);
  EXPECT_EQ(File().size(), bytes.size());
}

}  // namespace
}  // namespace tables
