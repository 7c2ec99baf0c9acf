// The dialogs' process-wide records (the printer job, the colour scheme)
// back to their start.
#pragma once

namespace dialogs {

void ResetAll();

}  // namespace dialogs
