// The box for a drive that is not ready: retry after ESC, give up after F10.
#include "shell/critical_error.h"

#include "hangul/widgets/file_chooser.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "shell/main_screen.h"
#include "shell/screen_session.h"
#include "shell_fixture.h"

namespace shell::test_support {
namespace {

using CriticalError = ShellTest;

TEST_F(CriticalError, EscRetriesF10GivesUpAndTheScreenComesBack) {
  harness::QueueKeys("x <Esc> <Esc> y <F10>");
  bool screen_kept = false;
  const harness::RunResult result = harness::Run([&screen_kept] {
    StartScreen();
    DrawMainScreen();
    const platform::VideoMemory before = platform::Vram();
    InstallCriticalErrorHandler();
    // A: is not mapped: its door is open.
    const int handle = platform::dos::Open("A:\\DATA.MOX", platform::dos::kReadOnly);
    RemoveCriticalErrorHandler();
    screen_kept = platform::Vram().plane == before.plane;
    return handle;
  });
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(result.status, -1) << "the open fails once the user gives up";
  EXPECT_TRUE(harness::ScriptDone());
  EXPECT_EQ(TraceCount("Driver Error"), 3) << "shown again after every retry";
  EXPECT_EQ(harness::Beeps().size(), 6u) << "two tones each time";
  EXPECT_TRUE(screen_kept);
}

TEST_F(CriticalError, OneF10GivesTheFileChooserUpOnADriveThatIsNotReady) {
  // A: is not mapped (its door is open) and is the current drive, as after
  // a load from a diskette that has been taken out since.
  harness::QueueKeys("<F10>");
  std::string chosen;
  const harness::RunResult result = harness::Run([&chosen] {
    StartScreen();
    DrawMainScreen();
    InstallCriticalErrorHandler();
    platform::dos::SelectDrive(platform::dos::kDriveA);
    const int status = hangul::ChooseFile(100, 100, "*.MOX", chosen);
    RemoveCriticalErrorHandler();
    return status;
  });
  EXPECT_FALSE(result.stopped) << "no second box waits for a key";
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(chosen, "\\") << "left as with ESC";
  EXPECT_EQ(TraceCount("Driver Error"), 1);
  EXPECT_FALSE(TraceHas("*.MOX")) << "no empty chooser on the drive";
}

}  // namespace
}  // namespace shell::test_support
