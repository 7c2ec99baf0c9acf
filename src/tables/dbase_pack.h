// Pack of a dBASE work file in its own layout: the table rewritten without
// its records flagged deleted, the previous file kept as the backup (same
// name, extension BAK), as for a .MOX work file.
#pragma once

#include "tables/rebuild.h"

namespace tables {

// The new file holds the old header bytes as they were (its count the
// records kept), the records not flagged '*' in order, each with the valid
// flag, and the end byte 0x1A. It is written through the file replacement
// and reopened as the work file (the window and the deleted table emptied).
RebuildResult PackDbaseWorkFile();

}  // namespace tables
