/*
 * Tests a "yy/mm/dd" text by comparing single characters, the month at positions 3 and 4, the day
 * at 6 and 7.
 */
#include "tables/field_rules.h"

#include <array>

namespace tables {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\0';
}

}  // namespace

int IsValidDateText(const char* text) {
  // The eight positions; whatever lies behind the terminator counts as blank.
  std::array<char, 8> d{};
  for (std::size_t i = 0; i < d.size() && text[i] != '\0'; ++i) d[i] = text[i];
  if (d[3] == '0' || d[3] == '1') {
    if (d[3] == '1' && d[4] != '0' && d[4] != '1' && d[4] != '2') return 0;
    if (d[3] == '0' && d[4] == '0') return 0;
    const bool day_low =
        (d[6] == '0' || d[6] == '1' || d[6] == '2') && !(d[6] == '0' && d[7] == '0');
    const bool day_30s = d[6] == '3' && (d[7] == '0' || d[7] == '1');
    if (day_low || day_30s) return 1;
  }
  // Reached when month or day fails to match: "  /  /  " passes through its blank year positions.
  return IsBlank(d[0]) && IsBlank(d[1]) ? 1 : 0;
}

}  // namespace tables
