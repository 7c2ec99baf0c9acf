// The columns of the browse grid: which fields fit across the screen from a
// given first field, where each column starts, and the heading of each.
#pragma once

#include <array>
#include <string>

#include "tables/structure.h"

namespace commands {

// Columns are laid out in 8-pixel text columns from the grid's column
// origin; they may take up to this many pixels in all.
inline constexpr int kBrowseGridWidth = 590;

// A field's heading: its name, or the name centred in the field's width
// when it is shorter ((width - name) / 2 blanks on each side, one more on
// the left when the difference is odd).
std::string ColumnHeading(const tables::FieldDef& field);

struct BrowseColumns {
  int first = 0;  // the field in the leftmost column
  int end = 0;    // one past the last field that fits
  // start[k] for first <= k <= end: field k's column offset in text
  // columns; start[end] is the total width.
  std::array<int, tables::kMaxFields + 1> start{};
};

// The fields from `first` on whose columns (heading + 2 text columns each)
// fit: while 8 x the running width after a field is at most 590. At least
// the first field is always shown.
BrowseColumns LayOutColumns(const tables::Structure& structure, int first);

}  // namespace commands
