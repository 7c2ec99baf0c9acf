// Copying every record of the work file into a changed structure.
//
// The structure in memory is already the new one; the old layout is known
// only through the bookkeeping the structure editor keeps while the user
// works (RewritePlan). Old records are read one after the other: each is
// the sum of (old length + 4) bytes over the old fields, its last byte
// being the next record's deletion mark. A new slot takes its bytes from
// the old record in order, after skipping the bytes of the old fields
// deleted just before it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tables/structure.h"

namespace tables {

// One entry per slot of the new structure: the width the field's data had
// in the record as loaded (its place follows from the widths before it and
// the deleted fields). length 0: a field with no old data (inserted).
struct OldField {
  std::uint16_t length = 0;
};
using OldLayout = std::array<OldField, kMaxFields>;

// An old field deleted while editing: its bytes (old length + 4) lie just
// before the old data of the field now at slot `position`, or at the end of
// the old record when the position is at or past the new field count.
struct DeletedField {
  int position = 0;
  int old_length = 0;
};
using DeletedFieldList = std::vector<DeletedField>;

// The old records are read whole, by the work file's L as loaded, so the
// deleted fields after the last new slot need no skipping.
struct RewritePlan {
  OldLayout old_layout{};
  DeletedFieldList deleted_fields;
};

// Copies one old record (old_record_length bytes) into `new_record` (the
// new structure's L bytes, all written). The four bytes after every field's
// width are zero, so the new record's last byte is a clear mark.
//   new field: zeros; a date field "  /  /  ".
//   same or greater length: the old text; a numeric or computed field is
//     right-aligned in its new width.
//   smaller length, numeric or computed: the value without its blanks,
//     right-aligned; a value that does not fit is '*' across the width.
//   smaller length, other types: cut at the last whole character that fits,
//     never through a two-byte Hangul code.
void RewriteRecord(const Structure& structure, const RewritePlan& plan,
                   std::span<const char> old_record, std::span<char> new_record);

// How many values of this old record would not fit their narrowed numeric
// or computed field.
int ValuesThatDoNotFit(const Structure& structure, const RewritePlan& plan,
                       std::span<const char> old_record);
// Whether any numeric or computed field became narrower (only then can a
// value fail to fit).
bool NarrowsANumber(const Structure& structure, const RewritePlan& plan);

}  // namespace tables
