// The output commands' process-wide records (the print options, the table
// export's options and its last document) back to their start.
#pragma once

namespace output {

void ResetAll();

}  // namespace output
