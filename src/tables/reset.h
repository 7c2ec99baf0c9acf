// The engine's process-wide records (the work file, the print options, the
// table export's options, the condition tables) back to their start.
#pragma once

namespace tables {

void ResetAll();

}  // namespace tables
