// The condition builder, the find with confirmation and the field choices,
// driven by keys over a loaded work file.
#include "dialogs/conditions_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hangul/widgets_fixture.h"
#include "harness/session.h"
#include "platform/johab.h"
#include "tables/conditions.h"
#include "tables/mox_load.h"
#include "tables/record_window.h"
#include "tables/table_builder.h"

namespace dialogs {
namespace {

using tables::FieldType;
using tables::Structure;

// 이름 (character, 10), 점수 (numeric, 4), 날짜 (date, 8).
Structure Table() {
  // The three arrays are read in parallel by index, so a new field needs an entry in each of them,
  // a higher count and a higher loop bound.
  Structure s;
  s.count = 3;
  const FieldType types[] = {FieldType::kCharacter, FieldType::kNumeric, FieldType::kDate};
  const int widths[] = {10, 4, 8};
  const char* names[] = {"이름"_jb, "점수"_jb, "날짜"_jb};
  for (int i = 0; i < 3; ++i) {
    s.fields[i].type = types[i];
    s.fields[i].width = static_cast<std::int16_t>(widths[i]);
    tables::SetFieldName(s.fields[i], names[i]);
  }
  // Runs last, when the count and the widths of all three fields are in place.
  tables::AssignOffsets(s);
  return s;
}

// Each test starts on a painted screen with four records loaded from T.MOX. The tests refer to
// them by number, counted from 1: Kim, Lee, Kang, Kim.
class ConditionDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    widgets_test::StartScreen();
    widgets_test::PaintBackground();
    tables::ResetWorkFile();
    // Values are written as stored, padded to the field width: a 4-wide number is "  45", and a
    // date left empty is "  /  /  ".
    cwd_.WriteFile("T.MOX", tables::test_support::TableOf(Table(), {{"Kim", "  45", "93/05/01"},
                                                                    {"Lee", "   7", "  /  /  "},
                                                                    {"Kang", "  42", "93/01/02"},
                                                                    {"Kim", "  50", "94/11/30"}}));
    // A fatal failure here makes GoogleTest skip the test body, so no test runs over a work file
    // that did not load.
    ASSERT_EQ(tables::LoadMoxFile("T.MOX", false, nullptr), tables::LoadFailure::kNone);
    // Drops what was traced so far, so the tests look only at text drawn by their own dialogs.
    harness::ClearTrace();
  }
  // The work file is global, so it is emptied again to keep its records out of the next test.
  void TearDown() override { tables::ResetWorkFile(); }

  // Built before SetUp and destroyed after TearDown, so T.MOX exists for as long as a test may
  // load it.
  harness::TempCwd cwd_;
};

const char* kPrompt = "검색할 키 입력"_jb;

// One clause: the field (Down presses), the operator (Down presses), the
// typed value, the connective (0 end, 1 AND, 2 OR).
std::string ClauseKeys(int field, int op, const std::string& value, int connective) {
  // ClauseKeys(1, 3, "42", 2) gives one Down and Enter, three Downs and Enter, 42 and Enter, two
  // Downs and Enter. The trailing space lets clauses be joined with +.
  std::string keys;
  for (int i = 0; i < field; ++i) keys += "<Down> ";
  keys += "<Enter> ";
  for (int i = 0; i < op; ++i) keys += "<Down> ";
  keys += "<Enter> " + value + " <Enter> ";
  for (int i = 0; i < connective; ++i) keys += "<Down> ";
  return keys + "<Enter> ";
}

