// The command interpreter and the word processor as child programs.
#include "shell/child_programs.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/dos.h"
#include "shell/main_screen.h"
#include "shell/screen_session.h"
#include "shell/start_drive.h"
#include "shell_fixture.h"
#include "tables/table_options.h"

namespace shell::test_support {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ChildPrograms : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    tables::ResetLastExportedDocument();
    std::filesystem::create_directory(cwd.path() + "/bin");
  }
  // An executable shell script in the test's bin directory.
  std::string Script(const std::string& name, const std::string& body) {
    const std::string path = cwd.WriteFile("bin/" + name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
  }
  std::string Bin() const { return cwd.path() + "/bin"; }
};

TEST_F(ChildPrograms, BannerLines) {
  const std::string dark2 = "\u2593\u2593", light2 = "\u2592\u2592";
  std::string dark38;
  for (int i = 0; i < 38; ++i) dark38 += "\u2593";
  const std::string edge = "     " + light2 + dark38 + light2 + "\n";
  const std::string side = "     " + dark2 + std::string(38, ' ') + dark2 + "\n";
  const std::string middle =
      "     " + dark2 + "      Type Exit Return To MODAON      " + dark2 + "\n";
  EXPECT_EQ(ShellBanner(), edge + side + middle + side + edge);
}

TEST_F(ChildPrograms, DosShellRunsTheInterpreterAndComesBackToTheMainScreen) {
  // No terminal under the tests: the interpreter runs inside the terminal
  // emulator, which here runs what follows its -e with its window's text
  // going to a file.
  Script("x-terminal-emulator", "shift\nexec \"$@\" > terminal.txt\n");
  const std::string interpreter = Script("fake-shell", "echo ran > shell-ran\n");
  // PATH holds the fake emulator alone: a modaon-shell installed in /usr/bin
  // would come before the one built in this tree.
  ScopedEnv path("PATH", Bin());
  ScopedEnv comspec("COMSPEC", std::nullopt);
  ScopedEnv shell("SHELL", interpreter);

  // 도스로 from the pull-down of menu 0, then stay on the bar.
  const ProgramRun run = RunProgramWith("<Esc> <Enter> <Down> <Enter> <Esc>");
  EXPECT_EQ(cwd.ReadFile("shell-ran"), "ran\n");
  // The banner shows in the emulator's window, before the interpreter.
  EXPECT_EQ(cwd.ReadFile("terminal.txt"), ShellBanner());
  EXPECT_EQ(run.out.find("Type Exit Return To MODAON"), std::string::npos);
  EXPECT_EQ(TraceCount("통합 자료관리 풀그림 < 모다온 >"), 2) << "the main screen is drawn again";
  EXPECT_TRUE(TraceHas("run x-terminal-emulator -e " + std::string(MODAON_BUILD_DIR) +
                       "/tools/shellstart/modaon-shell "));
  EXPECT_TRUE(TraceHas("Type Exit Return To MODAON      \u2593\u2593\\n"));
  // Graphics again, the work area and the bar back on the screen.
  EXPECT_EQ(harness::Pixel(300, 300), 9);
  EXPECT_EQ(harness::Pixel(20, 50), 7);
  EXPECT_FALSE(TraceHas("메모리가 부족합니다."));
}

TEST_F(ChildPrograms, DosShellRunsAnInterpreterFoundInTheCurrentDirectory) {
  Script("x-terminal-emulator", "shift\nexec \"$@\" > terminal.txt\n");
  const std::string here = cwd.WriteFile("mysh", "#!/bin/sh\necho here > shell-ran\n");
  ::chmod(here.c_str(), 0755);
  ScopedEnv path("PATH", Bin() + ":/usr/bin:/bin");
  ScopedEnv comspec("COMSPEC", "mysh");
  RunProgramWith("<Esc> <Alt-G> <Esc>");
  EXPECT_EQ(cwd.ReadFile("shell-ran"), "here\n");
  EXPECT_TRUE(TraceHas(" " + here));
}

