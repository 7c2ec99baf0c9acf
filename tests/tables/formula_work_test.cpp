// Formulas over the work file: the accumulating field read from the window
// or the file, and the recalculation of every record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/editing/recalculate.h"
#include "hangul/widgets_fixture.h"
#include "harness/harness.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "tables/formula.h"
#include "tables/mox_load.h"
#include "tables/record_window.h"
#include "tables/table_builder.h"

namespace tables {
namespace {

using tables::FieldType;
using tables::Structure;
using tables::Work;

// 가 numeric (4), then 누계 = 가 & (6) and 두배 = 누계 * 2 (8).
Structure Table() {
  Structure s;
  s.count = 3;
  s.fields[0].type = FieldType::kNumeric;
  s.fields[0].width = 4;
  s.fields[1].type = FieldType::kComputed;
  s.fields[1].width = 6;
  s.fields[1].operands = {0, kFormulaEnd};
  s.fields[1].operators = {kAccumulate, kFormulaEnd};
  s.fields[2].type = FieldType::kComputed;
  s.fields[2].width = 8;
  s.fields[2].operands = {1, kConstantOperand, kFormulaEnd};
  s.fields[2].operators = {kMultiply, kFormulaEnd};
  s.fields[2].constants = {0, 2};
  tables::SetFieldName(s.fields[0], "가"_jb);
  tables::SetFieldName(s.fields[1], "누계"_jb);
  tables::SetFieldName(s.fields[2], "두배"_jb);
  tables::AssignOffsets(s);
  return s;
}

class FormulaWorkTest : public ::testing::Test {
 protected:
  void Load(std::uint32_t records) {
    widgets_test::StartScreen();
    tables::ResetWorkFile();
    std::vector<std::vector<std::string>> rows;
    for (std::uint32_t r = 1; r <= records; ++r) rows.push_back({std::to_string(r)});
    cwd_.WriteFile("T.MOX", tables::test_support::TableOf(Table(), rows));
    ASSERT_EQ(tables::LoadMoxFile("T.MOX", false, nullptr), tables::LoadFailure::kNone);
  }
  void TearDown() override { tables::ResetWorkFile(); }

  // Field i's text in every record, read back from the file.
  std::vector<std::string> Column(int field) {
    std::vector<std::string> texts;
    for (tables::RecordNode* n = tables::WindowFirst(); n != nullptr; n = tables::WindowNext(n))
      texts.emplace_back(tables::FieldText(n->buffer, field));
    return texts;
  }

  harness::TempCwd cwd_;
};

TEST_F(FormulaWorkTest, RecalculationAccumulatesDownTheFile) {
  Load(4);
  Work().current_field = 2;
  Work().current_record = 3;
  EXPECT_EQ(RecalculateWorkFile(), Recalculation::kDone);
  EXPECT_EQ(Work().current_field, 2);
  EXPECT_EQ(Work().current_record, 3u);
  tables::ResetWorkFile();
  ASSERT_EQ(tables::LoadMoxFile("T.MOX", false, nullptr), tables::LoadFailure::kNone);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"     1", "     3", "     6", "    10"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"       2", "       6", "      12", "      20"}));
}

// The record being appended to 25 records reads record 25 from the window;
// a record at the head of a later window reads its previous record from
// the file, and the caller's window stays as it was, nodes included.
TEST_F(FormulaWorkTest, AccumulateReadsThePreviousRecordWithoutMovingTheWindow) {
  Load(25);
  ASSERT_EQ(RecalculateWorkFile(), Recalculation::kDone);  // 누계 of record r is 1 + ... + r
  tables::RecordNode* last = tables::WindowEndingAt(25);
  ASSERT_NE(last, nullptr);
  tables::RecordBuffer appended = tables::NewRecordBuffer();
  std::copy_n("100", 3, appended.begin());
  Work().current_field = 1;
  Work().current_record = 26;
  EXPECT_TRUE(EvaluateFormula(appended));
  EXPECT_EQ(tables::FieldText(appended, 1), "   425");

  tables::RecordNode* head = tables::WindowAtRecord(11);
  ASSERT_EQ(head->record, 11u);
  const auto nodes = [] {
    std::vector<const tables::RecordNode*> v;
    for (const auto& n : Work().window.nodes) v.push_back(n.get());
    return v;
  };
  const auto before = nodes();
  std::copy_n("   0", 4, head->buffer.begin());
  Work().current_record = 11;
  EXPECT_TRUE(EvaluateFormula(head->buffer));
  EXPECT_EQ(tables::FieldText(head->buffer, 1), "    55");
  EXPECT_EQ(nodes(), before);
  EXPECT_EQ(Work().window.First()->record, 11u);
}

// A file the records cannot be written to: the walk stops at the first
// changed record with the message, and the file is as it was.
TEST_F(FormulaWorkTest, AWriteFailureStopsWithAMessage) {
  Load(12);
  const std::string before = cwd_.ReadFile("T.MOX");
  platform::dos::Close(Work().file);
  Work().file = platform::dos::Open("T.MOX", platform::dos::kReadOnly);
  EXPECT_EQ(RecalculateWorkFile(), Recalculation::kWriteFailed);
  // The command says so and leaves the cursor's field as it was.
  harness::ClearTrace();
  EXPECT_EQ(widgets_test::RunWithKeys("<Esc>", [] { return commands::RecalculateAll(); }), 0);
  EXPECT_TRUE(harness::TraceHas("화일쓰기 에러"));
  EXPECT_EQ(cwd_.ReadFile("T.MOX"), before);
}

TEST_F(FormulaWorkTest, NoComputedFieldIsReported) {
  Load(3);
  Work().structure.fields[1].type = FieldType::kNumeric;
  Work().structure.fields[2].type = FieldType::kNumeric;
  Work().current_field = 1;
  const std::string before = cwd_.ReadFile("T.MOX");
  EXPECT_EQ(RecalculateWorkFile(), Recalculation::kNoComputedField);
  harness::ClearTrace();
  EXPECT_EQ(widgets_test::RunWithKeys("<Esc>", [] { return commands::RecalculateAll(); }), 1);
  EXPECT_TRUE(harness::TraceHas("현재 화일에는 계산형 필드가 하나도 없습니다."));
  EXPECT_EQ(cwd_.ReadFile("T.MOX"), before);
}

}  // namespace
}  // namespace tables