TEST_F(ConditionDialogs, ThreeClausesIntoTheListAndThePreview) {
  const widgets_test::Picture before = widgets_test::Snapshot();
  // A copy, not a reference: EditorSwitches() gives access to the live switches, and the checks at
  // the end need the values from before the dialog.
  const hangul::LineEditorSwitches switches = hangul::EditorSwitches();
  const std::string keys =
      ClauseKeys(0, 0, "Kim", 1) + ClauseKeys(1, 3, "42", 2) + ClauseKeys(2, 0, "93", 0);
  // The builder returns 1 for a finished list and 27 when it is abandoned with ESC.
  EXPECT_EQ(widgets_test::RunWithKeys(keys, [] { return BuildConditions(kPrompt); }), 1);

  const tables::ConditionTable& list = tables::ConditionList();
  EXPECT_EQ(list[0].field, 0);
  EXPECT_EQ(list[0].op, tables::kEqual);
  EXPECT_STREQ(list[0].value.data(), "Kim");
  EXPECT_EQ(list[0].connective, tables::kAnd);
  EXPECT_EQ(list[1].field, 1);
  EXPECT_EQ(list[1].op, tables::kGreaterOrEqual);
  EXPECT_STREQ(list[1].value.data(), "  42");  // right-aligned like the stored numbers
  EXPECT_EQ(list[1].connective, tables::kOr);
  EXPECT_EQ(list[2].field, 2);
  EXPECT_STREQ(list[2].value.data(), "93/");  // the template's blanks cut off
  EXPECT_EQ(list[2].connective, tables::kConditionEnd);

  // The pieces one after the other on line 0 (x = 64 + 8 x column).
  const std::pair<int, const char*> pieces[] = {
      {64, "이름"},  {96, " = "},   {120, "'Kim'"}, {160, " 그리고 "},
      {224, "점수"}, {256, " >= "}, {288, "  42"},  {320, " 또는 "},
      {368, "날짜"}, {400, " = "},  {424, "93/"},
  };
  // Each x is the previous one plus 8 for each byte of the previous text, a Hangul syllable being
  // two bytes: 64 + 4 x 8 = 96, then 96 + 3 x 8 = 120. Only the character value is drawn in
  // quotes.
  for (const auto& [x, text] : pieces) EXPECT_EQ(widgets_test::TextDrawnAt(x, 400), text) << x;

  EXPECT_TRUE(widgets_test::SameScreen(before, widgets_test::Snapshot()));
  EXPECT_EQ(hangul::EditorSwitches().typed_field_mode, switches.typed_field_mode);
  EXPECT_EQ(hangul::EditorSwitches().right_align_numbers, switches.right_align_numbers);
  EXPECT_EQ(hangul::EditorSwitches().track_changes, switches.track_changes);

  // The built list selects Kim with a score of 42 or more, or a date in 93.
  std::string found;
  tables::Work().current_record = 1;
  // A search includes the node it is given, so the next one starts behind the last match;
  // otherwise the same record would be found again.
  for (auto* node = FindNextMatch(tables::WindowFirst()); node != nullptr;
       node = FindNextMatch(tables::WindowNext(node)))
    found += std::to_string(node->record);
  // The record numbers are strung together: "14" means record 1, then record 4.
  EXPECT_EQ(found, "14");
}

TEST_F(ConditionDialogs, MonochromePreviewIsHigher) {
  widgets_test::StartScreen(platform::Adapter::Mono);
  // Loads the T.MOX that SetUp wrote; it is still in the temporary directory.
  ASSERT_EQ(tables::LoadMoxFile("T.MOX", false, nullptr), tables::LoadFailure::kNone);
  harness::ClearTrace();
  EXPECT_EQ(
      widgets_test::RunWithKeys(ClauseKeys(1, 0, "7", 0), [] { return BuildConditions(kPrompt); }),
      1);
  EXPECT_EQ(widgets_test::TextDrawnAt(64, 320), "점수");
  // The value starts at column 7, behind the 4-byte name and the 3-byte operator: 64 + 7 x 8 =
  // 120. The typed 7 is padded on the left to the field's width of 4.
  EXPECT_EQ(widgets_test::TextDrawnAt(120, 320), "   7");
}

// ESC at every step abandons the command and leaves the screen and the
// editor switches as they were; ESC at the connective ends the clause.
TEST_F(ConditionDialogs, EscAtAnyStepAbandons) {
  const widgets_test::Picture before = widgets_test::Snapshot();
  // A value other than 0 shows that the builder brings back the caller's setting instead of just
  // clearing it.
  hangul::EditorSwitches().track_changes = 1;
  // Each key string gets one step further than the one before: field, operator, value, connective.
  for (const char* keys :
       {"<Esc>", "<Enter> <Esc>", "<Enter> <Enter> ab <Esc>", "<Enter> <Enter> ab <Enter> <Esc>"}) {
    // Preset to AND so that the check after the loop can tell that the builder wrote the end mark
    // itself.
    tables::ConditionList()[0].connective = tables::kAnd;
    EXPECT_EQ(widgets_test::RunWithKeys(keys, [] { return BuildConditions(kPrompt); }), 27) << keys;
    EXPECT_TRUE(widgets_test::SameScreen(before, widgets_test::Snapshot())) << keys;
    EXPECT_EQ(hangul::EditorSwitches().track_changes, 1) << keys;
    EXPECT_EQ(hangul::EditorSwitches().typed_field_mode, 0) << keys;
  }
  // Looks at the last case only, the ESC at the connective.
  EXPECT_EQ(tables::ConditionList()[0].connective, tables::kConditionEnd);
}

