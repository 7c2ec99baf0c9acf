// The record entry form driven by key scripts on small tables: what reaches
// the file, what the screen shows, and which keys are refused.
#include "commands/editing/entry_form.h"

#include <gtest/gtest.h>

#include "commands/editing/batch_totals.h"
#include "commands/editing/record_screen_fixture.h"
#include "hangul/input/keys.h"
#include "hangul/screen/screen.h"
#include "harness/session.h"
#include "harness/write_error.h"
#include "platform/dos.h"
#include "platform/memory.h"

namespace commands {
namespace {

using test_support::FieldType;
using test_support::Rows;
using test_support::SumTable;

class EntryFormTest : public test_support::RecordScreenTest {};

// One record of SumTable as stored: 이름, 가, 나, 합계, 날짜.
struct FormCase {
  // Becomes part of the test's name, so it must be unique in the suite and made of letters and
  // digits.
  const char* name;
  // A row may be shorter than the structure; the fields left out are stored empty, as in the batch
  // average case.
  Rows before;
  // The form opens on an empty new record behind the stored ones, so cases that edit a stored
  // record first move back with Ctrl-PgUp or Up.
  const char* keys;
  // The exact stored texts: numbers right-aligned to the field width, and a date passed without
  // typing kept as its template of blanks and slashes.
  Rows after;
  // In the five-beep case PgDn on the new record and PgUp on record 1 give two; back on the new
  // record PgDn, Ctrl-PgDn and Ctrl-D give three more.
  int beeps;  // refusal beeps (message boxes beep too)
};

class FormCases : public EntryFormTest, public ::testing::WithParamInterface<FormCase> {};

// Compares the header's count as well as the rows, so a record written without being counted, or
// counted without being written, fails.
TEST_P(FormCases, LeaveTheFileAsExpected) {
  const FormCase& c = GetParam();
  Load(SumTable(), c.before);
  Play(c.keys, RunEntryForm);
  const Stored stored = Read();
  EXPECT_EQ(stored.count, c.after.size());
  EXPECT_EQ(stored.rows, c.after);
  EXPECT_EQ(BeepCount(), c.beeps);
}

// Two complete records whose 합계 agrees with 가 + 나, so a later change in the sum comes from the
// keys of the case.
const Rows kTwo = {{"A", "  10", "  20", "    30", "71/10/21"},
                   {"B", "   1", "   2", "     3", "99/12/31"}};

// 합계 is recomputed when the cursor reaches it. A record left by PgDn from 가 therefore keeps 30
// although 5 + 20 is 25, while Enter past 나 turns a stored 0 into 30. With automatic calculation
// off the typed 99 stays, and after a batch average 합계 stays empty. Up from the new record's first
// field enters record 2 at 날짜 and skips 합계, so four Ups reach 이름. Esc answered yes drops an
// unfinished new record but keeps changes to a stored one.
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
        FormCase{"PgUpOnRecordOneAndPgDnOnTheNewRecordBeep", kTwo,
                 "<PgDn> <Ctrl-PgUp> <PgUp> <Ctrl-PgDn> <PgDn> <PgDn> <Ctrl-PgDn> <Ctrl-D>", kTwo,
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
        FormCase{"EmptyFileRefusesPgUpAndCtrlPgUp", {}, "<PgUp> <Ctrl-PgUp>", {}, 2},
        FormCase{"DownOntoAComputedFieldStaysAbove",
                 {},
                 "X <Enter> 4 <Enter> 5 <Down> <Del> <Del> <Del> <Del> 66 <Enter> 010203 <Enter>",
                 {{"X", "   4", "  66", "    70", "01/02/03"}},
                 0},
        FormCase{"ComputedFieldTypedWithAutomaticCalculationOff",
                 {},
                 "<Ctrl-A> <Space> X <Enter> 1 <Enter> 2 <Enter> 99 <Enter> <Enter>",
                 {{"X", "   1", "   2", "    99", "  /  /  "}},
                 0},
        FormCase{"BatchAverageTurnsAutomaticCalculationOff",
                 {{"A", "  10"}, {"B", "  20"}, {"C", "  25"}},
                 "<Enter> <Alt-C> <Down> <Enter> <Enter> <Enter> <Enter>",
                 {{"A", "  10", "", "", ""},
                  {"B", "  20", "", "", ""},
                  {"C", "  25", "", "", ""},
                  {"", "  18", "", "", "  /  /  "}},
                 0},
        FormCase{"EscYesDropsTheNewRecord", kTwo, "X <Enter> 5 <Esc> <Enter>", kTwo, 0},
        FormCase{"EscYesKeepsTheChangesOfAStoredRecord",
                 kTwo,
                 "<Up> <Up> <Up> <Up> <End> Q <Esc> <Enter>",
                 {{"A", "  10", "  20", "    30", "71/10/21"},
                  {"BQ", "   1", "   2", "     3", "99/12/31"}},
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Both fields of the new record are passed empty. The form takes that as the end of entry: it
// returns 27, appends nothing and makes the last stored record current.
TEST_F(EntryFormTest, PassingAnAllEmptyRecordEndsTheForm) {
  Load(test_support::MakeStructure({{test_support::FieldType::kCharacter, "이름", 10},
                                    {test_support::FieldType::kNumeric, "가", 4}}),
       {{"A", "   1"}});
  EXPECT_EQ(Play("<Enter> <Enter>", RunEntryForm), 27);
  EXPECT_EQ(Read().count, 1u);
  EXPECT_EQ(tables::Work().current_record, 1u);
}

TEST_F(EntryFormTest, ARecordWithOnlyItsLastFieldTypedIsSaved) {
  // Passed with Enter, or still on the screen when the program is stopped.
  for (const char* keys : {"<Enter> 7 <Enter>", "<Enter> 7"}) {
    // Loaded again for each script, so the record saved by the first is not there for the second.
    Load(test_support::MakeStructure({{test_support::FieldType::kCharacter, "이름", 10},
                                      {test_support::FieldType::kNumeric, "가", 4}}),
         {{"A", "   1"}});
    Play(keys, RunEntryForm);
    // The empty first field does not make the record count as empty; one value in any field is
    // enough for it to be saved.
    EXPECT_EQ(Read().rows, (Rows{{"A", "   1"}, {"", "   7"}})) << keys;
  }
}

// The four Dels after PgDn clear the restored 5, and 합계 is computed from the restored 4 and the
// new 56.
TEST_F(EntryFormTest, SetAsideRecordComesBackWithItsText) {
  Load(SumTable(), kTwo);
  // Three fields typed, then PgUp to the last stored record and PgDn back:
  // the typed values return and the cursor is on the same field (나).
  Play("X <Enter> 4 <Enter> 5 <PgUp> <PgDn> <Del> <Del> <Del> <Del> 56 <Enter> 010101 <Enter>",
       RunEntryForm);
  const Stored stored = Read();
  ASSERT_EQ(stored.count, 3u);
  EXPECT_EQ(stored.rows[2], (std::vector<std::string>{"X", "   4", "  56", "    60", "01/01/01"}));
}

// Enter here passes 나, with 날짜 still to come, so the record is not complete. The counts are read
// before Finish, because stopping the form saves a record that is still on the screen.
TEST_F(EntryFormTest, RecordCountUnchangedUntilTheLastFieldIsPassed) {
  Load(SumTable(), kTwo);
  harness::Session session(RunEntryForm);
  session.Keys("X <Enter> 4 <Enter> 5 <PgUp> <PgDn> <Enter>");
  EXPECT_EQ(Read().count, 2u);
  EXPECT_EQ(tables::Work().record_count, 2u);
  session.Finish();
}

// The form's field rows as pixels, after the keys (the status line left out).
std::vector<int> FormRowsAfter(std::string_view keys) {
  // Whatever the keys do, the pixels are taken while the form is up; Finish comes after the copy.
  harness::Session session(RunEntryForm);
  session.Keys(keys);
  std::vector<int> pixels;
  // Rows 34 to 175 over the full width of 640, which is 142 x 640 = 90880 values in reading order,
  // so equal vectors mean equal pictures.
  for (int y = 34; y < 22 * 8; ++y)
    for (int x = 0; x < 640; ++x) pixels.push_back(hangul::ReadPixel(x, y));
  session.Finish();
  return pixels;
}

TEST_F(EntryFormTest, EveryFieldBoxIsClearedWholeForTheNextRecord) {
  // 길동길동 reaches two rows below the white box; the record or the empty
  // new one shown after it must look as when shown after nothing.
  Rows rows = kTwo;
  // The long name goes into record 1 and the short one into record 2, so pixels left over from the
  // first would show around the second.
  rows[0][0] = "길동길동";
  rows[1][0] = "김";
  struct Case {
    // Passes through the long name before reaching the record to compare.
    const char* after_long;
    // Reaches the same record without showing record 1 first.
    const char* directly;
  };
  const Case cases[] = {
      {"<Ctrl-PgUp> <PgDn>", "<PgUp>"},  // record 2, after record 1 or the empty one
      {"<Ctrl-PgUp> <Ctrl-PgDn> <PgDn>", ""},  // the new record, after the others or first
  };
  // Each pair of runs starts from a fresh load, so the two pictures can differ only through the
  // way the record was reached.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after_long);
    Load(SumTable(), rows);
    const std::vector<int> after_long = FormRowsAfter(c.after_long);
    Load(SumTable(), rows);
    // Comparing inside EXPECT_TRUE keeps the pixel values out of the failure output; the scoped
    // trace names the key script.
    EXPECT_TRUE(after_long == FormRowsAfter(c.directly));
  }
}

// The trace is cleared before each toggle, so the counts belong to that key press alone. Marking
// draws 삭제 on the status line; unmarking must redraw the line without it.
TEST_F(EntryFormTest, DeletionToggleMarksAndUnmarks) {
  Load(SumTable(), kTwo);
  harness::QueueKeys("<Ctrl-PgUp>");
  harness::Session session(RunEntryForm);
  harness::ClearTrace();
  session.Keys("<Ctrl-D>");
  EXPECT_EQ(Read().marks, "*.");
  EXPECT_EQ(TraceCount("513 450 9 -1 삭제"), 1);
  harness::ClearTrace();
  session.Keys("<Ctrl-D>");
  EXPECT_EQ(Read().marks, "..");
  EXPECT_EQ(TraceCount("레코드 :"), 1) << "the status line redrawn";
  EXPECT_EQ(TraceCount("삭제"), 0);
  session.Finish();
}

// A work file whose writes fail: its handle swapped for a read-only one
// while it lives.
class FailingWrites {
 public:
  // Keeps the real handle. It stays open while the read-only one takes its place, so it can be put
  // back unchanged.
  FailingWrites() : writable_(tables::Work().file) {
    tables::Work().file = platform::dos::Open("T.MOX", platform::dos::kReadOnly);
  }
  // Closes the read-only handle before restoring the other; in the reverse order the real one
  // would be closed and the work file left with a dead handle.
  ~FailingWrites() {
    platform::dos::Close(tables::Work().file);
    tables::Work().file = writable_;
  }
  // A copy would close the same handle a second time.
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

 private:
  int writable_;
};

// The append fails when the last field is passed. Neither the file nor the count in memory may
// move, and the typed fields must survive so that a single Enter can try again.
TEST_F(EntryFormTest, FailedAppendIsReportedAndTheTypedRecordStays) {
  Load(SumTable(), kTwo);
  harness::QueueKeys("");
  harness::Session session(RunEntryForm);
  {
    // The block limits the failure: at its end the writable handle is back, while the form is
    // still running with the record on the screen.
    const FailingWrites failing;
    session.Keys("X <Enter> 4 <Enter> 5 <Enter> 010101 <Enter>");
    EXPECT_EQ(TraceCount("쓰기 실패"), 1);
    // Closes the error message and returns to the record.
    session.Keys("<Esc>");
  }
  EXPECT_EQ(Read().count, 2u);
  EXPECT_EQ(tables::Work().record_count, 2u);
  // The same record is written when the user tries again.
  session.Keys("<Enter>");
  session.Finish();
  const Stored stored = Read();
  ASSERT_EQ(stored.count, 3u);
  EXPECT_EQ(stored.rows[2], (std::vector<std::string>{"X", "   4", "   5", "     9", "01/01/01"}));
}

// The harder failure: an append writes the record and then the count, so when the count fails the
// record bytes may already be in the file.
TEST_F(EntryFormTest, AppendWhoseCountCannotBeWrittenIsReportedAndLeavesTheFile) {
  Load(SumTable(), kTwo);
  const std::string before = cwd_.ReadFile("T.MOX");
  harness::QueueKeys("");
  harness::Session session(RunEntryForm);
  {
    // Makes writes at the count's offset fail while the rest of the file stays writable.
    const harness::WriteErrorAt bad_count(tables::Work().count_offset);
    session.Keys("X <Enter> 4 <Enter> 5 <Enter> 010101 <Enter>");
    EXPECT_EQ(TraceCount("쓰기 실패"), 1);
    // Compares the whole file, length included, so a record left behind the old end would be
    // noticed too.
    EXPECT_EQ(cwd_.ReadFile("T.MOX"), before);
    session.Keys("<Esc>");
  }
  session.Finish();
  EXPECT_EQ(Read().count, 3u) << "the typed record, kept on the screen, is written at the stop";
}

// PgDn must write the changed record before it moves. When that fails the form stays on record 1
// with the Z still typed, and the second PgDn, with the real handle back, writes it.
TEST_F(EntryFormTest, FailedRewriteKeepsTheRecordOnTheScreen) {
  Load(SumTable(), kTwo);
  harness::QueueKeys("");
  harness::Session session(RunEntryForm);
  {
    const FailingWrites failing;
    session.Keys("<Ctrl-PgUp> <End> Z <PgDn>");
    EXPECT_EQ(TraceCount("쓰기 실패"), 1);
    session.Keys("<Esc>");
    EXPECT_EQ(tables::Work().current_record, 1u) << "the move did not happen";
  }
  session.Keys("<PgDn>");
  session.Finish();
  EXPECT_EQ(Read().rows[0][0], "AZ");
}

TEST_F(EntryFormTest, AReadOnlyFileSaysSoBeforeTheWriteFails) {
  Load(SumTable(), kTwo);
  // Only the flag changes; the handle can still write. The refusal therefore comes from the check
  // of the flag and not from a failing write.
  tables::Work().read_only = true;
  harness::QueueKeys("");
  harness::Session session(RunEntryForm);
  session.Keys("<Ctrl-PgUp> <End> Z <PgDn>");
  EXPECT_EQ(TraceCount("읽기 전용 화일입니다."), 1);
  // Closes the read-only message; the general write error follows, and the next Esc closes that
  // one.
  session.Keys("<Esc>");
  EXPECT_EQ(TraceCount("쓰기 실패"), 1);
  session.Keys("<Esc>");
  EXPECT_EQ(tables::Work().current_record, 1u) << "the move did not happen";
  // Lifted before the form ends, so that the write at the stop can succeed.
  tables::Work().read_only = false;
  // No message is open now, so this Esc brings up the question whether to end. The file still
  // holds the old name at that point.
  session.Keys("<Esc>");
  EXPECT_EQ(Read().rows[0][0], "A");
  // Stopped in the question of ESC, now that the file may be written: the
  // typing is kept.
  session.Finish();
  EXPECT_EQ(Read().rows[0][0], "AZ");
}

struct HangulCase {
  const char* name;
  int layout;
  const char* keys;
  // The expected text in UTF-8; the test converts it to Johab before searching the file.
  const char* text;
};

class HangulTyping : public EntryFormTest, public ::testing::WithParamInterface<HangulCase> {};

// Four Enters complete the five fields, since the computed 합계 is passed over. 한 is drawn at x = 92
// and takes two cells, the blank one, so 글 is at 92 + 3 x 8 = 116.
TEST_P(HangulTyping, StoresTheJohabBytesShown) {
  const HangulCase& c = GetParam();
  Load(SumTable(), {});
  hangul::SetKeyboardLayout(harness::Beolsik(c.layout));
  Play(std::string("<Shift-Space> ") + c.keys + " <Enter> <Enter> <Enter> <Enter>", RunEntryForm);
  // The editor shows each syllable in its cell as it is composed.
  EXPECT_GT(TraceCount("92 48 13 15 한"), 0);
  EXPECT_GT(TraceCount("116 48 13 15 글"), 0);
  const std::string bytes = cwd_.ReadFile("T.MOX");
  const std::string johab = *platform::johab::FromUtf8(c.text);
  // The added NUL makes sure the stored value ends after 글 and is not the start of a longer text.
  EXPECT_NE(bytes.find(johab + '\0'), std::string::npos);
  EXPECT_EQ(Read().rows.at(0).at(0), c.text);
}

// In the scripts a plain blank just separates keys, so the blank between the syllables has to be
// written as <Space>.
INSTANTIATE_TEST_SUITE_P(Form, HangulTyping,
                         ::testing::Values(HangulCase{"TwoBeolsik", 2, "gks <Space> rmf", "한 글"},
                                           HangulCase{"ThreeBeolsik", 3, "mfs <Space> kgw",
                                                      "한 글"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BatchCase {
  const char* name;
  BatchKind kind;
  std::int64_t total;
  std::uint32_t records;
  int width;
  // Empty when the result must be refused.
  std::optional<std::string> text;
};

class BatchTexts : public ::testing::TestWithParam<BatchCase> {};

// Tests the arithmetic and the fit apart from the form, with totals that would take many records
// to reach through keys.
TEST_P(BatchTexts, FitTheField) {
  const BatchCase& c = GetParam();
  EXPECT_EQ(BatchText(c.kind, c.total, c.records, c.width), c.text);
}

// 55 / 3 gives 18, the fraction dropped. 150 needs three characters, so width 3 takes it and width
// 2 does not. 3000000000 would fit its ten characters but is past 2147483647, the largest signed
// 32-bit value, and is refused for that.
INSTANTIATE_TEST_SUITE_P(
    Batch, BatchTexts,
    ::testing::Values(BatchCase{"Average", BatchKind::kAverage, 55, 3, 4, "18"},
                      BatchCase{"NegativeAverage", BatchKind::kAverage, -30, 2, 4, "-15"},
                      BatchCase{"TotalTooWide", BatchKind::kTotal, 150, 3, 2, std::nullopt},
                      BatchCase{"TotalFitsExactly", BatchKind::kTotal, 150, 3, 3, "150"},
                      BatchCase{"TotalPast32Bits", BatchKind::kTotal, 3000000000LL, 2, 10,
                                std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// 99 + 51 = 150 has three digits and the field two, so the message appears instead of a cut
// number.
TEST_F(EntryFormTest, BatchIntoANarrowFieldIsRefused) {
  Load(test_support::MakeStructure(
           {{FieldType::kCharacter, "이름", 4}, {FieldType::kNumeric, "가", 2}}),
       {{"A", "99"}, {"B", "51"}});
  Play("<Enter> <Alt-C> <Enter>", RunEntryForm);
  EXPECT_EQ(TraceCount("필드길이가 적습니다."), 1);
}

// The first Alt-C is pressed on the new record's 이름, a character field; the second on 가 of record
// 1, which is numeric but in a stored record. Each refusal has its own message, closed by Esc.
TEST_F(EntryFormTest, BatchRefusedOnAStoredRecordAndOnACharacterField) {
  Load(SumTable(), kTwo);
  Play("<Alt-C> <Esc> <Ctrl-PgUp> <Enter> <Alt-C> <Esc>", RunEntryForm);
  EXPECT_EQ(TraceCount("계산 불가능"), 1);
  EXPECT_EQ(TraceCount("레코드의 끝이 아닙니다."), 1);
}

// 6 occurs in 가 only in the last record, so a search for it has exactly one match, and no record
// has 9 there.
const Rows kFour = {{"A", "  10", "  20", "    30", "71/10/21"},
                    {"KIM", "   5", "   7", "    12", "99/12/31"},
                    {"B", "   1", "   2", "     3", "99/12/31"},
                    {"KIM", "   6", "   7", "    13", "99/12/31"}};

// The condition 가 = 6: the field chooser's second item, "=", the value.
constexpr const char* kFindGaSix = "<Alt-F> <Down> <Enter> <Enter> 6 <Enter> <Enter>";

// The cursor was on 이름 when the search began. The 8 landing in 가 of record 4 shows that accepting
// a match moves to the field of the condition. PgUp then writes the record and leaves record 3
// current.
TEST_F(EntryFormTest, FindShowsTheAcceptedRecordOnTheConditionsField) {
  Load(SumTable(), kFour);
  // From the new record: the match accepted, then its 가 typed over.
  Play(std::string(kFindGaSix) + " <Enter> <Del> <Del> <Del> <Del> 8 <PgUp>", RunEntryForm);
  EXPECT_EQ(Read().rows[3][1], "   8");
  EXPECT_EQ(tables::Work().current_record, 3u);
}

// After the message is closed, the typed 3 replaces the 2 in 나 of record 3, so both the record and
// the field from before the search are back. PgDn writes the change.
TEST_F(EntryFormTest, FindWithoutMatchReturnsWhereItStarted) {
  Load(SumTable(), kFour);
  // From record 3's 나: 가 = 9 matches nothing.
  Play(
      "<PgUp> <PgUp> <Down> <Down> <Alt-F> <Down> <Enter> <Enter> 9 <Enter> <Enter> <Esc> "
      "<Del> <Del> <Del> <Del> 3 <PgDn>",
      RunEntryForm);
  EXPECT_EQ(TraceCount("자료 없음"), 1);
  EXPECT_EQ(Read().rows[2][2], "   3");
}

// The form gives its message and returns 0 instead of 27, so a caller can tell this from a normal
// end. The Esc closes the message.
TEST_F(EntryFormTest, TooLittleMemoryEndsTheFormAtOnce) {
  Load(SumTable(), kTwo);
  platform::SetFreeMemoryBytes(39999);
  EXPECT_EQ(Play("<Esc>", RunEntryForm), 0);
  EXPECT_EQ(TraceCount("메모리가  부족합니다."), 1);
  // Puts the real figure back, so the tests that follow do not run with 39999 bytes.
  platform::ResetFreeMemory();
}

}  // namespace
}  // namespace commands
