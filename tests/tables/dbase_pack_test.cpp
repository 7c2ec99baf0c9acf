/*
 * Checks that packing a loaded dBASE work file drops the records flagged as deleted and keeps the
 * file's own layout. A table is built in memory, written to the test's directory and loaded, which
 * makes it the work file; the pack then replaces T.DBF and leaves the old bytes in T.BAK. Expected
 * files come from the same builder, with the dropped records cut out by their offsets.
 */
#include "tables/dbase_pack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/editing/pack_command.h"
#include "dbase_builder.h"
#include "harness/harness.h"
#include "platform/file_replacement.h"
#include "tables/dbase_load.h"
#include "tables/pack.h"
#include "tables/record_window.h"
#include "tables/workfile.h"
#include "workfile_test.h"

namespace tables {
namespace {

using test_support::DbfBytes;
using test_support::DbfField;
using test_support::DbfRecord;

const std::vector<DbfField> kFields = {{"NAME", 'C', 6}, {"N", 'N', 2}};

// Records are numbered from 1 and named after their number, so a test can tell which one ended up
// where; `deleted` lists the numbers to flag. The second field is 2 wide, hence r % 100.
std::vector<DbfRecord> Records(int n, const std::vector<int>& deleted) {
  std::vector<DbfRecord> records;
  for (int r = 1; r <= n; ++r)
    records.push_back({{"R" + std::to_string(r), std::to_string(r % 100)},
                       std::find(deleted.begin(), deleted.end(), r) != deleted.end()});
  return records;
}

using DbasePack = test_support::WorkFileTest;

TEST_F(DbasePack, KeepsTheRecordsNotFlaggedInTheDbaseLayout) {
  // Padding after the terminator and junk after the end byte, as other
  // writers leave them: the header is kept as it is, the junk is not.
  const std::string before = DbfBytes(kFields, Records(10, {3, 7}), {.padding = 263}) + "junk";
  cwd_.WriteFile("T.DBF", before);
  ASSERT_EQ(LoadDbaseFile("T.DBF").failure, DbaseLoadFailure::kNone);
  WindowFirst();
  const RebuildResult result = PackDbaseWorkFile();
  ASSERT_EQ(result.failure, RebuildFailure::kNone);
  EXPECT_EQ(result.kept, 8u);
  EXPECT_EQ(cwd_.ReadFile("T.BAK"), before);
  std::string expected = DbfBytes(kFields, Records(10, {}), {.padding = 263});
  const std::size_t header = 32 + 64 + 1 + 263, stride = 9;
  // The later record is cut first: removing record 3 before it would shift record 7 by one stride.
  expected.erase(header + 6 * stride, stride);  // record 7
  expected.erase(header + 2 * stride, stride);  // record 3
  test_support::PutLe(expected, 4, 8, 4);
  EXPECT_EQ(cwd_.ReadFile("T.DBF"), expected);

  const WorkFile& w = Work();
  EXPECT_TRUE(w.dbase);
  EXPECT_EQ(w.record_count, 8u);
  EXPECT_EQ(w.deleted, (std::array<std::uint32_t, kDeletedSlots>{}));
  // Records 1, 2, 4, 5, 6, 8, 9 and 10 remain, so the sixth is the old record 8.
  EXPECT_EQ(FieldText(WindowAtRecord(6)->buffer, 0), "R8");
  EXPECT_EQ(WindowLast()->record, 8u);
}

TEST_F(DbasePack, AFailedPackLeavesBothFilesAsTheyWere) {
  const std::string before = DbfBytes(kFields, Records(4, {2}));
  cwd_.WriteFile("T.DBF", before);
  cwd_.WriteFile("T.BAK", "old backup");
  ASSERT_EQ(LoadDbaseFile("T.DBF").failure, DbaseLoadFailure::kNone);
  // kRename comes last because T.BAK may have been replaced by then, which would spoil the backup
  // check of a later pass. The table is not loaded again between passes, so the work file has to
  // survive each failure.
  for (auto step : {platform::ReplacementStep::kCreate, platform::ReplacementStep::kWrite,
                    platform::ReplacementStep::kBackup, platform::ReplacementStep::kRename}) {
    platform::FailNextReplacementAt(step);
    EXPECT_NE(PackDbaseWorkFile().failure, RebuildFailure::kNone);
    EXPECT_EQ(cwd_.ReadFile("T.DBF"), before);
    // The backup is made just before the rename.
    if (step != platform::ReplacementStep::kRename) {
      EXPECT_EQ(cwd_.ReadFile("T.BAK"), "old backup");
    }
    EXPECT_EQ(Work().record_count, 4u);
  }
}

TEST_F(DbasePack, TheMenuCommandPacksADbaseWorkFile) {
  harness::StartScreen();
  cwd_.WriteFile("T.DBF", DbfBytes(kFields, Records(10, {3, 7})));
  ASSERT_EQ(LoadDbaseFile("T.DBF").failure, DbaseLoadFailure::kNone);
  // 예 at the warning question, ESC at the count box.
  harness::QueueKeys("<Enter> <Esc>");
  const harness::RunResult run = harness::Run([] { return commands::PackCommand(); });
  EXPECT_FALSE(run.stopped);
  EXPECT_TRUE(harness::TraceHas("8개의 레코드를 복사했습니다."));
  EXPECT_EQ(Work().record_count, 8u);
  // Both the old count, 10, and the new one fit in the low byte, so replacing the byte at offset 4
  // is enough.
  EXPECT_EQ(cwd_.ReadFile("T.DBF"), DbfBytes(kFields, Records(10, {}))
                                        .erase(32 + 64 + 1 + 6 * 9, 9)
                                        .erase(32 + 64 + 1 + 2 * 9, 9)
                                        .replace(4, 1, "\x08"));
}

}  // namespace
}  // namespace tables