TEST_F(ConditionDialogs, FourteenthClauseEndsTheBuilder) {
  std::string keys;
  // Every clause asks for AND, the last one too. The value is left empty, so its step gets just an
  // Enter.
  for (int i = 0; i < tables::kMaxConditions; ++i) keys += ClauseKeys(1, 0, "", 1);
  EXPECT_EQ(widgets_test::RunWithKeys(keys, [] { return BuildConditions(kPrompt); }), 1);
  EXPECT_EQ(tables::ConditionList()[12].connective, tables::kAnd);
  // The last slot gets the end mark although AND was chosen, as no clause can follow it. The
  // indexes 12 and 13 are tied to the value of kMaxConditions and must change with it.
  EXPECT_EQ(tables::ConditionList()[13].connective, tables::kConditionEnd);
}

// Clauses of 26 characters ("이름 = 'ABCDEFGHI' 그리고 "): the third value
// goes to line 1; the fifth connective no longer fits there, so the lines
// scroll up by 17 pixels and it starts line 1 again.
TEST_F(ConditionDialogs, PreviewWrapsThenScrolls) {
  std::string keys;
  for (int i = 0; i < 4; ++i) keys += ClauseKeys(0, 0, "ABCDEFGHI", 1);
  keys += "<Enter> <Enter> ABCDEFGHI <Enter>";
  harness::QueueKeys(keys);
  // A session keeps the builder open between two batches of keys, so the screen can be captured
  // before and after the scroll.
  harness::Session session([] { return BuildConditions(kPrompt); });
  ASSERT_TRUE(session.Waiting());
  EXPECT_EQ(widgets_test::TextDrawnAt(64, 417), "'ABCDEFGHI'");
  EXPECT_EQ(widgets_test::TextDrawnAt(96, 400), " = ");
  const widgets_test::Picture lines = widgets_test::Snapshot();

  session.Keys("<Down> <Enter>");  // AND: the piece that does not fit
  ASSERT_TRUE(session.Waiting());
  const widgets_test::Picture scrolled = widgets_test::Snapshot();
  EXPECT_EQ(widgets_test::TextsDrawnAt(64, 417),
            (std::vector<std::string>{"'ABCDEFGHI'", " 그리고 "}));
  for (int y = 400; y <= 415; ++y)
    for (int x = 58; x <= 594; ++x)
      ASSERT_EQ(widgets_test::PixelIn(scrolled, x, y), widgets_test::PixelIn(lines, x, y + 17))
          << x << "," << y;
  // Row 416 lies between the two text lines and must come out in colour 7 over the full width.
  for (int x = 58; x <= 594; ++x) EXPECT_EQ(widgets_test::PixelIn(scrolled, x, 416), 7) << x;
  // The chosen AND has opened a sixth clause, so this ESC falls on its field choice and abandons
  // the whole command.
  session.Keys("<Esc>");
  EXPECT_EQ(session.Finish().status, 27);
}

struct FindCase {
  // Becomes the end of the test's name, where GoogleTest takes only letters, digits and
  // underscores.
  const char* name;
  std::string keys;
  int found;  // record number, 0 for none
  int scan_state;
};

class FindCases : public ConditionDialogs, public ::testing::WithParamInterface<FindCase> {};

// The list: 이름 = "Kim" (records 1 and 4).
TEST_P(FindCases, AskAboutEachMatch) {
  tables::Condition& c = tables::ConditionList()[0];
  // The list is global and may still hold an earlier test's clause, so all its members are reset
  // before the value is filled in.
  c = tables::Condition{};
  std::strcpy(c.value.data(), "Kim");
  tables::Work().current_record = 1;
  int scan_state = 0;
  tables::RecordNode* node = nullptr;
  widgets_test::RunWithKeys(GetParam().keys, [&] {
    // With mode 0 the search uses the list as it stands and asks for no clauses; mode 1 runs the
    // builder first.
    node =
        FindWithConfirmation(0, kPrompt, "이 자료입니까 ?"_jb, tables::WindowFirst(), scan_state);
    return 0;
  });
  // Record numbers start at 1, which leaves 0 free to mean that no node came back.
  EXPECT_EQ(node == nullptr ? 0 : static_cast<int>(node->record), GetParam().found);
  if (node != nullptr) {
    EXPECT_EQ(tables::Work().current_record, node->record);
  }
  EXPECT_EQ(scan_state, GetParam().scan_state);
}

