// Start-up, the run and shut-down of the whole program.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/dos.h"
#include "platform/file_replacement.h"
#include "shell/menu_state.h"
#include "shell/print_options.h"
#include "shell_fixture.h"
#include "tables/print_options.h"

namespace shell::test_support {
namespace {

const std::string kFarewell = "Modaon V1.54  - Hangul data manager -\n< See you again >\n";
// 0, 4, 20, 8, 100, 0, 0: the built-in defaults as MOA.CFG holds them.
const std::string kDefaultSettings("\0\0\4\0\24\0\10\0\144\0\0\0\0\0", 14);
// 1, 6, 10, 4, 130, 1, 1.
const std::string kExampleSettings("\1\0\6\0\12\0\4\0\202\0\1\0\1\0", 14);
// The same with a layout word of 2, which is read, and saved again, as 0.
const std::string kBadLayoutSettings("\1\0\6\0\12\0\4\0\202\0\1\0\2\0", 14);

using Program = ShellTest;

TEST_F(Program, AltXLeavesWithTheFarewellAndSavesTheSettings) {
  // Any key closes the about screen; Alt-X on the bar leaves.
  const ProgramRun run = RunProgramWith("<Esc> <Alt-X>");
  // True once the program has read every queued key, so this shows it did not end before Alt-X.
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_EQ(run.status, kExitNormal);
  EXPECT_EQ(run.out, kFarewell);
  EXPECT_EQ(cwd.ReadFile("MOA.CFG"), kDefaultSettings);
  EXPECT_TRUE(TraceHas("모다온 1.54판을 내면서..."));
  EXPECT_EQ(platform::CurrentDisplay(), platform::DisplayMode::Text);
}

// No key here asks to leave. The stop raised when the keys run out has to be caught inside the
// program, which RunProgramWith also checks, and must still lead to the farewell, the save and
// text mode.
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
    // The framework calls SetUp once per test, so each case resets the machine itself. The reset
    // also sets the free memory figure, so SetFreeMemoryBytes has to come after it.
    SetUp();
    cwd.WriteFile("MOA.CFG", kExampleSettings);
    platform::SetFreeMemoryBytes(c.free_bytes);
    const ProgramRun run = RunProgramWith("<Esc> <Alt-X>");
    EXPECT_EQ(run.out, kFarewell) << "the farewell is printed in every case";
    EXPECT_EQ(platform::CurrentDisplay(), platform::DisplayMode::Text);
    EXPECT_EQ(TraceHas("메모리가 부족해서 모다온을 실행할 수 없습니다."), !c.runs);
    EXPECT_EQ(TraceHas("MOA.CFG"), c.runs) << "the settings are neither read nor written";
    EXPECT_EQ(run.status, c.runs ? kExitNormal : kExitNoMemory);
    // Holds for both cases: a full run saves the same bytes it read, and a refused run leaves the
    // file alone.
    EXPECT_EQ(cwd.ReadFile("MOA.CFG"), kExampleSettings);
    if (!c.runs) {
      EXPECT_FALSE(harness::ScriptDone()) << "Alt-X was never read";
    }
  }
}

TEST_F(Program, FreeMemoryIsAMachineSetting) {
  struct Case {
    const char* setting;
    std::uint32_t free_bytes;
  };
  // The figure is 32 bits wide, so 99999999999 is held at 4294967295 and does not wrap round to a
  // smaller number.
  const Case cases[] = {
      {"39999", 39999},
      {"40000", 40000},
      {"99999999999", 0xFFFFFFFFu},   // more than the figure holds
      {"lots", 16u * 1024u * 1024u},  // not a number: the default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    ::setenv("MODAON_FREE_MEMORY", c.setting, 1);
    // The environment variable is read during the reset, so it has to be set before this call.
    SetUp();
    EXPECT_EQ(platform::FreeMemoryBytes(), c.free_bytes);
    const ProgramRun run = RunProgramWith("<Esc> <Alt-X>");
    EXPECT_EQ(run.status, c.free_bytes < 40000 ? kExitNoMemory : kExitNormal);
  }
  ::unsetenv("MODAON_FREE_MEMORY");
  SetUp();
}

