// Batch calculation: a numeric or computed field of the record being
// appended receives the total or the average of the same field over the
// stored records before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tables/workfile.h"

namespace commands {

enum class BatchKind { kTotal, kAverage };

// The sum of field `field`'s values (read as numbers) over records 1 to
// `last`, walked through the record window from the first record; the
// window is left where the walk ended.
std::int64_t FieldTotal(int field, std::uint32_t last);

// The text a batch puts into a field of `width` bytes, from the total over
// `records` records (the average truncated toward zero), or nullopt when the
// result does not fit: its decimal text is longer than the width, or it
// lies outside the signed 32-bit range of stored numbers.
std::optional<std::string> BatchText(BatchKind kind, std::int64_t total, std::uint32_t records,
                                     int width);

// Batch calculation into field `field` of `record`, whose number is
// `record_number`: refused with a message when there are fewer than two
// stored records, when the field is neither numeric nor computed, and when
// the record is a stored one; otherwise the menu of 누적합 and 총평균 (ESC:
// nothing). A result that does not fit is refused with a message. → 1 when
// the field received the result (right-aligned in its width), else 0.
int BatchCalculation(tables::RecordBuffer& record, int field, std::uint32_t record_number);

}  // namespace commands