TEST_F(ChildPrograms, DosShellWithoutAnInterpreterSaysSo) {
  ScopedEnv comspec("COMSPEC", cwd.path() + "/missing/command.com");
  RunProgramWith("<Esc> <Alt-G> <Esc>");
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_TRUE(TraceHas("command.com이 없습니다."));
  EXPECT_FALSE(TraceHas("run "));
}

TEST_F(ChildPrograms, DosShellWithoutATerminalEmulatorSaysSo) {
  // No terminal under the tests, and no terminal emulator on PATH.
  const std::string interpreter = Script("fake-shell", "echo ran > shell-ran\n");
  ScopedEnv path("PATH", Bin());
  ScopedEnv terminal("TERMINAL", std::nullopt);
  ScopedEnv comspec("COMSPEC", interpreter);
  RunProgramWith("<Esc> <Alt-G> <Esc>");
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_TRUE(TraceHas("터미널이 없습니다."));
  EXPECT_FALSE(TraceHas("메모리가 부족합니다."));
  EXPECT_FALSE(TraceHas("run "));
  EXPECT_EQ(harness::Pixel(300, 300), 9) << "the work area is repainted";
}

// Runs the word processor launch on a started screen.
int Launch() {
  StartScreen();
  RememberStartDrive();
  return LaunchWordProcessor();
}

