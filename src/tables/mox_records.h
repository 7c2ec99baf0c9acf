// Reading and writing the records of a .MOX work file: the window reader
// and the two record writers the record window uses for this kind of file.
#pragma once

#include "tables/workfile.h"

namespace tables {

extern const RecordFormat kMoxRecords;

}  // namespace tables
