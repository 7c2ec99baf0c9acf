// The boxes of the structure editor put back what was under them: every
// list, prompt, message and question that opens over the field rows leaves
// those rows, pixel for pixel, as they were, on the colour and the
// monochrome screen. Each case starts and ends on the name of one field, so
// the whole screen must come back unchanged.
#include <string>
#include <vector>

#include "harness/session.h"
#include "platform/johab.h"
#include "platform/render.h"
#include "shell_fixture.h"
#include "tables/formula.h"
#include "tables/table_builder.h"

namespace shell::test_support {
namespace {

using tables::FieldType;

// Ten fields, both columns in use; 내년 (slot 4) is computed as 나이 + 1.
std::string TenFields() {
  tables::Structure s = tables::test_support::StructureOf({
      {"이름"_jb, FieldType::kCharacter, 10},
      {"주소"_jb, FieldType::kCharacter, 30},
      {"전화"_jb, FieldType::kCharacter, 14},
      {"나이"_jb, FieldType::kNumeric, 3},
      {"내년"_jb, FieldType::kComputed, 4},
      {"생일"_jb, FieldType::kDate, 8},
      {"메모"_jb, FieldType::kCharacter, 20},
      {"회비"_jb, FieldType::kNumeric, 7},
      {"비고"_jb, FieldType::kCharacter, 12},
      {"분류"_jb, FieldType::kCharacter, 6},
  });
  tables::FieldDef& next_year = s.fields[4];
  next_year.operands[0] = 3;
  next_year.operators[0] = 0;
  next_year.operands[1] = tables::kConstantOperand;
  next_year.constants[1] = 1;
  next_year.operators[1] = tables::kFormulaEnd;
  next_year.operands[2] = tables::kFormulaEnd;
  return tables::test_support::TableOf(s, {{"홍길동"_jb, "서울"_jb, "02-123", " 30", "  31"}});
}

// The pixel rows where two screens differ.
std::vector<int> RowsChanged(const platform::ScreenSnapshot& before,
                             const platform::ScreenSnapshot& after) {
  const int rows = after.adapter == platform::Adapter::Mono ? platform::kMonoRows
                                                            : platform::kVgaRows;
  std::vector<int> changed;
  for (int y = 0; y < rows; ++y)
    if (platform::RowDiffers(before, after, y)) changed.push_back(y);
  return changed;
}

class StructureEditorBoxes : public ShellTest,
                             public ::testing::WithParamInterface<platform::Adapter> {
 protected:
  platform::Adapter Adapter() const override { return GetParam(); }
};

TEST_P(StructureEditorBoxes, EveryBoxPutsBackTheFieldRowsUnderIt) {
  struct Case {
    const char* what;
    int slot;          // the field whose name the case starts and ends on
    const char* keys;  // from that name back to it
  };
  // Slot 0's type list and length prompt lie over the second field's row
  // (text rows 5 and 6), slot 3's over the fifth and sixth fields.
  const Case cases[] = {
      {"type list and length prompt", 0, "<Enter> <Esc> <Esc> <Up>"},
      {"a type chosen again", 0, "<Enter> <Enter> <Enter> <Up>"},
      {"length above the maximum, its box, the prompt again", 0,
       "<Enter> <Esc> 99 <Enter> <Esc> <Esc> <Up>"},
      {"editing menu", 0, "<F10> <Esc>"},
      {"editing menu's 위로 이동 on the first field", 0, "<F10> <Enter>"},
      {"abandon question answered 아니오", 0, "<Esc> <Right> <Enter>"},
      {"type list and length prompt", 3, "<Enter> <Esc> <Esc> <Up>"},
      {"numeric length above 8", 3, "<Enter> <Esc> 9 <Enter> <Esc> <Esc> <Up>"},
      {"computed field: type list, length prompt, attribute list", 4,
       "<Enter> <Esc> <Esc> <Esc> <Up>"},
      {"the same formula built again: operand list, operator buttons, number box, question", 4,
       "<Enter> <Enter> <Enter> <Enter> <Down> <Enter> 1 <Enter> <Right> <Enter> <Esc> <Esc> "
       "<Up>"},
      {"date field: type list only", 5, "<Enter> <Esc> <Up>"},
      {"type change of a field a formula uses, refused", 3,
       "<Enter> <Up> <Enter> <Esc> <Esc> <Up>"},
      {"delete of a field a formula uses, refused", 3, "<Ctrl-D> <Esc>"},
      {"editing menu", 5, "<F10> <Esc>"},
      {"type list and length prompt, right column", 8, "<Enter> <Esc> <Esc> <Up>"},
      {"abandon question answered 중지, right column", 9, "<Esc> <Left> <Enter>"},
  };
  cwd.WriteFile("T.MOX", TenFields());
  // The table loaded, the change started. A prompt switches insert mode off
  // and on again, drawing the indicator at the foot of the screen: Insert
  // twice on the first name draws it so before any case.
  harness::QueueKeys("<Esc> <Alt-O> <Enter> <Enter> <Alt-E> <Ins> <Ins>");
  // What each case changed; kept until the program's console output is no
  // longer captured, so that a failure is reported.
  std::vector<std::vector<int>> changed;
  std::vector<bool> still_editing;
  ::testing::internal::CaptureStdout();
  {
    harness::Session session([] { return shell::RunProgram(); });
    int at = 0;
    for (const Case& c : cases) {
      for (; at < c.slot; ++at) session.Keys("<Down>");
      for (; at > c.slot; --at) session.Keys("<Up>");
      const platform::ScreenSnapshot before = platform::TakeSnapshot();
      session.Keys(c.keys);
      still_editing.push_back(session.Waiting());
      changed.push_back(RowsChanged(before, platform::TakeSnapshot()));
    }
    session.Finish();
  }
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(changed.size(), std::size(cases));
  for (std::size_t i = 0; i < changed.size(); ++i) {
    SCOPED_TRACE(std::string(cases[i].what) + ", slot " + std::to_string(cases[i].slot));
    EXPECT_TRUE(still_editing[i]);
    EXPECT_EQ(changed[i], std::vector<int>());
  }
  // The boxes did open.
  for (const char* title :
       {"형태", "길이기입(1 - 60)", "길이기입(1 - 8)", "길이기입(1 - 10)", "속성", "편집기능 선택",
        "문자형 길이초과", "숫자형 길이초과", "지금까지의 작업을 포기 하시겠습니까 ?",
        "필드의 형태를 바꿀 수 가 없습니다.", "삭제를 할 수 없습니다.", "계산할 필드 선택",
        "연산자를 선택하셔요.", "숫자를 입력하세요.", "더 계산할 필드가 있습니까 ?"})
    EXPECT_TRUE(TraceHas(title)) << title;
  // Nothing was changed, so nothing was written.
  EXPECT_EQ(cwd.ReadFile("T.MOX"), TenFields());
}

INSTANTIATE_TEST_SUITE_P(Adapters, StructureEditorBoxes,
                         ::testing::Values(platform::Adapter::Vga, platform::Adapter::Mono),
                         [](const auto& info) {
                           return info.param == platform::Adapter::Vga ? "Vga" : "Mono";
                         });

}  // namespace
}  // namespace shell::test_support
