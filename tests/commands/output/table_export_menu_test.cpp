// The option menu of the table export, driven by keys through the whole
// program: letters, the wrap of the bar, the items' dialogs and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "harness/harness.h"
#include "harness/session.h"
#include "hwp_reader.h"
#include "platform/johab.h"
#include "platform/video.h"
#include "shell/program.h"
#include "tables/table_builder.h"
#include "tables/table_options.h"
#include "tables/workfile.h"

namespace commands {
namespace {

using tables::FieldType;

// Each test gets its own directory with a T.MOX of one record and runs the whole program on queued
// keys. Results are read from the trace, from the files in the directory and from the global table
// options, which still hold the last run's choices.
class TableExportMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests that run the program more than once call this again between runs, so that each run
    // starts from a fresh harness.
    harness::ResetAll();
    const tables::Structure s = tables::test_support::StructureOf(
        {{"이름"_jb, FieldType::kCharacter, 6}, {"N", FieldType::kNumeric, 3}});
    cwd_.WriteFile("T.MOX", tables::test_support::TableOf(s, {{"가"_jb, " 12"}}));
  }
  // The work file is global and would otherwise stay loaded for the next test.
  void TearDown() override { tables::ResetWorkFile(); }

  // The program: load T.MOX, open the export's menu, then `keys`.
  void Run(std::string_view keys) {
    // All keys must be queued before the program starts, since the call that runs it returns only
    // when it has ended.
    harness::QueueKeys("<Esc> <Alt-O> <Enter> <Enter> <Alt-P> ");
    harness::QueueKeys(keys);
    ::testing::internal::CaptureStdout();
    harness::Run([] { return shell::RunProgram(); });
    ::testing::internal::GetCapturedStdout();
  }
  bool Exists(const std::string& name) const {
    return std::filesystem::exists(cwd_.path() + "/" + name);
  }
  // Automatic widths at the right end 13 (the most for 이름 and N).
  static constexpr std::string_view kWidths = "E <Enter> 13 <Enter> ";

  harness::TempCwd cwd_;
};

TEST_F(TableExportMenu, TheLetterIOpensTheLineStatesAndUpFromTheTopResets) {
  Run("I");
  EXPECT_TRUE(harness::TraceHas("모두긋지       않기"));
  harness::ResetAll();
  // Up from the first item wraps round to the last one, the reset.
  Run("<Up> <Enter>");
  EXPECT_TRUE(harness::TraceHas("선택된 조건들을 모두 초기화 했습니다."));
}

