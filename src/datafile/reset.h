// The data files' process-wide records (the work file) back to their start.
#pragma once

namespace datafile {

void ResetAll();

}  // namespace datafile
