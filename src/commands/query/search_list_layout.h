// The layout of a listing of records: the included fields laid out in bands
// (lines) of columns that fit the screen or the paper, the heading line of
// each band, the record-number prefix and the text of one band of one
// record. Pure functions over the structure and the include flags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/conditions.h"
#include "tables/structure.h"
#include "tables/workfile.h"

namespace commands {

// Columns fit on the screen while they end at 70 characters.
inline constexpr int kScreenListWidth = 70;

struct ListColumn {
  int field = 0;
  int start = 0;        // characters from the band's first column
  std::string heading;  // the field's name centred in its width (or the name)
};

struct ListBand {
  std::vector<ListColumn> columns;
  int end = 0;         // the column start behind the last column
  int next_field = 0;  // the first field of the next band (or the field count)
  std::string heading_line;
};

// The name centred in `width` characters ((w - n) / 2 blanks, one more when
// w - n is odd, the name, (w - n) / 2 blanks), or the name when it is not
// shorter than the width.
std::string ListHeadingText(std::string_view name, int width);

// One band from field `first` on: each included field gets the next column
// start p and ends at p + t + 2 (t its heading's length); a field that
// would end beyond `limit` begins the next band, except the band's first
// included field, which always stays (so a field wider than the limit gets
// a band of its own instead of none at all). Band 0's heading line starts
// with "레코드#   ", the others' with ten blanks; each heading is followed by
// three blanks.
ListBand LayOutBandColumns(const tables::Structure& structure,
                           const tables::IncludeFlagsTable& include, int first, int band,
                           int limit);

// The bands of the whole structure, in order.
std::vector<ListBand> LayOutBands(const tables::Structure& structure,
                                  const tables::IncludeFlagsTable& include, int limit);

// " ", the number right-aligned in 6 characters, "   " (longer for numbers
// of more than 6 digits).
std::string RecordNumberPrefix(std::uint32_t number);

// The printed line of one band of one record: the prefix, then each column's
// stored text padded with blanks to its heading's length plus three.
std::string BandLine(const ListBand& band, const tables::RecordBuffer& record,
                     std::string_view prefix);

}  // namespace commands
