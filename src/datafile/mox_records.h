// Reading and writing the records of a .MOX work file: the window reader
// and the two record writers the record window uses for this kind of file.
#pragma once

#include "datafile/workfile.h"

namespace datafile {

extern const RecordFormat kMoxRecords;

}  // namespace datafile
