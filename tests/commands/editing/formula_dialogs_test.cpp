// The formula builder driven by keys over a stand-in for the structure
// editor's screen, and the formula panel.
#include "commands/editing/formula_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hangul/widgets_fixture.h"
#include "platform/johab.h"
#include "tables/formula.h"

namespace commands {
namespace {

using tables::FieldType;
using tables::Structure;

constexpr std::int16_t E = tables::kFormulaEnd;

// 가 numeric, 이름 character, 나 numeric; slot 3 is the one being built.
Structure Table() {
  Structure s;
  s.count = 4;
  const FieldType types[] = {FieldType::kNumeric, FieldType::kCharacter, FieldType::kNumeric,
                             FieldType::kCharacter};
  const char* names[] = {"가"_jb, "이름"_jb, "나"_jb, "계"_jb};
  for (int i = 0; i < 4; ++i) {
    s.fields[i].type = types[i];
    s.fields[i].width = 6;
    tables::SetFieldName(s.fields[i], names[i]);
  }
  tables::AssignOffsets(s);
  return s;
}

std::vector<std::int16_t> Head(const std::array<std::int16_t, 10>& list, std::size_t n) {
  return {list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n)};
}

class BuildFormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widgets_test::StartScreen();
    widgets_test::PaintBackground();
    harness::ClearTrace();
  }
  int Build(std::string_view keys, int slot = 3) {
    return widgets_test::RunWithKeys(keys, [&] { return BuildFormula(structure_, slot); });
  }
  const tables::FieldDef& Built() const { return structure_.fields[3]; }

  Structure structure_ = Table();
};

// The offer is 가, 나, 숫  자, 레코드 수: a = (4 + 4 + 8 + 11) / 2 = 13, so
// the formula starts at column 28 (x = 224).
TEST_F(BuildFormulaTest, FieldOverFieldShownPieceByPiece) {
  EXPECT_NE(Build("<Enter> <Right> <Right> <Right> <Enter> <Down> <Enter> <Right> <Enter>"), 0);
  EXPECT_EQ(Built().type, FieldType::kComputed);
  EXPECT_EQ(Head(Built().operands, 3), (std::vector<std::int16_t>{0, 2, E}));
  EXPECT_EQ(Head(Built().operators, 2), (std::vector<std::int16_t>{tables::kDivide, E}));
  EXPECT_EQ(widgets_test::TextDrawnAt(224, 406), "가");
  EXPECT_EQ(widgets_test::TextDrawnAt(240, 406), " / ");
  EXPECT_EQ(widgets_test::TextDrawnAt(264, 406), "나");
  EXPECT_EQ(widgets_test::TextDrawnAt(264, 375), "선택된 계산식");
}

// The constant keeps its low 16 bits; the typed text is what the builder
// shows. ESC in the number box takes what was typed.
TEST_F(BuildFormulaTest, ConstantFromTheNumberBox) {
  EXPECT_NE(Build("<Down> <Down> <Enter> 40000 <Esc> <Enter> <Enter> <Right> <Enter>"), 0);
  EXPECT_EQ(Head(Built().operands, 3), (std::vector<std::int16_t>{tables::kConstantOperand, 0, E}));
  EXPECT_EQ(Built().constants[0], -25536);
  EXPECT_EQ(widgets_test::TextDrawnAt(224, 406), "40000");
  EXPECT_EQ(widgets_test::TextDrawnAt(264, 406), " + ");
}

// With 13 number fields before the slot the list holds 15 items, and the
// record count, the last, can still be chosen (Up wraps to it).
TEST_F(BuildFormulaTest, TheRecordCountStaysReachableAfterThirteenNumberFields) {
  Structure s;
  s.count = 14;
  for (int i = 0; i < 14; ++i) {
    s.fields[i].type = FieldType::kNumeric;
    s.fields[i].width = 4;
    tables::SetFieldName(s.fields[i], "F" + std::to_string(i));
  }
  tables::AssignOffsets(s);
  EXPECT_NE(widgets_test::RunWithKeys("<Up> <Enter> <Enter> <Enter> <Right> <Enter>",
                                      [&] { return BuildFormula(s, 13); }),
            0);
  EXPECT_EQ(Head(s.fields[13].operands, 3),
            (std::vector<std::int16_t>{tables::kRecordNumberOperand, 0, E}));
}

TEST_F(BuildFormulaTest, AccumulateEndsTheFormula) {
  EXPECT_NE(Build("<Enter> <Right> <Right> <Right> <Right> <Enter>"), 0);
  EXPECT_EQ(Head(Built().operands, 2), (std::vector<std::int16_t>{0, E}));
  EXPECT_EQ(Head(Built().operators, 2), (std::vector<std::int16_t>{tables::kAccumulate, E}));
  EXPECT_TRUE(ReadFormula(Built()).accumulating);
}

// 가 + 나, then 누적 is refused with the beep and the operators are offered
// again; 곱하기 레코드 수 ends it.
TEST_F(BuildFormulaTest, AccumulateOnlyAsTheFirstOperator) {
  EXPECT_NE(Build("<Enter> <Enter> <Down> <Enter> <Enter> <Right> <Right> <Right> <Right> <Enter> "
                  "<Right> <Right> <Enter> <Down> <Down> <Down> <Enter> <Right> <Enter>"),
            0);
  EXPECT_EQ(harness::Beeps().size(), 2u);  // the two tones of one beep
  EXPECT_EQ(Head(Built().operands, 4),
            (std::vector<std::int16_t>{0, 2, tables::kRecordNumberOperand, E}));
  EXPECT_EQ(Head(Built().operators, 3),
            (std::vector<std::int16_t>{tables::kAdd, tables::kMultiply, E}));
}

