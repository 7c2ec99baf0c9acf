// The output commands' process-wide records (the print options) back to
// their start.
#pragma once

namespace output {

void ResetAll();

}  // namespace output
