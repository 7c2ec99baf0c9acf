// What the driver runs. A mode is a function of its own file (mode_*.cpp)
// and a row of the table in drive_modes.cpp. It runs on the prepared
// headless machine, catches ProgramStop itself and returns the exit status.
#pragma once

#include <string_view>

#include "drive_options.h"

namespace drive {

using ModeFunction = int (*)(const DriveOptions& options);
ModeFunction FindMode(std::string_view name);

// The modes.
int RunProgramMode(const DriveOptions& options);
int RunRenderMode(const DriveOptions& options);
int RunFieldMode(const DriveOptions& options);

}  // namespace drive
