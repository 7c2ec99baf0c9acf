// Making a dBASE file the work file: the work of it without the dialogs
// (dbase_dialogs.cpp asks for the file and shows the boxes). Loading only
// reads the file; nothing in it changes.
#pragma once

#include <string>
#include <string_view>

namespace tables {

enum class DbaseLoadFailure {
  kNone,
  kOpen,           // the file cannot be opened
  kRead,           // short, or a header that disagrees with itself or the file
  kMemo,           // memo fields
  kTooManyFields,  // more than 14 fields
  kTooWide,        // a field wider than 60
  kFieldType,      // a type letter other than C, N, F, L, D
  kText,           // text in no encoding the program can read
};

struct DbaseLoadResult {
  DbaseLoadFailure failure = DbaseLoadFailure::kNone;
  std::string field_name;  // Johab: the field refused (kTooWide, kFieldType)
  char field_type = 0;     // its type letter
};

// Closes the work file and opens `name` as the new one, a dBASE work file
// with current record 1 and an empty window. On any failure there is no
// work file.
DbaseLoadResult LoadDbaseFile(std::string_view name);

}  // namespace tables