TEST_F(Program, SettingsExampleIsRestoredAndSavedBackByteForByte) {
  cwd.WriteFile("MOA.CFG", kExampleSettings);
  RunProgramWith("<Esc> <Alt-X>");
  EXPECT_EQ(cwd.ReadFile("MOA.CFG"), kExampleSettings);
  // The options and the keyboard state are global and outlive the run, so they can be looked at
  // after the program has ended.
  EXPECT_EQ(tables::Options().printer_model, tables::kEpson9Pin);
  EXPECT_EQ(tables::Options().paper_width, 130);
  EXPECT_EQ(tables::Options().port, 1);
  EXPECT_EQ(hangul::CurrentKeyboardLayout(), harness::Beolsik(3))
      << "3-beolsik from the stored layout";
  EXPECT_EQ(hangul::IsHangulInput(), 1);
}

TEST_F(Program, ShortSettingsFileKeepsMinusOneWordsAndTheFirstLayout) {
  // Six bytes are three whole words: 1, 6 and 10.
  cwd.WriteFile("MOA.CFG", kExampleSettings.substr(0, 6));
  RunProgramWith("<Esc> <Alt-X>");
  // Words 3 to 5 were missing, became -1 and are saved as \377\377 each; the missing layout is
  // saved as 0. The length is given because the text holds zero bytes, where a plain C string
  // would end.
  const std::string expected("\1\0\6\0\12\0\377\377\377\377\377\377\0\0", 14);
  EXPECT_EQ(cwd.ReadFile("MOA.CFG"), expected);
  EXPECT_EQ(hangul::CurrentKeyboardLayout(), harness::Beolsik(2));
}

