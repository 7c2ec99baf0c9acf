// The screen a load leaves behind: the boxes of the load command (drive
// choice, file chooser) put back what was under them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "harness/session.h"
#include "platform/frontend.h"
#include "platform/video.h"
#include "shell_fixture.h"

namespace shell::test_support {
namespace {

// Binary mode keeps the bytes as stored, since a newline translation would damage a table file. A
// fixture that can't be opened gives an empty string here and no failure, so the test fails later,
// at the load.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(MODAON_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

using LoadScreen = ShellTest;

// Both ways out of the chooser run through the same check: Enter loads the only table there, Esc
// drops the choice.
TEST_F(LoadScreen, AfterALoadOrEscTheScreenIsAsBeforeOutsideTheStatusLine) {
  cwd.WriteFile("PLAIN.MOX", Fixture("mox/plain.mox"));
  for (const char* chooser_keys : {"<Enter>", "<Esc>"}) {
    SCOPED_TRACE(chooser_keys);
    // gtest calls SetUp once per test, not once per loop pass, so it is called by hand. The table
    // written above the loop has to outlive it.
    SetUp();
    harness::QueueKeys("<Esc>");
    harness::Session session([] { return shell::RunProgram(); });
    // A copy, taken with the about screen closed and the bar waiting. It is the picture both later
    // comparisons are made against.
    const platform::VideoMemory before = platform::Vram();
    session.Keys("<Alt-O> <Enter>");
    // Without this the loop below could pass simply because the chooser had never been drawn.
    EXPECT_FALSE(DifferingRows(before, platform::Vram()).empty()) << "the chooser is up";
    session.Keys(chooser_keys);
    // Rows from 440 down may change, because a load writes the file's name and record count there.
    for (const int y : DifferingRows(before, platform::Vram()))
      EXPECT_GE(y, 440) << "row " << y << " differs above the status line";
    session.Finish();
  }
}

TEST_F(LoadScreen, ALongHostNameIsChosenByItsShortNameWithTheFullNameOnTheHelpLine) {
  // AAA.MOX sorts first, so the bar starts on a name that needs no shortening and one Right
  // reaches the long one. That one is listed by its first six characters in capitals, ~1 and the
  // extension: plain_members_list.mox becomes PLAIN_~1.MOX.
  cwd.WriteFile("AAA.MOX", Fixture("mox/plain.mox"));
  cwd.WriteFile("plain_members_list.mox", Fixture("mox/plain.mox"));
  harness::QueueKeys("<Esc>");
  harness::Session session([] { return shell::RunProgram(); });
  session.Keys("<Alt-O> <Enter>");
  EXPECT_TRUE(harness::TraceHas("PLAIN_~1.MOX"));
  const platform::VideoMemory help_line = platform::Vram();
  // The trace is emptied before a key so that the next check sees just what that key drew.
  harness::ClearTrace();
  session.Keys("<Right>");
  EXPECT_TRUE(harness::TraceHas("50 408 4 -1 plain_members_list.mox"))
      << "the full name while the bar is on it";
  harness::ClearTrace();
  session.Keys("<Left>");
  EXPECT_FALSE(harness::TraceHas("plain_members_list.mox"));
  EXPECT_TRUE(DifferingRows(help_line, platform::Vram()).empty()) << "the help line put back";
  session.Keys("<Right> <Enter>");
  ASSERT_TRUE(tables::WorkFileSet());
  // The work file carries the short name with its drive, not the host's name.
  EXPECT_EQ(tables::Work().name, "C:\\PLAIN_~1.MOX");
  session.Finish();
}

// The entry form's frame keeps the pull-down's area and the bar aside and
// puts them back over the main screen it redraws: what the chooser left
// there would come back with them.
TEST_F(LoadScreen, AfterTheEntryFormOnALoadedFileTheScreenIsAsBeforeTheLoad) {
  cwd.WriteFile("PLAIN.MOX", Fixture("mox/plain.mox"));
  cwd.WriteFile("STORM.DBF", Fixture("dbf/albfernandez__javadbf__storm.dbf"));
  for (const char* load : {"<Alt-O>", "<Ctrl-O>"}) {
    SCOPED_TRACE(load);
    SetUp();
    harness::QueueKeys("<Esc>");
    harness::Session session([] { return shell::RunProgram(); });
    const platform::VideoMemory before = platform::Vram();
    EXPECT_EQ(platform::CurrentFrontend().Title(), "모다온");
    session.Keys(std::string(load) + " <Enter> <Enter>");
    ASSERT_TRUE(tables::WorkFileSet());
    EXPECT_EQ(
        platform::CurrentFrontend().Title(),
        std::string("모다온 - ") + (load == std::string("<Alt-O>") ? "PLAIN.MOX" : "STORM.DBF"))
        << "the window's title names the loaded file";
    // Opens the entry form and leaves it again, which is when the saved areas are put back.
    session.Keys("<Alt-A> <Esc> <Enter>");
    for (const int y : DifferingRows(before, platform::Vram()))
      EXPECT_GE(y, 440) << "row " << y << " differs above the status line";
    session.Finish();
  }
}

}  // namespace
}  // namespace shell::test_support
