// The deletion mark of one record, toggled from the record editing screens.
#pragma once

#include <cstdint>

namespace datafile {

// Record k's mark byte (one byte before its values): when k is in the
// deleted table the mark is cleared and its slot emptied, otherwise '*' is
// written and k goes into the first empty slot (slot 0 when all are taken).
// → 1 written, 0 the mark could not be written (table unchanged).
int ToggleDeletionMark(std::uint32_t k);

}  // namespace datafile
