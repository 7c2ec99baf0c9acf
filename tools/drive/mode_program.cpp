// The real program, from start-up until the key script runs out.
#include "drive_modes.h"
#include "platform/bios_keyboard.h"
#include "shell/program.h"

namespace drive {

int RunProgramMode(const DriveOptions&) {
  try {
    return shell::RunProgram();
  } catch (const platform::ProgramStop&) {
    return 0;
  }
}

}  // namespace drive