// After the ninth operand the builder asks no more: both end marks fit.
TEST_F(BuildFormulaTest, NineOperandsFillTheLists) {
  std::string keys = "<Enter>";
  for (int k = 1; k < 8; ++k) keys += " <Enter> <Enter> <Enter>";
  keys += " <Enter> <Enter>";
  EXPECT_NE(Build(keys), 0);
  EXPECT_EQ(Built().operands, (std::array<std::int16_t, 10>{0, 0, 0, 0, 0, 0, 0, 0, 0, E}));
  EXPECT_EQ(Built().operators, (std::array<std::int16_t, 10>{0, 0, 0, 0, 0, 0, 0, 0, E, 0}));
}

// Every way out without a formula returns 0 and leaves the screen as it
// was.
TEST_F(BuildFormulaTest, EveryCancelLeavesTheScreen) {
  const widgets_test::Picture before = widgets_test::Snapshot();
  for (const char* keys : {"<Esc>", "<Enter> <Left> <Enter>", "<Enter> <Enter> <Esc>",
                           "<Enter> <Enter> <Enter> <Enter> <Left> <Enter>"}) {
    EXPECT_EQ(Build(keys), 0) << keys;
    EXPECT_TRUE(widgets_test::SameScreen(before, widgets_test::Snapshot()))
        << keys << ": " << widgets_test::FirstDifference(before, widgets_test::Snapshot());
  }
}

TEST_F(BuildFormulaTest, NoEarlierNumberFieldBeeps) {
  const widgets_test::Picture before = widgets_test::Snapshot();
  EXPECT_EQ(Build("", 0), 0);
  EXPECT_EQ(harness::Beeps().size(), 2u);  // the two tones of one beep
  structure_.fields[0].type = FieldType::kCharacter;
  EXPECT_EQ(Build("", 2), 0);
  EXPECT_EQ(harness::Beeps().size(), 4u);
  EXPECT_TRUE(widgets_test::SameScreen(before, widgets_test::Snapshot()));
}

class ShowFormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widgets_test::StartScreen();
    harness::ClearTrace();
  }
  Structure structure_ = Table();
};

// w = 4 + 4 = 8, a = 7: from column 34 (x = 272).
TEST_F(ShowFormulaTest, LaysOutOperandsAndSymbols) {
  structure_.fields[3].operands = {0, 2, E};
  structure_.fields[3].operators = {tables::kDivide, E};
  ShowFormula(structure_, 3);
  EXPECT_EQ(widgets_test::TextDrawnAt(272, 406), "가");
  EXPECT_EQ(widgets_test::TextDrawnAt(288, 406), " / ");
  EXPECT_EQ(widgets_test::TextDrawnAt(312, 406), "나");
}

// The monochrome screen has the panel 80 pixels higher.
TEST_F(ShowFormulaTest, MonochromePanelIsHigher) {
  widgets_test::StartScreen(platform::Adapter::Mono);
  harness::ClearTrace();
  structure_.fields[3].operands = {0, 2, E};
  structure_.fields[3].operators = {tables::kDivide, E};
  ShowFormula(structure_, 3);
  EXPECT_EQ(widgets_test::TextDrawnAt(264, 295), "선택된 계산식");
  EXPECT_EQ(widgets_test::TextDrawnAt(272, 326), "가");
}

// A constant and the record number: w = 5 + 9 = 14, a = 10, column 31.
TEST_F(ShowFormulaTest, ConstantAndRecordNumber) {
  structure_.fields[3].operands = {tables::kConstantOperand, tables::kRecordNumberOperand, E};
  structure_.fields[3].operators = {tables::kMultiply, E};
  structure_.fields[3].constants = {-1234};
  ShowFormula(structure_, 3);
  EXPECT_EQ(widgets_test::TextDrawnAt(248, 406), "-1234");
  EXPECT_EQ(widgets_test::TextDrawnAt(288, 406), " * ");
  EXPECT_EQ(widgets_test::TextDrawnAt(312, 406), "레코드 수");
}

// Lists from a damaged file: unknown codes show nothing, at most ten
// operands are read, the accumulate mark is shown after them.
TEST_F(ShowFormulaTest, AnyStoredListIsShownSafely) {
  structure_.fields[3].operands = {0, 99, -3, 2, 0, 0, 0, 0, 0, 0};
  structure_.fields[3].operators = {
      tables::kAdd, tables::kAdd, tables::kAdd, tables::kAccumulate, 0, 0, 0, 0, 0, 0};
  ShowFormula(structure_, 3);
  // w = 4 + 4, a = 7: 가 at column 34, then " + " three times around the
  // two unknown codes, 나, and the accumulate mark.
  EXPECT_EQ(widgets_test::TextsDrawnAt(272, 406), std::vector<std::string>{"가"});
  EXPECT_EQ(widgets_test::TextDrawnAt(336, 406), " + ");
  EXPECT_EQ(widgets_test::TextDrawnAt(360, 406), "나");
  EXPECT_EQ(widgets_test::TextDrawnAt(376, 406), " & ");
  // No end marks at all, and operators no formula has.
  structure_.fields[3].operators.fill(tables::kAdd);
  ShowFormula(structure_, 3);
  structure_.fields[3].operators.fill(static_cast<std::int16_t>(-7));
  ShowFormula(structure_, 3);
}

}  // namespace
}  // namespace commands
