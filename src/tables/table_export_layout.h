// The lines of the exported table: the heading line with its separators,
// and the text lines of each record.
//
// Every cell of a column, in the heading and in every text line, is the
// same number of bytes wide, so each separator of a text line stands where
// the heading's does (the ruling lines are drawn from the heading's
// separator positions). A field column's cell is
//
//   cell = max(name length N, content width K + margin)
//
// where K is what the data needs: the column width for a character field
// shown in pieces, at least W + 1 for one whose name is wider than W + 1
// (its text is shown whole), W for the other types. A data cell is margin / 2
// spaces (one more for an odd margin), the content placed in the rest of the
// cell less margin / 2, then margin / 2 spaces; the heading cell is the name
// centred in the whole cell. The row-number column is as wide as the
// largest row number needs, at least 5 (the width of "번 호").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tables/structure.h"
#include "tables/table_options.h"

namespace tables {

struct TableColumn {
  int field = -1;  // index in the structure; -1: the row-number column
  FieldType type{};
  int offset = 0;          // of the value in the record buffer
  int width = 0;           // W
  int name_length = 0;     // N
  int cell_width = 1;      // the option's width: pieces of a character text
  bool name_wide = false;  // a character field whose name is wider than W + 1
  int cell = 0;            // bytes between two separators
};

struct TableLayout {
  std::vector<TableColumn> columns;  // the row numbers, the key field, the listed ones
  int margin = 0;
  int alignment = kAllLeft;
  char separator = ' ';
  std::string heading;
  std::vector<std::uint16_t> separators;  // 1-based positions in the heading
};

// The columns and the heading line for the options over `structure`, with
// row numbers up to `record_count`. Listed fields after the one that takes
// the running width past 200 columns are left out, and so is the field
// that would make the heading longer than 254 bytes, with those after it
// (a paragraph's one-byte count must state its length); a character key
// field too wide for that line gets narrower pieces.
TableLayout BuildTableLayout(const TableOptions& options, const Structure& structure,
                             std::uint32_t record_count, char separator);

// Appends the text lines of one record (`record`: its value bytes laid out
// by the structure) shown as row `row`.
void AppendRecordLines(const TableLayout& layout, std::span<const char> record, std::uint32_t row,
                       std::vector<std::string>& lines);

}  // namespace tables
