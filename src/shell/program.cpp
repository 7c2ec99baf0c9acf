/*
 * Runs the program from start-up to its exit status. RunProgram resets the state, brings up the
 * screen, sets the hooks and checks the free memory; with enough of it, StartAndRun loads the
 * settings, paints the screen and stays in the main menu. A ProgramStop thrown there is caught, so
 * the same shut-down follows as after a normal leave.
 */
#include "shell/program.h"

#include "dialogs/colour_scheme.h"
#include "dialogs/dialogs.h"
#include "dialogs/help_line.h"
#include "hangul/input/editor_hooks.h"
#include "hangul/input/keys.h"
#include "hangul/screen/screen.h"
#include "hangul/widgets/file_chooser.h"
#include "platform/bios_keyboard.h"
#include "platform/child.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/memory.h"
#include "shell/child_programs.h"
#include "shell/critical_error.h"
#include "shell/main_menu.h"
#include "shell/main_screen.h"
#include "shell/menu_state.h"
#include "shell/print_options.h"
#include "shell/reset.h"
#include "shell/screen_session.h"
#include "shell/start_drive.h"
#include "tables/print_options.h"
#include "tables/workfile.h"

namespace shell {

namespace {

constexpr std::uint32_t kMinimumFreeMemory = 40000;

void RedrawIndicator(hangul::Indicator which) {
  switch (which) {
    case hangul::Indicator::kInputMode:
      RedrawInputModeIndicator();
      break;
    case hangul::Indicator::kInsertMode:
      RedrawInsertIndicator();
      break;
    case hangul::Indicator::kStatusLine:
      RedrawStatusLine();
      break;
  }
}

// Steps 5 to 10 of start-up and the run; shut-down's work-file, handler,
// drive and settings steps follow in RunProgram.
void StartAndRun() {
  InstallCriticalErrorHandler();
  const SettingsLoad settings = LoadSettings();
  hangul::SetKeyboardLayout(tables::Options().keyboard_layout);
  hangul::SetHangulInput();
  DrawMainScreen();
  // The message waits until the main screen is drawn, because DrawMainScreen would paint over a
  // box shown earlier.
  if (settings == SettingsLoad::kUnreadable) ReportUnreadableSettings();
  tables::ResetWorkFile();
  RunMainMenu();
}

}  // namespace

int RunProgram() {
  ResetAll();
  StartScreen();
  RememberStartDrive();
  dialogs::ChooseColourScheme(hangul::IsHercules() != 0);
  hangul::SetIndicatorHook(&RedrawIndicator);
  hangul::SetCurrentFieldTypeHook([] { return static_cast<int>(tables::CurrentFieldType()); });
  hangul::SetFullNameHook(&dialogs::ShowOverHelpLine);

  // Measured once and kept, so that the start, the shut-down and the exit status follow the same
  // decision.
  const bool enough_memory = platform::FreeMemoryBytes() >= kMinimumFreeMemory;
  try {
    if (enough_memory)
      StartAndRun();
    else
      dialogs::MessageBox("메모리 부족"_jb, {"메모리가 부족해서 모다온을 실행할 수 없습니다."_jb,
                                             "<ESC>키를 누르세요.>"_jb});
  } catch (const platform::ProgramStop&) {
    // The window was closed or the key script ended: leave as after 끝.
  }

  // Without enough memory StartAndRun was not called: there is no handler to remove, and saving
  // would replace MOA.CFG with options that were not loaded from it.
  if (enough_memory) {
    tables::ResetWorkFile();
    RemoveCriticalErrorHandler();
    if (StartDrive() != platform::dos::kDriveA) SelectStartDrive();
    // Saving follows the drive selection because the name MOA.CFG carries no drive.
    SaveSettings();
  }
  hangul::ResetEditorHooks();
  ReleaseScreen();
  platform::ConsoleWrite("Modaon V1.54  - Hangul data manager -\n");
  platform::ConsoleWrite("< See you again >\n");
  return enough_memory ? kExitNormal : kExitNoMemory;
}

}  // namespace shell
