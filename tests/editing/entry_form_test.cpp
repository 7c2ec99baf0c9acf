// The record entry form driven by key scripts on small tables: what reaches
// the file, what the screen shows, and which keys are refused.
#include "editing/entry_form.h"

#include <gtest/gtest.h>

#include "editing/record_screen_fixture.h"
#include "hangul/input/keys.h"

namespace editing {
namespace {

using testing::Rows;
using testing::SumTable;

// Kept apart from FormCases so that the single tests below need no parameter.
class EntryFormTest : public testing::RecordScreenTest {};

// One record of SumTable as stored: 이름, 가, 나, 합계, 날짜.
struct FormCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // Texts are given as stored, padding included: 가 and 나 are right-aligned in 4 places, 합계 in 6.
  // An empty date keeps its slashes.
  Rows before;
  // A script need not close the form: the first case simply ends after its third record.
  const char* keys;
  Rows after;
  int beeps;  // refusal beeps (message boxes beep too)
};

class FormCases : public EntryFormTest, public ::testing::WithParamInterface<FormCase> {};

// Loads the rows, plays the keys and reads the file back, so the comparison is with what was
// stored and not with the form's memory.
TEST_P(FormCases, LeaveTheFileAsExpected) {
  const FormCase& c = GetParam();
  Load(SumTable(), c.before);
  Play(c.keys, RunEntryForm);
  const Stored stored = Read();
  EXPECT_EQ(stored.count, c.after.size());
  EXPECT_EQ(stored.rows, c.after);
  EXPECT_EQ(BeepCount(), c.beeps);
}

const Rows kTwo = {{"A", "  10", "  20", "    30", "71/10/21"},
                   {"B", "   1", "   2", "     3", "99/12/31"}};

// The form opens on a new record after the stored ones, and 합계 takes no typing: four Ups lead from
// there through date, 나 and 가 to 이름 of record 2. The sum is recomputed only when the cursor passes
// it. In StoredRecordEditedAndRewrittenWhenLeft, 가 becomes 5 and PgDn leaves at once, so 30 stays
// although 5 + 20 is 25; ComputedFieldRewrittenWhenReached goes on past 나 and turns 0 into 30. Esc
// with yes drops an unfinished new record but keeps edits to a stored one.
INSTANTIATE_TEST_SUITE_P(
    Form, FormCases,
    ::testing::Values(
        FormCase{"ThreeRecordsAppended",
                 {},
                 "A <Enter> 1 <Enter> 2 <Enter> 711021 <Enter> "
                 "B <Enter> 30 <Enter> -4 <Enter> 991231 <Enter> "
                 "C <Enter> <Enter> 7 <Enter> <Enter>",
                 {{"A", "   1", "   2", "     3", "71/10/21"},
                  {"B", "  30", "  -4", "    26", "99/12/31"},
                  {"C", "", "   7", "     7", "  /  /  "}},
                 0},
        FormCase{"InvalidDateRefusedAndEditedAgain",
                 {},
                 "A <Enter> <Enter> <Enter> 711301 <Enter> <Esc> 711221 <Enter>",
                 {{"A", "", "", "     0", "71/12/21"}},
                 1},
        FormCase{"PgUpOnRecordOneAndPgDnOnTheNewRecordBeep",
                 kTwo,
                 "<PgDn> <Ctrl-PgUp> <PgUp> <Ctrl-PgDn> <PgDn> <PgDn> <Ctrl-PgDn> <Ctrl-D>",
                 kTwo,
                 5},
        FormCase{"StoredRecordEditedAndRewrittenWhenLeft",
                 kTwo,
                 "<Ctrl-PgUp> <End> Z <Down> <Del> <Del> <Del> <Del> 5 <PgDn>",
                 {{"AZ", "   5", "  20", "    30", "71/10/21"},
                  {"B", "   1", "   2", "     3", "99/12/31"}},
                 0},
        FormCase{"ComputedFieldRewrittenWhenReached",
                 {{"A", "  10", "  20", "     0", "71/10/21"}},
                 "<Ctrl-PgUp> <Down> <Down> <Enter>",
                 {{"A", "  10", "  20", "    30", "71/10/21"}},
                 0},
        FormCase{"EscYesDropsTheNewRecord",
                 kTwo,
                 "X <Enter> 5 <Esc> <Enter>",
                 kTwo,
                 0},
        FormCase{"EscYesKeepsTheChangesOfAStoredRecord",
                 kTwo,
                 "<Up> <Up> <Up> <Up> <End> Q <Esc> <Enter>",
                 {{"A", "  10", "  20", "    30", "71/10/21"},
                  {"BQ", "   1", "   2", "     3", "99/12/31"}},
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryFormTest, PassingAnAllEmptyRecordEndsTheForm) {
  Load(testing::MakeStructure({{testing::FieldType::kCharacter, "이름", 10},
                               {testing::FieldType::kNumeric, "가", 4}}),
       {{"A", "   1"}});
  // Two Enters pass both empty fields of new record 2. The form then ends with 27, nothing is
  // added, and the current record is the last stored one again.
  EXPECT_EQ(Play("<Enter> <Enter>", RunEntryForm), 27);
  EXPECT_EQ(Read().count, 1u);
  EXPECT_EQ(datafile::Work().current_record, 1u);
}

TEST_F(EntryFormTest, SetAsideRecordComesBackWithItsText) {
  Load(SumTable(), kTwo);
  // Three fields typed, then PgUp to the last stored record and PgDn back:
  // the typed values return and the cursor is on the same field (나).
  Play("X <Enter> 4 <Enter> 5 <PgUp> <PgDn> <Del> <Del> <Del> <Del> 56 <Enter> 010101 <Enter>",
       RunEntryForm);
  const Stored stored = Read();
  // Stops here if the record is missing, since rows[2] would then be out of range.
  ASSERT_EQ(stored.count, 3u);
  // The four Dels clear the returned "   5" in 나 before 56 is typed, and the sum follows from the
  // restored 4: 4 + 56 = 60.
  EXPECT_EQ(stored.rows[2], (std::vector<std::string>{"X", "   4", "  56", "    60", "01/01/01"}));
}

TEST_F(EntryFormTest, RecordCountUnchangedUntilTheLastFieldIsPassed) {
  Load(SumTable(), kTwo);
  // The last Enter passes 나 and stops at the date. The record is complete except for that field,
  // yet it counts neither in the file nor in memory.
  Play("X <Enter> 4 <Enter> 5 <PgUp> <PgDn> <Enter>", RunEntryForm);
  EXPECT_EQ(Read().count, 2u);
  EXPECT_EQ(datafile::Work().record_count, 2u);
}

TEST_F(EntryFormTest, DeletionToggleMarksAndUnmarks) {
  Load(SumTable(), kTwo);
  Play("<Ctrl-PgUp> <Ctrl-D>", RunEntryForm);
  // One character per record, in file order: "*" is marked, "." is not.
  EXPECT_EQ(Read().marks, "*.");
  EXPECT_GT(TraceCount("513 450 9 -1 삭제"), 0);
  harness::ClearTrace();
  // A second run of the form on the same file: the toggle starts from the stored mark, so the same
  // keys now remove it.
  Play("<Ctrl-PgUp> <Ctrl-D>", RunEntryForm);
  EXPECT_EQ(Read().marks, "..");
}

}  // namespace
}  // namespace editing
