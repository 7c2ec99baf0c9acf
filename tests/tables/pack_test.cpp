// Deletion marks, recall, toggle and pack on small tables: the mark bytes
// in the file, the deleted table, the packed file and its backup, and a
// failed pack leaving every file as it was.
#include "tables/pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/editing/pack_command.h"
#include "hangul/widgets_fixture.h"
#include "harness/harness.h"
#include "platform/file_replacement.h"
#include "table_builder.h"
#include "tables/delete_marks.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace tables {
namespace {

using test_support::Layout;
using test_support::RecordSlot;
using test_support::SimpleStructure;
using test_support::TableBytes;

// Fixture for tests that compare the work file in memory with the bytes on disk. Each test has its
// own temporary directory, and TearDown resets the global work file before the members, cwd_ among
// them, are destroyed.
class Pack : public ::testing::Test {
 protected:
  void SetUp() override { harness::ResetAll(); }
  void TearDown() override { ResetWorkFile(); }

  // Writes the table and opens it through the normal loader, so Work() describes the file the test
  // reads back. A failed ASSERT here returns only from Load; the calling test goes on.
  void Load(std::uint32_t records, Layout layout = Layout::kCurrent, int fields = 2) {
    cwd_.WriteFile("T.MOX", TableBytes(fields, layout, records));
    ASSERT_EQ(LoadMoxFile("T.MOX", false, nullptr), LoadFailure::kNone);
  }
  std::string File(const char* name = "T.MOX") const { return cwd_.ReadFile(name); }
  // A record's mark is the byte just before its data, hence the minus one. The file is read again
  // on each call, so the result is what the disk holds, not what the deleted table says.
  char Mark(std::uint32_t k) const {
    const WorkFile& w = Work();
    return File()[RecordPosition(w.data_start, w.stride, k) - 1];
  }
  std::size_t FilesInDirectory() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(cwd_.path()),
                                                  std::filesystem::directory_iterator{}));
  }

  harness::TempCwd cwd_;
};

TEST_F(Pack, MarkRecallAndToggleWriteTheMarkByte) {
  Load(12);
  EXPECT_EQ(MarkDeleted(3), 1);
  EXPECT_EQ(Mark(3), '*');
  EXPECT_EQ(Work().deleted[0], 3u);
  EXPECT_EQ(MarkDeleted(3), 0) << "already in the table";
  EXPECT_EQ(Recall(4), 0) << "never marked";
  EXPECT_EQ(Recall(3), 1);
  EXPECT_EQ(Mark(3), '\0');
  EXPECT_FALSE(IsMarkedDeleted(3));
  // A mark on disk that the table does not list is not recalled by Recall.
  ASSERT_EQ(MarkDeleted(5), 1);
  // Empties only the table in memory; the mark written for record 5 stays in the file.
  Work().deleted.fill(0);
  EXPECT_EQ(Recall(5), 0);
  EXPECT_EQ(Mark(5), '*');

  // Toggle returns 1 in both directions, so the return value does not tell whether the record is
  // now marked; the byte and the table do.
  EXPECT_EQ(ToggleDeleted(7), 1);
  EXPECT_EQ(Mark(7), '*');
  EXPECT_TRUE(IsMarkedDeleted(7));
  EXPECT_EQ(ToggleDeleted(7), 1);
  EXPECT_EQ(Mark(7), '\0');
  EXPECT_FALSE(IsMarkedDeleted(7));
  // With all ten slots taken the toggle uses slot 0.
  for (std::uint32_t k = 1; k <= 10; ++k) Work().deleted[k - 1] = k;
  // Slots 0 to 9 hold records 1 to 10, so record 11 takes the place of record 1 in the table.
  EXPECT_EQ(ToggleDeleted(11), 1);
  EXPECT_EQ(Work().deleted[0], 11u);
  // Marking never touches the neighbours' value bytes or marks.
  EXPECT_EQ(Mark(6), '\0');
  EXPECT_EQ(Mark(8), '\0');
  EXPECT_EQ(MarkDeleted(13), kMarkWriteFailed) << "past the last record";
}

