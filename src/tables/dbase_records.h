// Reading and writing the records of a dBASE work file in place: the
// window reader and the two record writers the record window uses for this
// kind of file, and the table's layout and encoding they work from.
#pragma once

#include <string_view>

#include "tables/dbase_format.h"
#include "tables/workfile.h"

namespace tables {

extern const RecordFormat kDbaseRecords;

// The layout and text encoding of the dBASE work file; set by loading.
struct DbaseTable {
  DbaseHeader header;
  TextEncoding encoding = TextEncoding::kCp949;
};
DbaseTable& TheDbaseTable();

// Whether the work file is a dBASE file read through kDbaseRecords.
bool DbaseWorkFile();

// Whether `text` (Johab) can be stored as field i of the work file: always
// for a .MOX file; for a dBASE file, when the file's encoding holds every
// character and the encoded text fits the field's width.
FieldStore CanStoreFieldText(int field, std::string_view text);

}  // namespace tables
