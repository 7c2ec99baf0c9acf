// The browse grid driven by key scripts: the page of twelve rows and the
// current row after each move, the new row, the columns that fit, and what
// reaches the file.
#include "commands/editing/browse.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "commands/editing/browse_layout.h"
#include "commands/editing/record_screen_fixture.h"
#include "hangul/input/keys.h"
#include "harness/session.h"

namespace commands {
namespace {

using test_support::FieldType;
using test_support::MakeStructure;
using test_support::Rows;
using test_support::SumTable;

// What one step drew in the first column (x = 44): the text of each grid
// row (0 = top) and the row drawn last in the current row's colours.
struct Drawn {
  // Holds texts drawn in the normal colours. A row drawn twice keeps its last text.
  std::map<int, std::string> rows;
  // Stays -1 when the step drew no row in the current row's colours.
  int current = -1;
};

// Reads trace lines of the form "x y foreground background text". `origin` is the number of
// 22-pixel rows above the grid's first one, so with origin 4 the top row is at y = 4 + 4 x 22 =
// 92.
Drawn FirstColumnDrawn(int origin) {
  Drawn d;
  for (const std::string& line : harness::TraceLines()) {
    std::istringstream in(line);
    int x = 0, y = 0, fg = 0, bg = 0;
    if (!(in >> x >> y >> fg >> bg) || x != 44) continue;
    std::string text;
    std::getline(in, text);
    // Just the separator goes; further leading blanks belong to the text drawn.
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    const int row = (y - 4) / 22 - origin;
    if (row < 0 || row > 11) continue;
    // 15 on 5 is the current row, which sets the index but leaves `rows` alone. A row drawn first
    // in normal colours and then highlighted therefore appears in both members.
    if (fg == 15 && bg == 5)
      d.current = row;
    else if (fg == 13)
      d.rows[row] = text;
  }
  return d;
}

class BrowseTest : public test_support::RecordScreenTest {
 protected:
  // Runs the grid on `setup`, then on `step` alone, and tells what the step
  // drew.
  Drawn Step(std::string_view setup, std::string_view step) {
    // The setup keys are queued before the session starts, so the grid has handled them by the
    // time the trace is cleared. What remains in the trace comes from `step`.
    harness::QueueKeys(setup);
    harness::Session session(RunBrowse);
    harness::ClearTrace();
    session.Keys(step);
    // Read while the grid is still running, so that nothing drawn on the way out is counted.
    Drawn d = FirstColumnDrawn(4);
    session.Finish();
    return d;
  }
};

// The expected texts of `rows` grid rows from the top, for records named R1, R2 and so on:
// Page(25, 6) is R25 to R30 in rows 0 to 5.
std::map<int, std::string> Page(int first, int rows) {
  std::map<int, std::string> page;
  for (int i = 0; i < rows; ++i) page[i] = "R" + std::to_string(first + i);
  return page;
}

struct MoveCase {
  const char* name;
  const char* setup;
  const char* step;
  std::uint32_t record;                // N after the step
  int current;                         // its grid row
  // A step that draws a whole page lists the current row here too, because it is drawn in normal
  // colours before it is highlighted. A step that scrolls lists just the row that lost the
  // highlight.
  std::map<int, std::string> redrawn;  // rows drawn anew by the step (normal colours)
};

class MoveCases : public BrowseTest, public ::testing::WithParamInterface<MoveCase> {};

// Checks the record number, the highlighted row and the redrawn rows together, so a move that
// reaches the right record but draws the wrong page fails.
TEST_P(MoveCases, ShowThePageAndTheCurrentRow) {
  const MoveCase& c = GetParam();
  Load(SumTable(), Numbered(30));
  const Drawn d = Step(c.setup, c.step);
  EXPECT_EQ(tables::Work().current_record, c.record);
  EXPECT_EQ(d.current, c.current);
  EXPECT_EQ(d.rows, c.redrawn);
}

// Record 20 in the third row (page 18 to 29), and in the sixth row (page 15).
constexpr const char* kTwentyThird =
    "<Ctrl-PgDn> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Down> <Down>";
// Ctrl-PgDn from record 1 shows 19 to 30. Eleven Ups reach the top row and four more scroll to
// record 15; five Downs then give record 20 in row 5.
constexpr const char* kTwentySixth =
    "<Ctrl-PgDn> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> "
    "<Down> <Down> <Down> <Down> <Down>";
// Leaves record 12 in the last grid row, so that one more Down has to scroll.
constexpr const char* kElevenDown =
    "<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down>";

// PgUp from record 20 on the page from 18 takes 12 off both, giving record 8 on the page from 6 in
// the same row. A further PgUp would start before record 1, so the first page is shown with record
// 1 current. Ctrl-PgDn depends on where it starts: from the top row record 30 ends a full page
// from 19, from the sixth row it stands alone in row 0. In the scrolling cases the old current row
// is drawn in normal colours before the picture moves, hence R12 in row 11.
INSTANTIATE_TEST_SUITE_P(
    Grid, MoveCases,
    ::testing::Values(
        MoveCase{"PgUpKeepsTheRow", kTwentyThird, "<PgUp>", 8, 2, Page(6, 12)},
        MoveCase{"PgUpToTheFirstPage",
                 "<Ctrl-PgDn> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Up> <Down> "
                 "<Down> <PgUp>",
                 "<PgUp>", 1, 0, Page(1, 12)},
        MoveCase{"PgDnAPageOn", "<Down> <Down>", "<PgDn>", 15, 2, Page(13, 12)},
        MoveCase{"CtrlPgDnFromTheTopRow", "", "<Ctrl-PgDn>", 30, 11, Page(19, 12)},
        MoveCase{"CtrlPgDnFromTheSixthRow", kTwentySixth, "<Ctrl-PgDn>", 30, 0, Page(30, 1)},
        MoveCase{"CtrlPgUpRedrawsTheFirstPage", kTwentySixth, "<Ctrl-PgUp>", 1, 0, Page(1, 12)},
        MoveCase{"DownPastTheTwelfthRowScrolls", kElevenDown, "<Down>", 13, 11, {{11, "R12"}}},
        MoveCase{"UpAboveTheTopRowScrolls", "<PgDn>", "<Up>", 12, 0, {{0, "R13"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseTest, RefusedMovesBeep) {
  Load(SumTable(), Numbered(3));
  // Up, PgUp, Ctrl-PgUp on record 1; PgDn and Ctrl-PgDn on the last;
  // Ctrl-Left on field 0; Ctrl-Right with every field shown.
  Play("<Up> <PgUp> <Ctrl-PgUp> <Ctrl-Left> <Ctrl-Right> <Ctrl-PgDn> <PgDn> <Ctrl-PgDn>",
       RunBrowse);
  // Five refusals on record 1 and two on record 3. The first Ctrl-PgDn between them is a real move
  // and makes no sound.
  EXPECT_EQ(BeepCount(), 7);
  EXPECT_EQ(tables::Work().current_record, 3u);
}

// With an empty table the grid shows the message and returns 27, the same value as when it is
// ended through Esc.
TEST_F(BrowseTest, NoRecordsGivesTheMessage) {
  Load(SumTable(), {});
  EXPECT_EQ(Play("<Esc>", RunBrowse), 27);
  EXPECT_EQ(TraceCount("입력된 레코드가 없습니다. 자료를 입력후에"), 1);
}

// Right and Enter answer no and leave record 5 current; Enter alone answers yes and makes the new
// row current. The date column's x is 44 + (12 + 6 + 6 + 8) x 8 = 300, and the sixth row's y is 92
// + 5 x 22 = 202.
TEST_F(BrowseTest, DownFromTheLastRecordAsksBeforeANewRow) {
  Load(SumTable(), Numbered(5));
  const char* no = "<Ctrl-PgDn> <Down> <Right> <Enter>";
  Play(no, RunBrowse);
  EXPECT_EQ(tables::Work().current_record, 5u);
  EXPECT_EQ(TraceCount("자료를 추가 하시겠습니까 ?"), 1);
  harness::ClearTrace();
  Play("<Ctrl-PgDn> <Down> <Enter>", RunBrowse);
  EXPECT_EQ(tables::Work().current_record, 6u);
  // 날짜's column starts after 이름 (12), 가 (6), 나 (6) and 합계 (8); the new row
  // is the sixth.
  EXPECT_GT(TraceCount("300 202 15 5   /  /  "), 0) << "the date template";
}

// A new row reaches the file when Enter passes its first field. Going Up before that drops it, and
// record 5 is current again.
TEST_F(BrowseTest, NewRowAppendedByEnterAndGivenUpByUp) {
  Load(SumTable(), Numbered(5));
  Play("<Ctrl-PgDn> <Down> <Enter> X <Enter>", RunBrowse);
  EXPECT_EQ(Read().count, 6u);
  EXPECT_EQ(Read().rows[5][0], "X");
  EXPECT_GT(TraceCount("/ 6"), 0);

  // Loaded afresh, because the first half left six records in the file.
  Load(SumTable(), Numbered(5));
  Play("<Ctrl-PgDn> <Down> <Enter> <Up>", RunBrowse);
  EXPECT_EQ(Read().count, 5u);
  EXPECT_EQ(tables::Work().current_record, 5u);
}

// Four Dels empty the four-character 나 before 7 is typed, and the stored number is right-aligned.
// The slashes of the date are supplied by the field, not typed. Down leaves the record, which
// writes it.
TEST_F(BrowseTest, EditedFieldsReachTheFileAndTabSkipsComputedColumns) {
  Load(SumTable(), Numbered(2));
  // TAB from 이름 goes round to 날짜; from 날짜 over 합계 to 나.
  Play("<Tab> 991231 <Tab> <Del> <Del> <Del> <Del> 7 <Down>", RunBrowse);
  const Stored stored = Read();
  EXPECT_EQ(stored.rows[0][4], "99/12/31");
  EXPECT_EQ(stored.rows[0][2], "   7");
}

TEST_F(BrowseTest, DeletionToggleFollowsInFileAndStatusLine) {
  Load(SumTable(), Numbered(3));
  Play("<Down> <Ctrl-D>", RunBrowse);
  // One character per record: '*' for a marked record, '.' for an unmarked one.
  EXPECT_EQ(Read().marks, ".*.");
  EXPECT_GT(TraceCount("513 450 9 -1 삭제"), 0);
  // The same keys reach record 2 again, so this run takes the mark off.
  Play("<Down> <Ctrl-D>", RunBrowse);
  EXPECT_EQ(Read().marks, "...");
}

// Enter on the empty 이름 appends record 4 and moves to 가, where Alt-C offers the total first and
// the average second. The new row is not counted: 55 / 3 gives 18 with the fraction dropped, while
// four records would give 13.
TEST_F(BrowseTest, BatchTotalAndAverageOnTheNewRow) {
  const Rows values = {{"A", "10"}, {"B", "20"}, {"C", "25"}};
  Load(SumTable(), values);
  Play("<Ctrl-PgDn> <Down> <Enter> <Enter> <Alt-C> <Enter>", RunBrowse);
  ASSERT_EQ(Read().count, 4u);
  EXPECT_EQ(Read().rows[3][1], "  55");
  Load(SumTable(), values);
  Play("<Ctrl-PgDn> <Down> <Enter> <Enter> <Alt-C> <Down> <Enter>", RunBrowse);
  ASSERT_EQ(Read().count, 4u);
  EXPECT_EQ(Read().rows[3][1], "  18");
}

// A 20-character column takes 22 cells, so three end at cell 66 and the fourth is left out.
// Ctrl-Right drops A, which puts B at x = 44 and makes room for D. With D shown there is nothing
// further to scroll to, and the second Ctrl-Right beeps.
TEST_F(BrowseTest, ColumnsScrollByOneField) {
  Load(MakeStructure({{FieldType::kCharacter, "A", 20},
                      {FieldType::kCharacter, "B", 20},
                      {FieldType::kCharacter, "C", 20},
                      {FieldType::kCharacter, "D", 20}}),
       {{"a", "b", "c", "d"}});
  harness::QueueKeys("");
  // The session stays open between the checks, so the trace can be read after single keys while
  // the grid runs.
  harness::Session session(RunBrowse);
  EXPECT_EQ(TraceCount("d"), 0) << "the fourth column does not fit";
  harness::ClearTrace();
  session.Keys("<Ctrl-Right>");
  EXPECT_EQ(TraceCount("44 92 15 5 b"), 1);
  EXPECT_EQ(TraceCount("15 5 d"), 1);
  harness::ClearTrace();
  session.Keys("<Ctrl-Right>");
  EXPECT_EQ(BeepCount(), 1);
  session.Finish();
}

struct LayoutCase {
  const char* name;
  std::vector<test_support::FormField> fields;
  int first;
  // One past the last field that fits.
  int end;
  // In cells from the left edge of the grid; the last entry is the right edge of the last column
  // shown.
  std::vector<int> start;  // start[first..end]
};

class LayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutCases, FitTheWidth) {
  const LayoutCase& c = GetParam();
  const BrowseColumns columns = LayOutColumns(MakeStructure(c.fields), c.first);
  EXPECT_EQ(columns.end, c.end);
  // `start` is indexed by field number, so the slice begins at c.first. It takes in the entry at
  // `end` as well, giving one value more than there are columns.
  std::vector<int> start(columns.start.begin() + c.first, columns.start.begin() + columns.end + 1);
  EXPECT_EQ(start, c.start);
}

// A column is as wide as the longer of name and field, plus 2 cells. 가나다라마 takes 10 cells against
// a width of 4, so the next column starts at 12; X has width 3 and ends at 12 + 5 = 17.
INSTANTIATE_TEST_SUITE_P(Browse, LayoutCases,
                         ::testing::Values(LayoutCase{"ThreeOfFourWideFields",
                                                      {{FieldType::kCharacter, "A", 20},
                                                       {FieldType::kCharacter, "B", 20},
                                                       {FieldType::kCharacter, "C", 20},
                                                       {FieldType::kCharacter, "D", 20}},
                                                      0,
                                                      3,
                                                      {0, 22, 44, 66}},
                                           LayoutCase{"FromTheSecondField",
                                                      {{FieldType::kCharacter, "A", 20},
                                                       {FieldType::kCharacter, "B", 20},
                                                       {FieldType::kCharacter, "C", 20},
                                                       {FieldType::kCharacter, "D", 20}},
                                                      1,
                                                      4,
                                                      {0, 22, 44, 66}},
                                           LayoutCase{"NameLongerThanWidth",
                                                      {{FieldType::kCharacter, "가나다라마", 4},
                                                       {FieldType::kNumeric, "X", 3}},
                                                      0,
                                                      2,
                                                      {0, 12, 17}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five blanks are left over for AB in width 7, and the odd one goes to the left: 3 before, 2
// after. At width 2 there is nothing to pad.
TEST(ColumnHeading, CentresShortNames) {
  tables::FieldDef f;
  tables::SetFieldName(f, "AB");
  f.width = 7;
  EXPECT_EQ(ColumnHeading(f), "   AB  ");
  f.width = 2;
  EXPECT_EQ(ColumnHeading(f), "AB");
}

// The page starts at the record found, so only R25 to R30 fill rows 0 to 5. The second run repeats
// the search and then types into the field under the cursor; the value landing in 나 of record 25
// shows that the column was kept.
TEST_F(BrowseTest, FindPutsTheRecordInTheTopRowWithTheSameField) {
  Load(SumTable(), Numbered(30));
  // From 나 of record 1: 이름 = R25, accepted.
  const Drawn d =
      Step("<Tab> <Tab>", "<Alt-F> <Enter> <Enter> <Shift-R> 25 <Enter> <Enter> <Enter>");
  EXPECT_EQ(tables::Work().current_record, 25u);
  EXPECT_EQ(d.current, 0);
  EXPECT_EQ(d.rows, Page(25, 6));
  Play("<Tab> <Tab> <Alt-F> <Enter> <Enter> <Shift-R> 25 <Enter> <Enter> <Enter> <Del> 4 <Down>",
       RunBrowse);
  EXPECT_EQ(Read().rows[24][2], "   4");
}

// The first Esc is answered no and editing goes on; the second is answered yes. The question
// therefore appears twice, and the typed Q is in the file although the record was never left by a
// move.
TEST_F(BrowseTest, EscWithYesWritesTheChangedRecordAndEnds) {
  Load(SumTable(), Numbered(3));
  EXPECT_EQ(Play("<Down> <End> Q <Esc> <Right> <Enter> <Esc> <Enter>", RunBrowse), 27);
  EXPECT_EQ(Read().rows[1][0], "R2Q");
  EXPECT_EQ(TraceCount("자료요약 작업을 끝내시겠습니까 ?"), 2);
}

// `keys` are the Latin letters at the key positions of ㅎ, ㅏ and ㄴ in the given layout.
struct GridHangulCase {
  const char* name;
  int layout;
  const char* keys;
};

class GridHangul : public BrowseTest, public ::testing::WithParamInterface<GridHangulCase> {};

// Compares three views of the same syllable: the screen trace, the raw Johab bytes and the value
// read back.
TEST_P(GridHangul, StoresTheJohabBytesShown) {
  Load(SumTable(), Numbered(2));
  hangul::SetKeyboardLayout(harness::Beolsik(GetParam().layout));
  // Into the new row's 이름, which is appended by Enter.
  Play(std::string("<Ctrl-PgDn> <Down> <Enter> <Shift-Space> ") + GetParam().keys + " <Enter>",
       RunBrowse);
  EXPECT_GT(TraceCount("44 136 15 5 한"), 0) << "the third row, as typed";
  // Adding '\0' puts a real NUL into the searched string, so a match also shows that the value
  // ends right after the syllable.
  EXPECT_NE(cwd_.ReadFile("T.MOX").find(*platform::johab::FromUtf8("한") + '\0'),
            std::string::npos);
  ASSERT_EQ(Read().count, 3u);
  EXPECT_EQ(Read().rows[2][0], "한");
}

INSTANTIATE_TEST_SUITE_P(Grid, GridHangul,
                         ::testing::Values(GridHangulCase{"TwoBeolsik", 2, "gks"},
                                           GridHangulCase{"ThreeBeolsik", 3, "mfs"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the grid on the monochrome adapter, where rows and colours differ from those
// FirstColumnDrawn looks for, so the trace is checked directly.
class MonoBrowseTest : public test_support::RecordScreenTest {
  platform::Adapter Adapter() const override { return platform::Adapter::Mono; }
};

// The first row is at y = 70 instead of 92, 22 pixels higher. The current row swaps the normal
// pair 13 on 15 for 15 on 13.
TEST_F(MonoBrowseTest, RowsStartOneRowHigherAndTheCurrentRowIsDark) {
  Load(SumTable(), Numbered(2));
  harness::QueueKeys("");
  harness::Session session(RunBrowse);
  EXPECT_GT(TraceCount("44 70 15 13 R1"), 0) << "the current row, white on dark";
  EXPECT_GT(TraceCount("44 92 13 15 R2"), 0);
  session.Finish();
}

}  // namespace
}  // namespace commands
