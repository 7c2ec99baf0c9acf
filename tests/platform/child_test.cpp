/*
 * Runs real shell scripts and empty executables from a temporary directory to check how child
 * programs are found, started and waited for. The tests change state of the whole process, such as
 * PATH, signal handlers and the current DOS directory, so what the harness does not reset must be
 * put back at the end of each test.
 */
#include "platform/child.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "harness/harness.h"
#include "platform/dos.h"

namespace {

class Child : public ::testing::Test {
 protected:
  // The script exits with 7 so that its status can be told from plain success (0) and from a
  // failed start (-1).
  void SetUp() override {
    harness::ResetAll();
    // Writes each argument on a line of its own, in the directory it runs in.
    recorder_ = cwd_.WriteFile(
        "bin/record-args", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > args.txt\nexit 7\n");
    ::chmod(recorder_.c_str(), 0755);
  }
  harness::TempCwd cwd_;
  std::string recorder_;
};

TEST_F(Child, ArgumentsArriveAsTheyAreWithoutAShell) {
  const int status =
      platform::RunChild({recorder_, "two words", "$HOME", "; rm -rf x", "*"}, false);
  EXPECT_EQ(status, 7);
  // A shell would have split the words, expanded $HOME and *, and run the part after the
  // semicolon.
  EXPECT_EQ(cwd_.ReadFile("args.txt"), "two words\n$HOME\n; rm -rf x\n*\n");
  ASSERT_EQ(harness::TraceLines().size(), 1u);
  // The trace joins the arguments with single spaces, so it does not show where one ends; only
  // args.txt proves that.
  EXPECT_EQ(harness::TraceLines()[0], "run " + recorder_ + " two words $HOME ; rm -rf x *");
}

TEST_F(Child, RunsInTheCurrentDosDirectory) {
  // The file itself is not used; writing it makes the directory work exist.
  cwd_.WriteFile("work/keep", "");
  ASSERT_EQ(platform::dos::ChangeDirectory("WORK"), 0);
  platform::RunChild({recorder_, "here"}, false);
  EXPECT_EQ(cwd_.ReadFile("work/args.txt"), "here\n");
}

TEST_F(Child, TheChildGetsTheSignalsTheProgramIgnores) {
  // The printer pipe makes the program ignore SIGPIPE; a child must not
  // inherit that, nor an ignored Ctrl-C.
  const auto old_pipe = ::signal(SIGPIPE, SIG_IGN);
  const auto old_interrupt = ::signal(SIGINT, SIG_IGN);
  const std::string probe =
      cwd_.WriteFile("probe", "#!/bin/sh\ngrep SigIgn /proc/$$/status > ignored.txt\n");
  ::chmod(probe.c_str(), 0755);
  EXPECT_EQ(platform::RunChild({probe}, false), 0);
  ::signal(SIGPIPE, old_pipe);
  ::signal(SIGINT, old_interrupt);
  const std::string line = cwd_.ReadFile("ignored.txt");
  ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
  // Skips the seven characters of "SigIgn:"; stoull passes over the white space after it and reads
  // the mask as hexadecimal.
  const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
  // Signal n is bit n - 1 of the mask: SIGINT (2) is bit 1, SIGQUIT (3) bit 2 and SIGPIPE (13) bit
  // 12.
  EXPECT_EQ(mask & ((1ull << (SIGINT - 1)) | (1ull << (SIGQUIT - 1)) | (1ull << (SIGPIPE - 1))), 0u)
      << line;
}

TEST_F(Child, AProgramThatCannotStartGivesMinusOne) {
  EXPECT_EQ(platform::RunChild({cwd_.path() + "/no-such-program"}, false), -1);
  EXPECT_EQ(platform::RunChild({}, false), -1);
}

TEST_F(Child, FindsProgramsAlongPath) {
  // Copied into a string, because setenv may invalidate the pointer that getenv returned.
  const std::string saved = ::getenv("PATH") != nullptr ? ::getenv("PATH") : "";
  ::setenv("PATH", ("/nonexistent:" + cwd_.path() + "/bin").c_str(), 1);
  // The missing directory in front is passed over and the search goes on to the next entry.
  EXPECT_EQ(platform::FindProgramOnPath("record-args"), recorder_);
  EXPECT_FALSE(platform::FindProgramOnPath("hwp-not-installed"));
  ::setenv("PATH", saved.c_str(), 1);
}

TEST_F(Child, FindsProgramsInTheCurrentDirectoryBeforePath) {
  const std::string saved = ::getenv("PATH") != nullptr ? ::getenv("PATH") : "";
  ::setenv("PATH", (cwd_.path() + "/bin").c_str(), 1);
  const std::string here = cwd_.WriteFile("work/RECORD-ARGS", "#!/bin/sh\n");
  ::chmod(here.c_str(), 0755);
  EXPECT_EQ(platform::FindProgram("record-args"), recorder_) << "not in the current directory";
  ASSERT_EQ(platform::dos::ChangeDirectory("WORK"), 0);
  EXPECT_EQ(platform::FindProgram("record-args"), here) << "matched as DOS names are";
  ::setenv("PATH", saved.c_str(), 1);
}

TEST_F(Child, TerminalEmulatorsInTheirOrder) {
  const std::string saved = ::getenv("PATH") != nullptr ? ::getenv("PATH") : "";
  const char* saved_terminal = ::getenv("TERMINAL");
  // One set of installed programs with the command expected from it. The generic
  // x-terminal-emulator wins over $TERMINAL, which wins over the known emulators; a $TERMINAL that
  // is not installed is passed over.
  struct Case {
    std::vector<std::string> installed;
    const char* terminal;  // $TERMINAL
    std::vector<std::string> command;
  };
  const Case cases[] = {
      {{"x-terminal-emulator", "xterm", "myterm"}, "myterm", {"x-terminal-emulator", "-e"}},
      {{"xterm", "myterm"}, "myterm", {"myterm", "-e"}},
      {{"xterm"}, "not-installed", {"xterm", "-e"}},
      {{"gnome-terminal", "xterm"}, nullptr, {"gnome-terminal", "--"}},
      {{"kitty"}, nullptr, {"kitty"}},
      {{}, nullptr, {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    // Each case has a directory of its own, so programs of earlier cases are not found. With
    // nothing installed the directory is never made, and PATH names a missing one.
    const std::string bin = cwd_.path() + "/terminals" + std::to_string(n++);
    for (const auto& name : c.installed) {
      // WriteFile takes a path relative to the temporary directory, so that prefix and its slash
      // are cut off again.
      const std::string path = cwd_.WriteFile(bin.substr(cwd_.path().size() + 1) + "/" + name, "");
      ::chmod(path.c_str(), 0755);
    }
    ::setenv("PATH", bin.c_str(), 1);
    if (c.terminal)
      ::setenv("TERMINAL", c.terminal, 1);
    else
      ::unsetenv("TERMINAL");
    // No emulator at all is turned into an empty command, to compare with the last case.
    EXPECT_EQ(platform::TerminalEmulator().value_or(std::vector<std::string>{}), c.command);
    EXPECT_EQ(platform::CanRunInteractiveChild(), !c.command.empty());
  }
  ::setenv("PATH", saved.c_str(), 1);
  if (saved_terminal) ::setenv("TERMINAL", saved_terminal, 1); else ::unsetenv("TERMINAL");
}

}  // namespace