TEST_F(Pack, DeleteThreeAndSevenOfTenAndPack) {
  Load(10);
  ASSERT_EQ(MarkDeleted(3), 1);
  ASSERT_EQ(MarkDeleted(7), 1);
  const std::string before = File();
  const RebuildResult result = PackWorkFile();
  ASSERT_EQ(result.failure, RebuildFailure::kNone);
  EXPECT_EQ(result.kept, 8u);
  const WorkFile& w = Work();
  EXPECT_EQ(w.record_count, 8u);
  EXPECT_TRUE(w.open);
  EXPECT_EQ(File("T.BAK"), before) << "the backup holds all ten";

  const Structure s = SimpleStructure(2);
  // The expected file is put together by hand: the bytes of an empty table, which end with record
  // 1's mark slot, one count byte set to 8, then the slots of the kept records in their old order.
  std::string expected = TableBytes(2, Layout::kCurrent, 0);
  expected.replace(kCountOffset, 1, 1, '\x08');
  for (std::uint32_t r : {1, 2, 4, 5, 6, 8, 9, 10}) expected += RecordSlot(s, r);
  EXPECT_EQ(File(), expected);
  // The work file is the new one: records after a removed one moved down.
  RecordNode* node = WindowAtRecord(6);
  ASSERT_NE(node, nullptr);
  // Kept are 1, 2, 4, 5, 6, 8, 9 and 10, so place 6 now holds old record 8 and the next node old
  // record 9.
  EXPECT_EQ(FieldText(node->buffer, 0), "R8");
  EXPECT_EQ(FieldText(node->next->buffer, 0), "R9");
  EXPECT_EQ(w.file_length, w.data_start + 8u * w.record_length);
  for (std::uint32_t slot : w.deleted) EXPECT_EQ(slot, 0u);
}

TEST_F(Pack, AllDeletedLeavesTheHeaderAlone) {
  Load(4);
  for (std::uint32_t k = 1; k <= 4; ++k) ASSERT_EQ(MarkDeleted(k), 1);
  ASSERT_EQ(PackWorkFile().failure, RebuildFailure::kNone);
  // data_start already counts record 1's mark byte, so a table without records is exactly that
  // long.
  EXPECT_EQ(File().size(), Work().data_start);
  MoxHeader header;
  const std::string bytes = File();
  ASSERT_EQ(ParseHeader({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                        bytes.size(), header),
            HeaderStatus::kOk);
  EXPECT_EQ(header.record_count, 0u);
  EXPECT_EQ(bytes.back(), '\0') << "record 1's mark slot";
}

TEST_F(Pack, OlderLayoutKeepsItsSixteenBitCount) {
  Load(5, Layout::kOlder, 3);
  ASSERT_EQ(MarkDeleted(1), 1);
  ASSERT_EQ(PackWorkFile().failure, RebuildFailure::kNone);
  const std::string bytes = File();
  // Five records less one give 4, stored low byte first at offsets 6 and 7 in this layout.
  EXPECT_EQ(bytes[6], '\x04');
  EXPECT_EQ(bytes[7], '\0');
  EXPECT_EQ(bytes.size(), Work().data_start + 4u * Work().record_length);
  ASSERT_EQ(LoadMoxFile("T.MOX", false, nullptr), LoadFailure::kNone);
  EXPECT_EQ(Work().record_count, 4u);
  EXPECT_EQ(FieldText(WindowFirst()->buffer, 0), "R2");
}

TEST_F(Pack, FailureAtAnyStepLeavesEveryFileAsItWas) {
  using platform::ReplacementStep;
  for (ReplacementStep step :
       {ReplacementStep::kCreate, ReplacementStep::kWrite, ReplacementStep::kSync,
        ReplacementStep::kBackup, ReplacementStep::kRename}) {
    // Table and backup are written anew for each step, so a round does not depend on the one
    // before.
    Load(10);
    cwd_.WriteFile("T.BAK", "old backup");
    ASSERT_EQ(MarkDeleted(2), 1);
    const std::string before = File();
    platform::FailNextReplacementAt(step);
    const RebuildResult result = PackWorkFile();
    // Disarms the failure, so a step that was not reached cannot fire in a later replacement.
    platform::FailNextReplacementAt(ReplacementStep::kNone);
    EXPECT_NE(result.failure, RebuildFailure::kNone) << static_cast<int>(step);
    EXPECT_EQ(File(), before) << static_cast<int>(step);
    // The backup made before the rename is undone when the rename fails.
    EXPECT_EQ(File("T.BAK"), "old backup") << static_cast<int>(step);
    EXPECT_EQ(FilesInDirectory(), 2u) << "no temporary file left, step " << static_cast<int>(step);
    EXPECT_EQ(Work().record_count, 10u);
  }
}

}  // namespace
}  // namespace tables

