#include "platform/child.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "harness/harness.h"
#include "platform/dos.h"

namespace {

class ChildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::ResetMachine();
    // Writes each argument on a line of its own, in the directory it runs in.
    recorder_ = cwd_.WriteFile(
        "bin/record-args", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > args.txt\nexit 7\n");
    ::chmod(recorder_.c_str(), 0755);
  }
  harness::TempCwd cwd_;
  std::string recorder_;
};

TEST_F(ChildTest, ArgumentsArriveAsTheyAreWithoutAShell) {
  const int status =
      platform::RunChild({recorder_, "two words", "$HOME", "; rm -rf x", "*"}, false);
  EXPECT_EQ(status, 7);
  EXPECT_EQ(cwd_.ReadFile("args.txt"), "two words\n$HOME\n; rm -rf x\n*\n");
  ASSERT_EQ(harness::TraceLines().size(), 1u);
  EXPECT_EQ(harness::TraceLines()[0], "run " + recorder_ + " two words $HOME ; rm -rf x *");
}

TEST_F(ChildTest, RunsInTheCurrentDosDirectory) {
  cwd_.WriteFile("work/keep", "");
  ASSERT_EQ(platform::dos::ChangeDirectory("WORK"), 0);
  platform::RunChild({recorder_, "here"}, false);
  EXPECT_EQ(cwd_.ReadFile("work/args.txt"), "here\n");
}

TEST_F(ChildTest, AProgramThatCannotStartGivesMinusOne) {
  EXPECT_EQ(platform::RunChild({cwd_.path() + "/no-such-program"}, false), -1);
  EXPECT_EQ(platform::RunChild({}, false), -1);
}

TEST_F(ChildTest, FindsProgramsAlongPath) {
  const std::string saved = ::getenv("PATH") != nullptr ? ::getenv("PATH") : "";
  ::setenv("PATH", ("/nonexistent:" + cwd_.path() + "/bin").c_str(), 1);
  EXPECT_EQ(platform::FindProgramOnPath("record-args"), recorder_);
  EXPECT_FALSE(platform::FindProgramOnPath("hwp-not-installed"));
  ::setenv("PATH", saved.c_str(), 1);
}

}  // namespace
