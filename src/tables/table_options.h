// The table export (도표로 출력): the records of the work file as a ruled
// table in word-processor documents, after an option menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/structure.h"

namespace tables {

// Paper: lines per page.
inline constexpr int kPaperCount = 5;
inline constexpr int kUserPaper = 4;
inline constexpr std::array<int, kPaperCount - 1> kPaperLines = {53, 43, 49, 49};

// Alignment: where character and numeric texts go in cells wider than them.
inline constexpr int kAllLeft = 0, kAllRight = 1, kCharRightNumberLeft = 2,
                     kCharLeftNumberRight = 3;

// Column widths state.
inline constexpr int kWidthsNotSet = 0;
inline constexpr int kWidthsFixed = -1;  // set, no character field can grow

struct TableOptions {
  bool set = false;  // false: the next use of the command sets the defaults
  int line_style = 0;
  bool condition_on = false;
  int key_field = 0;
  // One per field: 1 = listed. The key field's flag is off; it is always
  // listed, in the first place.
  std::array<std::int16_t, kMaxFields> include{};
  std::array<std::int16_t, kMaxFields> cell_width{};
  // kWidthsNotSet, kWidthsFixed, or the number of adjustable character
  // fields, whose indices `adjustable` holds in ascending order of width.
  int widths_state = kWidthsNotSet;
  std::vector<int> adjustable;
  int paper = 0;
  int user_page_length = 0;  // lines per page for paper 4, 5 to 255
  int margin = 0;            // spaces between fields, 0 to 99
  bool custom_name = false;
  std::string name;        // at most 8 characters, no extension (Johab)
  bool numbering = false;  // a row-number column
  int alignment = kAllLeft;
  int pages_per_document = -1;  // 1 to 50, or -1: one document
  int line_state = 0;
};

TableOptions& CurrentTableOptions();
// The defaults for the work file's structure (item 초기화 and the first use).
void SetTableDefaults();
// The next use of the command starts from the defaults (every load).
void ForgetTableOptions();
// Lines per page of the paper chosen.
int PageLength(const TableOptions& options);

// The name of the last document the export wrote (a Johab DOS name), or
// "현재작업화일 없음" until the first export.
const std::string& LastExportedDocument();
bool DocumentExported();
void SetLastExportedDocument(std::string_view name);
void ResetLastExportedDocument();

// The automatic widths of SetRightEnd for a right end r (the answer to the
// range input) over the listed fields of `structure`; also yields the
// range. Used by the dialog and its tests.
struct RightEndRange {
  int minimum = 0;
  int maximum = 0;
};
RightEndRange AutomaticRange(const TableOptions& options, const Structure& structure);
void SetAutomaticWidths(TableOptions& options, const Structure& structure, int r);

// The name of the continuation document `number` (1, 2, ...) of a table
// whose first document is `first` (Johab, "NAME.hwp").
std::string ContinuationName(std::string_view first, int number);

}  // namespace tables
