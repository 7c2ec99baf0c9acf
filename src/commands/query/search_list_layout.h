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

// Columns fit on the screen while they end (with their two blanks) at 68
// characters: column p of heading length t is drawn from x = 8 (p + 12) + 4
// to 8 (p + t) + 100, so p + t <= 66 keeps every value whole inside the
// listing area, whose right edge is x = 628.
inline constexpr int kScreenListWidth = 68;

// The record-number prefix or the blanks in front of every band line.
inline constexpr int kBandLinePrefix = 10;

// The band limit of a printed listing: the paper width, and never more than
// a line of `printable` characters holds behind the prefix (a column that
// ends at p + t + 2 prints to 10 + p + t).
int PrintedListLimit(int paper_width, std::size_t printable);

// A printed line longer than `printable` bytes (only a band of one field
// wider than the line can be) as lines of at most that many, cut at whole
// characters; each line after the first starts with the band prefix's
// blanks (none on a line too narrow for them), so the rest of the value
// goes on below its column.
std::vector<std::string> WrapPrintedLine(std::string_view line, std::size_t printable);

// A stored value as the listing shows it: each tab a blank, so the value
// keeps to its column.
std::string ListedValue(std::string_view text);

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
// listed value padded with blanks to its heading's length plus three.
std::string BandLine(const ListBand& band, const tables::RecordBuffer& record,
                     std::string_view prefix);

}  // namespace commands