TEST_F(TableExportMenu, ExportsUnderTheTypedNameAndRefusesNamesThatAreNotPlain) {
  struct Case {
    std::string name;
    std::string box;       // UTF-8: the refusal, "" none
    std::string document;  // the document then written
  };
  // The dot is tested before the path: "..\X" has both and gets the message about the extension,
  // while "SUB\X" has no dot and gets the one about paths. A refused name leaves the default,
  // T.hwp.
  const Case cases[] = {
      {"LIST", "", "LIST.hwp"},
      {"LIST.DOC", "화일 이름에 확장자명이 포함되어 있습니다.", "T.hwp"},
      {"..\\X", "화일 이름에 확장자명이 포함되어 있습니다.", "T.hwp"},
      {"SUB\\X", "화일 이름에 경로나 드라이브, 장치이름은", "T.hwp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::ResetAll();
    // The cases share one directory, so a document left by an earlier case would make the check
    // below pass wrongly.
    for (const char* name : {"LIST.hwp", "T.hwp"})
      std::filesystem::remove(cwd_.path() + "/" + name);
    // The extra Esc closes the refusal and is sent only where a box is expected; elsewhere it
    // would act on the menu.
    Run("N <Shift-Space> " + c.name + " <Enter> " + (c.box.empty() ? "" : "<Esc> ") +
        std::string(kWidths) + "R");
    if (!c.box.empty()) {
      EXPECT_TRUE(harness::TraceHas(c.box));
    }
    EXPECT_TRUE(Exists(c.document));
    EXPECT_EQ(tables::LastExportedDocument(), c.document);
  }
}

TEST_F(TableExportMenu, ARightEndOutOfRangeIsAskedAgain) {
  // After the refusal is closed the question is still open, so 13 is typed without choosing E
  // again.
  Run("E <Enter> 99 <Enter> <Esc> 13 <Enter> R");
  // The least is 4 for 이름, 3 for N and 3 separators, 10 in all; the most lets 이름 grow to 7, which
  // gives 13.
  EXPECT_TRUE(harness::TraceHas("오른쪽끝 기입(10 - 13)"));
  EXPECT_TRUE(harness::TraceHas("지정 가능한 범위보다"));
  EXPECT_TRUE(Exists("T.hwp"));
}

TEST_F(TableExportMenu, EnterTakesTheAutomaticRightEndAndExportingWithoutWidthsGoesBackToTheMenu) {
  struct Case {
    const char* keys;
    bool refused_first;
  };
  const Case cases[] = {
      {"E <Enter> <Enter> R", false},              // 13 offered, taken by Enter
      {"R <Esc> E <Enter> <Enter> R", true},       // the box, the menu again, the widths, 실행
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    harness::ResetAll();
    std::filesystem::remove(cwd_.path() + "/T.hwp");
    Run(c.keys);
    EXPECT_FALSE(harness::TraceHas("지정 가능한 범위보다"));
    // Compared with the flag, so the first case also proves that the box does not appear.
    EXPECT_EQ(harness::TraceHas("오른쪽 끝이 지정이 않돼어 있거나"), c.refused_first);
    EXPECT_TRUE(Exists("T.hwp"));
  }
}

TEST_F(TableExportMenu, LeavingAFieldOutAndLoadingAgainUnsetTheWidths) {
  // Taking a field out changes the columns the widths were computed for, so they count as not set
  // and R is refused.
  Run(std::string(kWidths) + "D <Enter> R <Esc>");
  EXPECT_TRUE(harness::TraceHas("오른쪽 끝이 지정이 않돼어 있거나"));
  EXPECT_FALSE(Exists("T.hwp"));
  harness::ResetAll();
  // Widths set, the menu left, the file loaded again: the defaults again.
  Run(std::string(kWidths) + "<Esc> <Alt-O> <Enter> <Enter> <Alt-P> R <Esc>");
  EXPECT_TRUE(harness::TraceHas("오른쪽 끝이 지정이 않돼어 있거나"));
  EXPECT_FALSE(Exists("T.hwp"));
}

TEST_F(TableExportMenu, TheChosenKeyFieldComesFirst) {
  Run("F <Down> <Enter> " + std::string(kWidths) + "R");
  EXPECT_EQ(tables::CurrentTableOptions().key_field, 1);
  // The key is drawn first on its own account, so its include flag is cleared, and the former key
  // 이름 becomes an ordinary included field.
  EXPECT_EQ(tables::CurrentTableOptions().include[0], 1);
  EXPECT_EQ(tables::CurrentTableOptions().include[1], 0);
  const std::string document = cwd_.ReadFile("T.hwp");
  const auto read =
      hwpview::ReadDocument(std::vector<std::uint8_t>(document.begin(), document.end()));
  ASSERT_TRUE(std::holds_alternative<hwpview::Document>(read));
  const auto& paragraphs = std::get<hwpview::Document>(read).paragraphs;
  // Top rule, heading, rule, record and bottom rule, which puts the heading at 1 and the record at
  // 3.
  ASSERT_EQ(paragraphs.size(), 5u);
  // The right end 13 is the most and is taken as 12: 3 separators and 3 columns for N leave 6 for
  // 이름.
  EXPECT_EQ(hwpview::ParagraphText(paragraphs[1]), "│ N │ 이름 │");
  EXPECT_EQ(hwpview::ParagraphText(paragraphs[3]), "│ 12│가    │");
}

TEST_F(TableExportMenu, ManualWidthsTakeOnlyTheirRange) {
  // 이름: N 4, W 6, so 4 to 7.
  Run("E <Down> <Enter> <Enter> 3 <Enter> <Esc> 5 <Enter> <Esc> <Esc> R");
  EXPECT_TRUE(harness::TraceHas("지정 가능한 범위보다"));
  EXPECT_EQ(tables::CurrentTableOptions().cell_width[0], 5);
  EXPECT_TRUE(Exists("T.hwp"));
}

TEST_F(TableExportMenu, AnExportLeavesTheMainScreenAsItWasAboveTheStatusLine) {
  harness::QueueKeys("<Esc> <Alt-O> <Enter> <Enter>");
  ::testing::internal::CaptureStdout();
  std::vector<int> differing;
  {
    harness::Session session([] { return shell::RunProgram(); });
    // A copy, because the export draws into the same memory; the later one is a reference and must
    // be compared before the session finishes.
    const platform::VideoMemory before = platform::Vram();
    session.Keys("<Alt-P> " + std::string(kWidths) + "R");
    const platform::VideoMemory& after = platform::Vram();
    // Each of the 440 rows is 80 bytes in each of four planes. A row is noted once, at the first
    // plane that differs.
    for (int y = 0; y < 440; ++y)
      for (int p = 0; p < 4; ++p)
        if (!std::equal(before.plane[p].begin() + y * 80, before.plane[p].begin() + (y + 1) * 80,
                        after.plane[p].begin() + y * 80)) {
          differing.push_back(y);
          break;
        }
    session.Finish();
  }
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(Exists("T.hwp"));
  // Every box of the export, its message box included, is gone again.
  EXPECT_EQ(differing, std::vector<int>());
}

}  // namespace
}  // namespace commands