// The bar starts on yes, Right moves it to no, and Left wraps round to stop. In no_then_yes record
// 1 is refused and record 4 taken, and the state still reports the refusal. In stop the search
// ends at record 1 and never asks about record 4.
INSTANTIATE_TEST_SUITE_P(
    Answers, FindCases,
    ::testing::Values(FindCase{"yes_at_once", "<Enter>", 1, 0},
                      FindCase{"no_then_yes", "<Right> <Enter> <Enter>", 4, kScanRefused},
                      FindCase{"no_to_both", "<Right> <Enter> <Right> <Enter>", 0, kScanRefused},
                      FindCase{"stop", "<Left> <Enter>", 0, kScanStopped}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConditionDialogs, FindBuildsTheConditionInModeOne) {
  int scan_state = 0;
  tables::RecordNode* node = nullptr;
  tables::Work().current_record = 1;
  // The four Enters of the clause go to the builder, the last one answers yes to the question
  // about Lee.
  widgets_test::RunWithKeys(ClauseKeys(0, 0, "Lee", 0) + "<Enter>", [&] {
    node = FindWithConfirmation(1, kPrompt, "?", tables::WindowFirst(), scan_state);
    return 0;
  });
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->record, 2u);
  // The question box lists every field of the record.
  bool listed = false;
  // The box puts " : " between name and value, and the value keeps its stored padding, hence four
  // blanks before the 7.
  for (const std::string& line : harness::TraceLines())
    if (line.find("점수 :    7") != std::string::npos) listed = true;
  EXPECT_TRUE(listed);

  scan_state = 0;
  // Nobody matches, so no question is asked and the ESC is left for the message of
  // ShowRecordNotFound.
  widgets_test::RunWithKeys(ClauseKeys(0, 0, "Nobody", 0) + "<Esc>", [&] {
    node = FindWithConfirmation(1, kPrompt, "?", tables::WindowFirst(), scan_state);
    ShowRecordNotFound(scan_state);
    return 0;
  });
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(scan_state, kScanNothingMatched);
}

TEST_F(ConditionDialogs, ChooseFieldGivesTheIndexOr27) {
  EXPECT_EQ(widgets_test::RunWithKeys("<Down> <Down> <Enter>", [] { return ChooseField(); }), 2);
  EXPECT_EQ(widgets_test::RunWithKeys("<Esc>", [] { return ChooseField(); }), 27);
}

// order lists the picked field indexes in the order of picking; flags has one entry for each
// field, 0 when it was picked and 1 when it was not.
struct PickCase {
  const char* name;
  const char* keys;
  bool cancelled;
  std::vector<int> order;
  std::vector<std::int16_t> flags;
};

class PickCases : public ConditionDialogs, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickCases, GiveTheOrderAndTheFlags) {
  const widgets_test::Picture before = widgets_test::Snapshot();
  FieldPick pick;
  widgets_test::RunWithKeys(GetParam().keys, [&] {
    pick = PickFields(10, 5, 3, "제외할 필드"_jb);
    return 0;
  });
  EXPECT_EQ(pick.cancelled, GetParam().cancelled);
  EXPECT_EQ(pick.order, GetParam().order);
  EXPECT_EQ(pick.flags, GetParam().flags);
  // Holds for the cancelled case as well.
  EXPECT_TRUE(widgets_test::SameScreen(before, widgets_test::Snapshot()));
}

// In the first case Down and Enter pick field 1, the second Enter there adds nothing, Up and Enter
// pick field 0, and Right closes with field 2 still flagged 1. Where all three fields get picked,
// the list closes without a closing key. ESC sets cancelled but keeps the order and flags reached
// so far.
INSTANTIATE_TEST_SUITE_P(
    Keys, PickCases,
    ::testing::Values(
        PickCase{"twice_on_one_picks_it_once",
                 "<Down> <Enter> <Enter> <Up> <Enter> <Right>",
                 false,
                 {1, 0},
                 {0, 0, 1}},
        PickCase{"last_pick_closes",
                 "<Enter> <Down> <Enter> <Down> <Enter>",
                 false,
                 {0, 1, 2},
                 {0, 0, 0}},
        PickCase{"bar_skips_picked_and_wraps",
                 "<Enter> <Up> <Enter> <Up> <Enter>",
                 false,
                 {0, 2, 1},
                 {0, 0, 0}},
        PickCase{"esc_keeps_what_was_picked", "<Down> <Down> <Enter> <Esc>", true, {2}, {1, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dialogs