namespace tables {
namespace {

// SetUp replaces the one in Pack, which is not called here; Load, the file helpers and TearDown
// are inherited.
class PackCommandTest : public Pack {
 protected:
  void SetUp() override { widgets_test::StartScreen(); }
};

TEST_F(PackCommandTest, EmptyTableOnlyBeeps) {
  Load(0);
  widgets_test::RunWithKeys("", [] { return commands::PackCommand(); });
  EXPECT_EQ(harness::Beeps().size(), 2u);
  EXPECT_FALSE(harness::TraceHas("경    고"));
}

TEST_F(PackCommandTest, WarningQuestionThenCountBox) {
  Load(10);
  ASSERT_EQ(MarkDeleted(3), 1);
  ASSERT_EQ(MarkDeleted(7), 1);
  const std::string before = File();
  // 아니오: nothing happens.
  widgets_test::RunWithKeys("<Right> <Enter>", [] { return commands::PackCommand(); });
  EXPECT_TRUE(harness::TraceHas("< 경    고 >"));
  EXPECT_EQ(File(), before);
  EXPECT_EQ(cwd_.ReadFile("T.BAK"), "");
  harness::ClearTrace();
  // Enter alone takes the answer selected at the start, which is yes; the first run had to move
  // right to reach no. Esc then closes the count box.
  EXPECT_EQ(widgets_test::RunWithKeys("<Enter> <Esc>", [] { return commands::PackCommand(); }), 1);
  EXPECT_TRUE(harness::TraceHas("완전히 지우기 완료"));
  EXPECT_TRUE(harness::TraceHas("8개의 레코드를 복사했습니다."));
  EXPECT_EQ(Work().record_count, 8u);
}

}  // namespace
}  // namespace tables

namespace tables {
namespace {

TEST_F(PackCommandTest, FailedWriteSaysSoAndKeepsTheFile) {
  Load(10);
  ASSERT_EQ(MarkDeleted(3), 1);
  const std::string before = File();
  platform::FailNextReplacementAt(platform::ReplacementStep::kWrite);
  widgets_test::RunWithKeys("<Enter> <Esc>", [] { return commands::PackCommand(); });
  platform::FailNextReplacementAt(platform::ReplacementStep::kNone);
  EXPECT_TRUE(harness::TraceHas("쓰기 실패"));
  EXPECT_FALSE(harness::TraceHas("완전히 지우기 완료"));
  EXPECT_EQ(File(), before);
  // This test writes no T.BAK of its own, so T.MOX must be the only file; a backup left by the
  // failed pack would make it two.
  EXPECT_EQ(FilesInDirectory(), 1u) << "no temporary file, no backup";
  EXPECT_EQ(Work().record_count, 10u);
}

}  // namespace
}  // namespace tables
