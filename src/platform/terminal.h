// Whether the program's standard error is a terminal, where long jobs of
// the command-line companion show their progress.
#pragma once

namespace platform {

bool StandardErrorIsTerminal();

}  // namespace platform