TEST_F(ChildPrograms, WordProcessorFoundAlongPathGetsItsArgv) {
  const std::string hwp = Script("hwp", "printf '%s\\n' \"$0\" \"$@\" > hwp-args\n");
  ScopedEnv path("PATH", Bin() + ":/usr/bin:/bin");
  struct Case {
    std::optional<std::string> document;  // Johab DOS name of the last export
    std::string args;
  };
  const Case cases[] = {
      {std::nullopt, hwp + "\n"},
      {"TABLE.HWP", hwp + "\n" + cwd.path() + "/TABLE.HWP\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    SetUp();
    if (c.document) tables::SetLastExportedDocument(*c.document);
    const harness::RunResult result = harness::Run(Launch);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(cwd.ReadFile("hwp-args"), c.args);
    EXPECT_EQ(hangul::ScreenStackCount(), 0);
    EXPECT_EQ(harness::Pixel(300, 300), 9) << "the main screen is drawn again";
  }
}

TEST_F(ChildPrograms, WordProcessorInTheCurrentDirectoryComesBeforePath) {
  Script("hwp", "echo path > hwp-ran\n");
  const std::string here = cwd.WriteFile("hwp", "#!/bin/sh\necho here > hwp-ran\n");
  ::chmod(here.c_str(), 0755);
  ScopedEnv path("PATH", Bin() + ":/usr/bin:/bin");
  const harness::RunResult result = harness::Run(Launch);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(cwd.ReadFile("hwp-ran"), "here\n");
}

TEST_F(ChildPrograms, WordProcessorNotFoundYieldsZero) {
  ScopedEnv path("PATH", Bin());
  harness::QueueKeys("<Esc>");
  const harness::RunResult result = harness::Run(Launch);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(TraceHas("아래아한글(HWP)가 없음"));
  EXPECT_FALSE(TraceHas("run "));
}

TEST_F(ChildPrograms, WithoutTheWordProcessorTheViewerOpensTheDocument) {
  const std::string viewer = Script("modaon-hwp", "printf '%s\\n' \"$@\" > viewer-args\n");
  ScopedEnv path("PATH", Bin());
  tables::SetLastExportedDocument("TABLE.hwp");
  const harness::RunResult result = harness::Run(Launch);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(cwd.ReadFile("viewer-args"), cwd.path() + "/TABLE.hwp\n");
  EXPECT_TRUE(TraceHas("run " + viewer + " " + cwd.path() + "/TABLE.hwp"));
  EXPECT_FALSE(TraceHas("아래아한글(HWP)가 없음"));
}

TEST_F(ChildPrograms, TheViewerFromTheBuildTreeSaysInABoxWhenThereIsNoDisplay) {
  // Neither the word processor nor the viewer along PATH: the viewer built
  // in this tree opens the document; without a display it cannot.
  ScopedEnv path("PATH", Bin());
  ScopedEnv display("DISPLAY", std::nullopt);
  ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
  // The export's template is itself a document without text.
  std::filesystem::copy_file(std::string(MODAON_BUILD_DIR) + "/data/hwp.dat",
                             cwd.path() + "/TABLE.hwp");
  tables::SetLastExportedDocument("TABLE.hwp");
  harness::QueueKeys("<Esc>");
  const harness::RunResult result = harness::Run(Launch);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_TRUE(TraceHas("run " + std::string(MODAON_BUILD_DIR) + "/tools/hwpview/modaon-hwp " +
                       cwd.path() + "/TABLE.hwp"));
  EXPECT_FALSE(TraceHas("아래아한글(HWP)가 없음"));
  EXPECT_TRUE(TraceHas("문서를 보여 줄 화면(DISPLAY)이 없습니다."));
}

TEST_F(ChildPrograms, AViewerThatCouldNotShowTheDocumentSaysWhyInABox) {
  struct Case {
    int status;
    const char* reason;  // nullptr: no box
  };
  const Case cases[] = {
      {0, nullptr},
      {1, "보기 풀그림이 이 문서를 읽지 못했습니다."},
      {4, "xdg-open이 문서를 브라우저로 열지 못했습니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    SetUp();
    Script("modaon-hwp", "exit " + std::to_string(c.status) + "\n");
    ScopedEnv path("PATH", Bin());
    tables::SetLastExportedDocument("TABLE.hwp");
    harness::QueueKeys("<Esc>");
    const harness::RunResult result = harness::Run(Launch);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(TraceHas("문서 보기 실패"), c.reason != nullptr);
    if (c.reason != nullptr) {
      EXPECT_TRUE(TraceHas(c.reason));
    }
    EXPECT_EQ(harness::ScriptDone(), c.reason != nullptr) << "the box waits for ESC";
  }
}

TEST_F(ChildPrograms, AWordProcessorThatCannotStartOrFailsSaysSoInABox) {
  struct Case {
    const char* script;  // the hwp in the current directory
    const char* title;
    const char* line;
  };
  const Case cases[] = {
      {"#!/no/such/interpreter\n", "실행 실패", "실행시킬 수 있는 풀그림 화일이 아닙니다."},
      {"#!/bin/sh\nexit 3\n", "아래아한글(HWP) 실행 실패",
       "아래아한글(hwp)이 오류로 끝났습니다. (끝 상태 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SetUp();
    ::chmod(cwd.WriteFile("hwp", c.script).c_str(), 0755);
    ScopedEnv path("PATH", Bin() + ":/usr/bin:/bin");
    harness::QueueKeys("<Esc>");
    const harness::RunResult result = harness::Run(Launch);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(TraceHas(c.title));
    EXPECT_TRUE(TraceHas(c.line));
    EXPECT_FALSE(TraceHas("메모리가 부족합니다."));
    EXPECT_TRUE(harness::ScriptDone()) << "the box waits for ESC";
  }
}

TEST_F(ChildPrograms, WordProcessorFromDriveAAsksForTheDiskFirst) {
  Script("hwp", "exit 0\n");
  ScopedEnv path("PATH", Bin() + ":/usr/bin:/bin");
  std::filesystem::create_directory(cwd.path() + "/a");
  platform::dos::MapDrive(platform::dos::kDriveA, cwd.path() + "/a");
  platform::dos::SelectDrive(platform::dos::kDriveA);
  // ESC does not close the question; Enter does.
  harness::QueueKeys("<Esc> <Enter>");
  const harness::RunResult result = harness::Run(Launch);
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_TRUE(TraceHas("아래아한글(HWP)준비"));
}

}  // namespace
}  // namespace shell::test_support
