// Pack (완전히 삭제): the work file rewritten without its deleted records,
// the previous file kept as the backup.
#pragma once

#include "datafile/rebuild.h"

namespace datafile {

// The work without the dialogs: the new file holds the header as it was
// (its count the records kept) and every record not marked, in order, all
// unmarked. A .MOX work file only.
RebuildResult PackWorkFile();

// The menu command: beeps on an empty table, asks the warning question,
// packs (a dBASE work file in its own layout) and reports the records kept
// (or the failure) in a message box. → 1; 0 when a failure has left no work file.
int PackCommand();

}  // namespace datafile
