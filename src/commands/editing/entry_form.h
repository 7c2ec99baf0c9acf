// The record entry form (자료 추가): one record at a time as a vertical form,
// one row per field. It opens on a new record after the last one, appends it
// when its last field is passed, walks through the stored records and edits
// them in place.
#pragma once

namespace commands {

// Runs the form on the work file → 27 when it ends, 0 when it cannot start
// for lack of memory.
int RunEntryForm();

}  // namespace commands
