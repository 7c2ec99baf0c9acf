// The dialogs' process-wide record (the colour scheme) back to its start.
#pragma once

namespace dialogs {

void ResetAll();

}  // namespace dialogs
