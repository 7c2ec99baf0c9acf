// Start-up, the run and shut-down of the whole program.
#include <filesystem>

#include "output/print_options.h"
#include "platform/dos.h"
#include "shell/menu_state.h"
#include "shell/print_options.h"
#include "shell_fixture.h"

namespace shell::testing {
namespace {

const std::string kFarewell = "Modaon V1.54  - Hangul data manager -\n< See you again >\n";
// 0, 4, 20, 8, 100, 0, 0: the built-in defaults as MOA.CFG holds them.
const std::string kDefaultSettings("\0\0\4\0\24\0\10\0\144\0\0\0\0\0", 14);
// 1, 6, 10, 4, 130, 1, 1.
const std::string kExampleSettings("\1\0\6\0\12\0\4\0\202\0\1\0\1\0", 14);

using Program = ShellTest;

TEST_F(Program, AltXLeavesWithTheFarewellAndSavesTheSettings) {
  // Any key closes the about screen; Alt-X on the bar leaves.
  const ProgramRun run = RunProgramWith("<Esc> <Alt-X>");
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_EQ(run.status, kExitNormal);
  EXPECT_EQ(run.out, kFarewell);
  EXPECT_EQ(cwd.ReadFile("MOA.CFG"), kDefaultSettings);
  EXPECT_TRUE(TraceHas("모다온 1.54판을 내면서..."));
  EXPECT_EQ(platform::CurrentDisplay(), platform::DisplayMode::Text);
}

TEST_F(Program, EndOfKeysRunsTheNormalShutDown) {
  const ProgramRun run = RunProgramWith("<Esc> <Right>");
  EXPECT_EQ(run.out, kFarewell);
  EXPECT_EQ(cwd.ReadFile("MOA.CFG"), kDefaultSettings);
  EXPECT_EQ(platform::CurrentDisplay(), platform::DisplayMode::Text);
}

TEST_F(Program, MemoryCheckThreshold) {
  struct Case {
    std::uint32_t free_bytes;
    bool runs;
  };
  for (const Case c : {Case{40000, true}, Case{39999, false}}) {
    SCOPED_TRACE(c.free_bytes);
    SetUp();
    cwd.WriteFile("MOA.CFG", kExampleSettings);
    platform::SetFreeMemoryBytes(c.free_bytes);
    const ProgramRun run = RunProgramWith("<Esc> <Alt-X>");
    EXPECT_EQ(run.out, kFarewell) << "the farewell is printed in every case";
    EXPECT_EQ(platform::CurrentDisplay(), platform::DisplayMode::Text);
    EXPECT_EQ(TraceHas("메모리가 부족해서 모다온을 실행할 수 없습니다."), !c.runs);
    EXPECT_EQ(TraceHas("MOA.CFG"), c.runs) << "the settings are neither read nor written";
    EXPECT_EQ(run.status, c.runs ? kExitNormal : kExitNoMemory);
    EXPECT_EQ(cwd.ReadFile("MOA.CFG"), kExampleSettings);
    if (!c.runs) {
      EXPECT_FALSE(harness::ScriptDone()) << "Alt-X was never read";
    }
  }
}

TEST_F(Program, SettingsExampleIsRestoredAndSavedBackByteForByte) {
  cwd.WriteFile("MOA.CFG", kExampleSettings);
  RunProgramWith("<Esc> <Alt-X>");
  EXPECT_EQ(cwd.ReadFile("MOA.CFG"), kExampleSettings);
  EXPECT_EQ(output::Options().printer_model, output::kEpson9Pin);
  EXPECT_EQ(output::Options().paper_width, 130);
  EXPECT_EQ(output::Options().port, 1);
  EXPECT_EQ(hangul::KeyboardLayout(), 3) << "3-beolsik from the stored layout";
  EXPECT_EQ(hangul::IsHangulInput(), 1);
}

TEST_F(Program, ShortSettingsFileKeepsMinusOneWordsAndTheFirstLayout) {
  cwd.WriteFile("MOA.CFG", kExampleSettings.substr(0, 6));
  RunProgramWith("<Esc> <Alt-X>");
  const std::string expected("\1\0\6\0\12\0\377\377\377\377\377\377\0\0", 14);
  EXPECT_EQ(cwd.ReadFile("MOA.CFG"), expected);
  EXPECT_EQ(hangul::KeyboardLayout(), 2);
}

TEST_F(Program, SettingsThatCannotBeWrittenAreDeleted) {
  cwd.WriteFile("MOA.CFG", kExampleSettings);
  // A directory in the way of the file the settings are written to first.
  std::filesystem::create_directory(cwd.path() + "/moacfg.tem");
  RunProgramWith("<Esc> <Alt-X>");
  EXPECT_FALSE(std::filesystem::exists(cwd.path() + "/MOA.CFG"));
}

TEST_F(Program, StartDriveIsRestoredUnlessTheRunStartedOnA) {
  std::filesystem::create_directory(cwd.path() + "/a");
  struct Case {
    int start;
    std::string keys;  // the drive choice of 불러오기, then ESC in the file chooser
    int after;
  };
  const Case cases[] = {
      {platform::dos::kDriveC, "<Esc> <Alt-O> <Up> <Up> <Enter> <Esc> <Alt-X>",
       platform::dos::kDriveC},
      {platform::dos::kDriveA, "<Esc> <Alt-O> <Down> <Down> <Enter> <Esc> <Alt-X>",
       platform::dos::kDriveC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    SetUp();
    platform::dos::MapDrive(platform::dos::kDriveA, cwd.path() + "/a");
    platform::dos::SelectDrive(c.start);
    RunProgramWith(c.keys);
    EXPECT_TRUE(harness::ScriptDone());
    EXPECT_EQ(platform::dos::GetCurrentDrive(), c.after);
  }
}

}  // namespace
}  // namespace shell::testing
