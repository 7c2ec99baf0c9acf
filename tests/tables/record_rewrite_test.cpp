// The record rewrite: one old record into a changed structure (a table of
// cases), and the whole work file rewritten with its marks and backup.
#include "tables/record_rewrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/johab.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/record_rewrite_work.h"
#include "tables/record_window.h"
#include "tables/table_builder.h"
#include "tables/workfile.h"

namespace tables {
namespace {

using tables::FieldType;
using tables::Structure;

struct Field {
  FieldType type;
  int width;
};

// Builds a structure from types and widths, naming the fields F0, F1 and so on. Offsets are
// assigned after the loop, once all widths are known.
Structure Make(std::initializer_list<Field> fields) {
  Structure s;
  for (const Field& f : fields) {
    auto& d = s.fields[static_cast<std::size_t>(s.count)];
    d.type = f.type;
    d.width = static_cast<std::int16_t>(f.width);
    tables::SetFieldName(d, "F" + std::to_string(s.count));
    ++s.count;
  }
  tables::AssignOffsets(s);
  return s;
}

// A record of the structure holding the texts, as the record buffer has it.
std::string Record(const Structure& s, std::initializer_list<std::string> texts) {
  // The length includes one byte past the fields, the mark slot of the next record. A short text
  // leaves zero bytes behind it; a text longer than its field would run into the next one.
  std::string bytes(tables::RecordLengthOf(s), '\0');
  int i = 0;
  for (const std::string& t : texts) {
    bytes.replace(s.fields[static_cast<std::size_t>(i)].offset, t.size(), t);
    ++i;
  }
  return bytes;
}

// The plan of a structure edited only in place: every slot keeps its field.
RewritePlan SameSlots(const Structure& old) {
  // Notes the old width of each slot. Slots beyond the old fields keep their default, which the
  // rewrite takes as a field without old data.
  RewritePlan plan;
  for (int i = 0; i < old.count; ++i)
    plan.old_layout[static_cast<std::size_t>(i)] = {
        static_cast<std::uint16_t>(old.fields[static_cast<std::size_t>(i)].width)};
  return plan;
}

// The output starts as 0x55 bytes, so one the rewrite fails to set differs from the zeros Record()
// leaves. The old record is passed without its last byte, the next record's mark, while the output
// covers the full new length.
std::string Rewrite(const Structure& now, const RewritePlan& plan, const std::string& old) {
  std::string out(tables::RecordLengthOf(now), '\x55');
  RewriteRecord(now, plan, {old.data(), old.size() - 1}, {out.data(), out.size()});
  return out;
}

// Numbers are right-aligned in the new width: "  12" going from 4 to 3 becomes " 12". One that is
// still too long becomes stars, as 12345 in width 3 gives "***". With the width unchanged the
// bytes stay as they are, even if left-aligned. Text loses its end, and a cut inside a two-byte
// syllable drops that syllable: width 5 keeps 4 of the 6 bytes of 가나다.
TEST(RecordRewrite, FieldsChangedInPlace) {
  const std::string ga_na_da = "가나다"_jb;  // six bytes
  const struct {
    const char* what;
    Field before, after;
    std::string old_text, new_text;
    int not_fitting;
  } cases[] = {
      {"numeric widened", {FieldType::kNumeric, 4}, {FieldType::kNumeric, 6}, "  12", "    12", 0},
      {"numeric narrowed, too long",
       {FieldType::kNumeric, 5},
       {FieldType::kNumeric, 3},
       "12345",
       "***",
       1},
      {"numeric narrowed, fits",
       {FieldType::kNumeric, 4},
       {FieldType::kNumeric, 3},
       "  12",
       " 12",
       0},
      {"negative narrowed, fits",
       {FieldType::kNumeric, 6},
       {FieldType::kNumeric, 3},
       "   -12",
       "-12",
       0},
      {"computed narrowed",
       {FieldType::kComputed, 6},
       {FieldType::kComputed, 2},
       "   100",
       "**",
       1},
      {"numeric same width kept",
       {FieldType::kNumeric, 4},
       {FieldType::kNumeric, 4},
       "12",
       "12",
       0},
      {"character widened",
       {FieldType::kCharacter, 4},
       {FieldType::kCharacter, 8},
       "abcd",
       "abcd",
       0},
      {"character cut", {FieldType::kCharacter, 6}, {FieldType::kCharacter, 3}, "abcdef", "abc", 0},
      {"Hangul never cut in half",
       {FieldType::kCharacter, 6},
       {FieldType::kCharacter, 5},
       ga_na_da,
       "가나"_jb,
       0},
      {"Hangul cut on a boundary",
       {FieldType::kCharacter, 6},
       {FieldType::kCharacter, 4},
       ga_na_da,
       "가나"_jb,
       0},
      {"character to date",
       {FieldType::kCharacter, 10},
       {FieldType::kDate, 8},
       "93/01/02xx",
       "93/01/02",
       0},
  };
  for (const auto& c : cases) {
    // The second field, holding "zz", sits behind the changed one, so a wrong offset on either
    // side shows up there.
    const Structure old = Make({c.before, {FieldType::kCharacter, 2}});
    const Structure now = Make({c.after, {FieldType::kCharacter, 2}});
    const RewritePlan plan = SameSlots(old);
    const std::string old_record = Record(old, {c.old_text, "zz"});
    EXPECT_EQ(Rewrite(now, plan, old_record), Record(now, {c.new_text, "zz"})) << c.what;
    // Only numbers that turn into stars are counted; shortened text gives 0.
    EXPECT_EQ(ValuesThatDoNotFit(now, plan, {old_record.data(), old_record.size() - 1}),
              c.not_fitting)
        << c.what;
  }
}

// old_layout is indexed by the slots of the new structure. A new date field is filled with blanks
// and slashes, a new numeric one with zero bytes.
TEST(RecordRewrite, InsertedDateFieldGetsItsTemplate) {
  const Structure old = Make({{FieldType::kCharacter, 3}});
  const Structure now =
      Make({{FieldType::kDate, 8}, {FieldType::kCharacter, 3}, {FieldType::kNumeric, 2}});
  RewritePlan plan;
  plan.old_layout[1] = {3};  // the old field moved to slot 1; slots 0 and 2 are new
  EXPECT_EQ(Rewrite(now, plan, Record(old, {"abc"})), Record(now, {"  /  /  ", "abc", ""}));
}

TEST(RecordRewrite, DeletedThenInsertedAtTheSameSlotSkipsTheOldBytes) {
  // A(4) B(5) C(3): B deleted, then a new numeric field inserted at slot 1.
  const Structure old =
      Make({{FieldType::kCharacter, 4}, {FieldType::kCharacter, 5}, {FieldType::kCharacter, 3}});
  const Structure now =
      Make({{FieldType::kCharacter, 4}, {FieldType::kNumeric, 2}, {FieldType::kCharacter, 3}});
  RewritePlan plan;
  plan.old_layout[0] = {4};
  plan.old_layout[2] = {3};
  // Slot 1 once held 5 bytes that no new field takes. After A's 4 bytes the rewrite has to pass
  // over them to find C; without this entry C would be read from the b's.
  plan.deleted_fields = {{1, 5}};
  EXPECT_EQ(Rewrite(now, plan, Record(old, {"aaaa", "bbbbb", "ccc"})),
            Record(now, {"aaaa", "", "ccc"}));
}

TEST(RecordRewrite, DeletedLastFieldAndTheNextMarkNeverLeak) {
  const Structure old = Make({{FieldType::kCharacter, 2}, {FieldType::kCharacter, 2}});
  const Structure now = Make({{FieldType::kCharacter, 2}});
  RewritePlan plan;
  plan.old_layout[0] = {2};
  plan.deleted_fields = {{1, 2}};
  std::string old_record = Record(old, {"ab", "cd"});
  old_record.back() = '*';  // the next record's mark, which ends the old record
  // Neither "cd" nor the '*' may appear; the last byte of the new record is expected as zero.
  EXPECT_EQ(Rewrite(now, plan, old_record), Record(now, {"ab"}));
}

// The whole work file: three records, record 2 deleted, a field narrowed
// and a date field added at the end.
class RewriteWork : public ::testing::Test {
 protected:
  void SetUp() override { harness::ResetAll(); }
  void TearDown() override { tables::ResetWorkFile(); }
  harness::TempCwd cwd_;
};

TEST_F(RewriteWork, RecordsMarksAndBackup) {
  const Structure old = Make({{FieldType::kCharacter, 4}, {FieldType::kNumeric, 5}});
  const auto L = static_cast<std::uint16_t>(tables::RecordLengthOf(old));
  const auto header = tables::EncodeHeader(old, L, 7, 3, "OLD", "");
  std::string bytes(header.begin(), header.end());
  const std::string values[] = {"12345", "   42", "  100"};
  for (int r = 0; r < 3; ++r) bytes += Record(old, {"r" + std::to_string(r + 1), values[r]});
  // Record 2's mark is the byte before it.
  bytes[header.size() + L - 1] = '*';
  cwd_.WriteFile("T.MOX", bytes);
  ASSERT_EQ(tables::LoadMoxFile("T.MOX", false, nullptr), tables::LoadFailure::kNone);

  // Made from the old structure, because the work file's own copy is replaced below and the old
  // widths are then known to the rewrite only through the plan.
  RewritePlan plan = SameSlots(old);
  Structure now =
      Make({{FieldType::kCharacter, 4}, {FieldType::kNumeric, 3}, {FieldType::kDate, 8}});
  tables::Work().structure = now;
  // Only 12345 is too long for width 3; 42 and 100 fit once their leading blanks are dropped.
  EXPECT_EQ(CountValuesThatDoNotFit(plan), 1u);
  std::vector<std::uint32_t> told;
  const auto result =
      RewriteWorkFile(plan, {"NEW", ""}, [&](std::uint32_t r) { told.push_back(r); });
  ASSERT_EQ(result.failure, tables::RebuildFailure::kNone);
  EXPECT_EQ(result.kept, 3u);
  // The callback gets each record number once, in order from 1, the deleted record included.
  EXPECT_EQ(told, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(cwd_.ReadFile("T.BAK"), bytes);

  const auto new_length = static_cast<std::uint16_t>(tables::RecordLengthOf(now));
  const auto new_header = tables::EncodeHeader(now, new_length, 7, 3, "NEW", "");
  std::string expected(new_header.begin(), new_header.end());
  expected += Record(now, {"r1", "***", "  /  /  "});
  expected += Record(now, {"r2", " 42", "  /  /  "});
  expected += Record(now, {"r3", "100", "  /  /  "});
  // Record 2's mark is the last byte of the rewritten record 1, so its place follows the new
  // record length.
  expected[new_header.size() + new_length - 1] = '*';
  EXPECT_EQ(cwd_.ReadFile("T.MOX"), expected);

  // There is no reload here: the rewrite itself must leave the new file open as the work file.
  const tables::WorkFile& w = tables::Work();
  EXPECT_EQ(w.record_length, new_length);
  EXPECT_EQ(w.data_start, new_header.size());
  tables::RecordNode* first = tables::WindowFirst();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(tables::IsMarkedDeleted(2));
  EXPECT_FALSE(tables::IsMarkedDeleted(1));
  EXPECT_EQ(tables::FieldText(first->next->next->buffer, 1), "100");
}

}  // namespace
}  // namespace tables

namespace tables {
namespace {

TEST_F(RewriteWork, OlderLayoutBecomesTheCurrentOne) {
  cwd_.WriteFile("T.MOX",
                 tables::test_support::TableBytes(2, tables::test_support::Layout::kOlder, 4));
  ASSERT_EQ(tables::LoadMoxFile("T.MOX", false, nullptr), tables::LoadFailure::kNone);
  const Structure old = tables::Work().structure;
  // Taken from a copy made before field 1 is widened, so the plan still has the old width.
  RewritePlan plan = SameSlots(old);
  tables::Work().structure.fields[1].width = 9;
  const auto result = RewriteWorkFile(plan, {"NEW", ""}, nullptr);
  ASSERT_EQ(result.failure, tables::RebuildFailure::kNone);
  // Loaded from disk again, so the checks rest on the new header and not on what the rewrite left
  // in memory.
  ASSERT_EQ(tables::LoadMoxFile("T.MOX", false, nullptr), tables::LoadFailure::kNone);
  const tables::WorkFile& w = tables::Work();
  EXPECT_EQ(w.count_offset, tables::kCountOffset);
  EXPECT_EQ(w.record_count, 4u);
  EXPECT_EQ(w.record_length, 10 + 13);
  EXPECT_EQ(tables::FieldText(tables::WindowAtRecord(4)->buffer, 0), "R4");
}

}  // namespace
}  // namespace tables
