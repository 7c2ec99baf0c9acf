// The rules a field's type sets for the line editor: the type codes as the
// editor sees them and the date rule.
#pragma once

namespace tables {

// The field types of a data file's structure, as the editor sees them.
inline constexpr int kCharacterField = 1;
inline constexpr int kNumericField = 2;
inline constexpr int kLogicalField = 3;
inline constexpr int kDateField = 4;
inline constexpr int kComputedField = 5;

// The date rule on the 8-byte text "yy/mm/dd": 1 valid, 0 invalid. The year
// is not tested and the day is not compared with the month; an empty date
// (blank year) is valid.
int IsValidDateText(const char* text);

}  // namespace tables