TEST_F(Program, SettingsThatCannotBeWrittenLeaveTheOldFile) {
  for (const auto step : {platform::ReplacementStep::kCreate, platform::ReplacementStep::kWrite,
                          platform::ReplacementStep::kSync, platform::ReplacementStep::kRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    SetUp();
    // Loading turns the layout word 2 into 0, so a save that got through would change byte 12.
    // With settings that come back unchanged, an old file could not be told from a new one.
    cwd.WriteFile("MOA.CFG", kBadLayoutSettings);
    platform::FailNextReplacementAt(step);
    RunProgramWith("<Esc> <Alt-X>");
    EXPECT_EQ(cwd.ReadFile("MOA.CFG"), kBadLayoutSettings);
    // Counts the entries of the directory; the one expected is MOA.CFG.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cwd.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left";
  }
  SetUp();
  cwd.WriteFile("MOA.CFG", kBadLayoutSettings);
  RunProgramWith("<Esc> <Alt-X>");
  EXPECT_EQ(cwd.ReadFile("MOA.CFG")[12], '\0') << "without a failure the new bytes are saved";
}

// File modes do not hold back a superuser, so the run is made as an unprivileged user. The
// directory is opened to everyone, so that user could replace the file, and its survival is the
// program's doing.
TEST_F(Program, UnreadableSettingsAreKeptAndReportedOnce) {
  const std::string path = cwd.WriteFile("MOA.CFG", kExampleSettings);
  ::chmod(cwd.path().c_str(), 0777);
  ::chmod(path.c_str(), 0);
  // The first ESC closes the report, the second the about screen.
  const int failed = harness::AsUnprivilegedUser([this] {
    // The lambda's result comes back as `failed`, so each check has its own number and 0 means
    // that all held.
    const ProgramRun run = RunProgramWith("<Esc> <Esc> <Alt-X>");
    if (run.status != kExitNormal || !harness::ScriptDone()) return 1;
    if (TraceCount("MOA.CFG 화일을 읽을 수 없습니다.") != 1) return 2;
    // The file holds 130, so 100 shows that nothing was taken from it.
    if (tables::Options().paper_width != 100) return 3;  // the defaults apply
    return 0;
  });
  EXPECT_EQ(failed, 0);
  ::chmod(path.c_str(), 0644);
  // The run ended normally, which otherwise saves the settings; here the stored ones must still be
  // there, not the defaults.
  EXPECT_EQ(cwd.ReadFile("MOA.CFG"), kExampleSettings);
  // A missing file is no error: no report, and the defaults are saved.
  std::filesystem::remove(path);
  RunProgramWith("<Esc> <Alt-X>");
  EXPECT_FALSE(TraceHas("MOA.CFG 화일을 읽을 수 없습니다."));
  EXPECT_EQ(cwd.ReadFile("MOA.CFG"), kDefaultSettings);
}

TEST_F(Program, SettingsAreNotWrittenThroughAPlantedSymlink) {
  // Lies beside the temporary directory and not in it, so the test removes it itself.
  const std::string victim = cwd.path() + ".victim";  // outside the drive
  // The unnamed stream closes at the end of this statement, so the text is in the file before the
  // program runs.
  std::ofstream(victim) << "precious";
  cwd.WriteFile("MOA.CFG", kBadLayoutSettings);
  // Both spellings are linked, since the host's file system may tell upper from lower case.
  for (const char* name : {"moacfg.tem", "MOACFG.TEM"})
    std::filesystem::create_symlink(victim, cwd.path() + "/" + name);
  RunProgramWith("<Esc> <Alt-X>");
  std::string kept;
  std::getline(std::ifstream(victim), kept);
  std::filesystem::remove(victim);
  EXPECT_EQ(kept, "precious");
  // The layout word went from 2 to 0, so the settings were saved and the victim was not spared
  // merely because nothing was written.
  EXPECT_EQ(cwd.ReadFile("MOA.CFG")[12], '\0');
}

TEST_F(Program, AStopInsideTheDriveErrorBoxEndsNormally) {
  // D: is mapped to a directory that is not there: a drive without its disk.
  // The chooser's listing brings up the drive error box, where the keys end.
  platform::dos::MapDrive(platform::dos::kDriveD, cwd.path() + "/no-such-disk");
  // The statement runs in a child process. Its trace and output are lost to this one, so they are
  // checked there and reported through the exit status.
  EXPECT_EXIT(
      {
        const ProgramRun run = RunProgramWith("<Esc> <Alt-O> <Down> <Enter>");
        const bool boxed = TraceHas("드라이브문을 닫아 주세요.");
        std::exit(run.status == kExitNormal && run.out == kFarewell && boxed ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // The child wrote into the same directory, so its file can be read here.
  EXPECT_EQ(cwd.ReadFile("MOA.CFG"), kDefaultSettings);
}

TEST_F(Program, ChoosingAnUnmappedDriveKeepsTheCurrentOne) {
  // The name is a marker: it can appear in the trace only if C: was listed.
  cwd.WriteFile("ON-C.MOX", "");
  // 불러오기 on D: lists C:, the current drive, without a drive error box.
  RunProgramWith("<Esc> <Alt-O> <Down> <Enter> <Esc> <Alt-X>");
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_TRUE(TraceHas("ON-C.MOX"));
  EXPECT_FALSE(TraceHas("드라이브문을 닫아 주세요."));
}

TEST_F(Program, StartDriveIsRestoredUnlessTheRunStartedOnA) {
  std::filesystem::create_directory(cwd.path() + "/a");
  struct Case {
    int start;
    std::string keys;  // the drive choice of 불러오기, then ESC in the file chooser
    int after;
  };
  // The chooser opens on the current drive in the order A:, B:, C:, D:. Two steps up from C: pick
  // A:, and the run ends back on C:; two steps down from A: pick C:, and the run stays there.
  const Case cases[] = {
      {platform::dos::kDriveC, "<Esc> <Alt-O> <Up> <Up> <Enter> <Esc> <Alt-X>",
       platform::dos::kDriveC},
      {platform::dos::kDriveA, "<Esc> <Alt-O> <Down> <Down> <Enter> <Esc> <Alt-X>",
       platform::dos::kDriveC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    SetUp();
    // A: is mapped before it is selected, because choosing an unmapped drive keeps the current
    // one.
    platform::dos::MapDrive(platform::dos::kDriveA, cwd.path() + "/a");
    platform::dos::SelectDrive(c.start);
    RunProgramWith(c.keys);
    EXPECT_TRUE(harness::ScriptDone());
    EXPECT_EQ(platform::dos::GetCurrentDrive(), c.after);
  }
}

}  // namespace
}  // namespace shell::test_support
