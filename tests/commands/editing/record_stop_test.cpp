// The program asked to stop (the window closed, a signal, the end of the
// driver's script) inside the entry form or the browse grid: what was typed
// reaches the file as a move to another record would write it, and a new
// record with text in it is appended as Enter on its last field would.
#include <gtest/gtest.h>

#include "commands/editing/browse.h"
#include "commands/editing/entry_form.h"
#include "commands/editing/record_screen_fixture.h"
#include "harness/harness.h"

namespace commands {
namespace {

using test_support::Rows;
using test_support::SumTable;

class RecordStop : public test_support::RecordScreenTest {};

struct StopCase {
  const char* name;
  int (*screen)();
  const char* keys;  // the stop comes when they have run out
  Rows after;
};

const Rows kTwo = {{"A", "  10", "  20", "    30", "71/10/21"},
                   {"B", "   1", "   2", "     3", "99/12/31"}};

class StopCases : public RecordStop, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopCases, KeepWhatWasTyped) {
  const StopCase& c = GetParam();
  Load(SumTable(), kTwo);
  EXPECT_EQ(Play(c.keys, c.screen), -1) << "stopped inside the screen";
  const Stored stored = Read();
  EXPECT_EQ(stored.count, c.after.size());
  EXPECT_EQ(stored.rows, c.after);
}

INSTANTIATE_TEST_SUITE_P(Screens, StopCases,
                         ::testing::Values(
                             // The form: PgUp to the last stored record, a letter after its name,
                             // Down to the next field, then the stop.
                             StopCase{"FormStoredRecordChangedThenDown",
                                      RunEntryForm,
                                      "<PgUp> <End> Q <Down>",
                                      {kTwo[0], {"BQ", "   1", "   2", "     3", "99/12/31"}}},
                             // As a move writes it: 합계 is computed again only when reached.
                             StopCase{"FormStoredRecordChangedInTheField",
                                      RunEntryForm,
                                      "<PgUp> <Down> <Del> <Del> <Del> <Del> 7",
                                      {kTwo[0], {"B", "   7", "   2", "     3", "99/12/31"}}},
                             StopCase{"FormNewRecordUnfinished",
                                      RunEntryForm,
                                      "X <Enter> 5",
                                      {kTwo[0], kTwo[1], {"X", "   5", "", "     5", "  /  /  "}}},
                             StopCase{"FormNewRecordSetAsideWhileAStoredOneChanged",
                                      RunEntryForm,
                                      "X <Enter> 5 <PgUp> <Up> <End> Q",
                                      {kTwo[0],
                                       {"BQ", "   1", "   2", "     3", "99/12/31"},
                                       {"X", "   5", "", "     5", "  /  /  "}}},
                             StopCase{"FormNothingTyped", RunEntryForm, "<PgUp> <Down>", kTwo},
                             // Stopped in the form's boxes: its menu, the question of ESC.
                             StopCase{"FormStoredRecordChangedThenTheMenu",
                                      RunEntryForm,
                                      "<PgUp> <End> Q <F10>",
                                      {kTwo[0], {"BQ", "   1", "   2", "     3", "99/12/31"}}},
                             StopCase{"FormNewRecordThenTheQuestionOfEsc",
                                      RunEntryForm,
                                      "X <Enter> 5 <Esc>",
                                      {kTwo[0], kTwo[1], {"X", "   5", "", "     5", "  /  /  "}}},
                             StopCase{"GridStoredRecordChangedInTheField",
                                      RunBrowse,
                                      "<Down> <End> Q",
                                      {kTwo[0], {"BQ", "   1", "   2", "     3", "99/12/31"}}},
                             StopCase{"GridNewRowUnfinished",
                                      RunBrowse,
                                      "<Ctrl-PgDn> <Down> <Enter> X",
                                      {kTwo[0], kTwo[1], {"X", "", "", "", "  /  /  "}}},
                             StopCase{"GridStoredRecordChangedThenTheMenu",
                                      RunBrowse,
                                      "<Down> <End> Q <F10>",
                                      {kTwo[0], {"BQ", "   1", "   2", "     3", "99/12/31"}}},
                             StopCase{"GridNothingTyped", RunBrowse, "<Down> <Right>", kTwo}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordStop, TheDriversEndOfScriptInsideTheScreensKeepsTheTyping) {
  struct Case {
    const char* screen;  // the menu key
    const char* keys;
    Rows after;
  };
  const Case cases[] = {
      {"<Alt-A>", "<PgUp> <End> 9 <Down>", {kTwo[0], {"B9", "   1", "   2", "     3", "99/12/31"}}},
      // Digits: the program starts in Hangul input.
      {"<Alt-A>", "7 <Enter> 5", {kTwo[0], kTwo[1], {"7", "   5", "", "     5", "  /  /  "}}},
      {"<Alt-B>", "<Down> <End> 9", {kTwo[0], {"B9", "   1", "   2", "     3", "99/12/31"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.keys);
    Load(SumTable(), kTwo);
    tables::ResetWorkFile();
    const std::string keys =
        std::string("<Esc> <Alt-O> <Enter> <Enter> ") + c.screen + " " + c.keys;
    EXPECT_EQ(harness::RunProgramWritingTo({MODAON_BUILD_DIR "/tools/drive/modaon-drive", "--cwd",
                                            cwd_.path(), "--key-text", keys},
                                           1, "/dev/null"),
              0);
    EXPECT_EQ(Read().rows, c.after);
  }
}

TEST_F(RecordStop, ARefusedDateWaitsForTheUserWithItsBox) {
  Load(SumTable(), kTwo);
  // 13 is no month: the stop shows why and waits; without a user to answer
  // (the script is over) nothing is appended.
  EXPECT_EQ(Play("X <Enter> <Enter> <Enter> 711301", RunEntryForm), -1);
  EXPECT_GT(harness::Beeps().size(), 0u) << "the date's box";
  EXPECT_EQ(Read().count, 2u);
}

}  // namespace
}  // namespace commands
