// The browse grid (자료 요약): twelve records at a time, one row a record and
// one column a field for as many fields as fit across the screen. Fields are
// edited in place; a new row after the last record adds records.
#pragma once

namespace commands {

// Runs the grid on the work file from its first record → 27 when the user
// ends it or the file has no records.
int RunBrowse();

}  // namespace commands
