// The entry form and the browse grid run from the main menu (Alt-A, Alt-B)
// on a file loaded with 불러오기.
#include <gtest/gtest.h>

#include "commands/editing/record_screen_fixture.h"
#include "shell/program.h"

namespace commands {
namespace {

class RecordCommands : public test_support::RecordScreenTest {};

TEST_F(RecordCommands, RunFromTheMainMenu) {
  Load(test_support::SumTable(), Numbered(2));
  tables::ResetWorkFile();
  harness::ResetAll();
  // The about screen, 불러오기 on drive C: and the only file, then a record
  // typed into the form and the grid opened and closed.
  harness::QueueKeys(
      "<Esc> <Alt-O> <Enter> <Enter> <Alt-A> <Shift-Space> X <Enter> 1 <Enter> 2 <Enter> 010101 "
      "<Enter> <Esc> <Enter> <Alt-B> <Esc> <Enter> <Alt-X>");
  ::testing::internal::CaptureStdout();
  harness::Run(shell::RunProgram);
  ::testing::internal::GetCapturedStdout();
  const Stored stored = Read();
  ASSERT_EQ(stored.count, 3u);
  EXPECT_EQ(stored.rows[2], (std::vector<std::string>{"X", "   1", "   2", "     3", "01/01/01"}));
  EXPECT_GT(TraceCount("< 자료 추가 >"), 0);
  EXPECT_GT(TraceCount("< 자료 요약 >"), 0);
}

}  // namespace
}  // namespace commands
