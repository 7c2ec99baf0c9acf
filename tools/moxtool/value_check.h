// The values a record may hold, by field type: what `check` reports as
// impossible and what the exports read as numbers and dates.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tables/structure.h"

namespace moxtool {

// Every impossible value of a record slot (mark, then value bytes).
std::vector<std::string> RecordFaults(const tables::Structure& structure,
                                      std::span<const std::uint8_t> slot);

// A stored number ("  -12", blanks around) as an integer; nullopt for an
// empty text or anything else (the '*' overflow marker included).
std::optional<long long> StoredNumber(std::string_view text);
// A stored number with a fraction ("  -12.50", as numeric fields converted
// from a dBASE table hold them): the text without its blanks; nullopt for
// anything else.
std::optional<std::string_view> StoredDecimal(std::string_view text);
// The same number as a JSON literal ("-.5" as "-0.5", "2." as "2").
std::string JsonDecimal(std::string_view decimal);
// Whether the text is the '*' marker of a number that did not fit.
bool IsOverflowMarker(std::string_view text);
// A stored date "YY/MM/DD" as ISO "YYYY-MM-DD" with the two-digit year in
// the century window starting at `pivot` (1950: 50-99 are 19xx, 00-49 are
// 20xx); nullopt for a blank date; the text itself when it is no date.
std::optional<std::string> IsoDate(std::string_view text, int pivot);

}  // namespace moxtool
