// The program's entry: the SDL window as the PC's screen and keyboard.
#include "platform/bios_keyboard.h"
#include "platform/sdl/sdl_frontend.h"
#include "shell/program.h"

int main() {
  auto frontend = platform::sdl::MakeSdlFrontend();
  if (!frontend) return 1;
  platform::SetFrontend(std::move(frontend));
  try {
    return shell::RunProgram();
  } catch (const platform::ProgramStop&) {
    return 0;
  }
}
