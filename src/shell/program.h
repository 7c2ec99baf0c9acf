// The whole program: start-up, the main menu, shut-down. Returns the exit
// status.
#pragma once

namespace shell {

inline constexpr int kExitNormal = 0;
// The program could not start for lack of memory.
inline constexpr int kExitNoMemory = 1;

// Runs to the end, also when a key read stops the program (the window was
// closed, the driver's script ran out): the normal shut-down runs then too.
int RunProgram();

}  // namespace shell
