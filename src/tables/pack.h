// Pack (완전히 삭제): the work file rewritten without its deleted records,
// the previous file kept as the backup.
#pragma once

#include "tables/rebuild.h"

namespace tables {

// The work without the dialogs: the new file holds the header as it was
// (its count the records kept) and every record not marked, in order, all
// unmarked. A .MOX work file only.
RebuildResult PackWorkFile();

}  // namespace tables
