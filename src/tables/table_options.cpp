// The table export's options, their defaults, the automatic column widths
// and the names of the documents.
#include "tables/table_options.h"

#include <algorithm>

#include "platform/johab.h"

namespace tables {

namespace {

// One object shared by all callers of CurrentTableOptions; changes made through that reference
// stay until SetTableDefaults replaces the whole object.
TableOptions options;

// What the last exported document reads until there is one.
const char* NoDocument() {
  return "현재작업화일 없음"_jb;
}

std::string& LastDocument() {
  static std::string name = NoDocument();
  return name;
}

// The key field counts as listed whatever its include entry holds; other fields need exactly 1.
bool IsListed(const TableOptions& o, int i) {
  return i == o.key_field || o.include[static_cast<std::size_t>(i)] == 1;
}

int Width(const FieldDef& f) {
  return std::max<int>(0, f.width);
}
int NameLength(const FieldDef& f) {
  return static_cast<int>(FieldName(f).size());
}

// The listed fields and the key field, in structure order.
std::vector<int> Columns(const TableOptions& o, const Structure& s) {
  std::vector<int> columns;
  for (int i = 0; i < std::clamp<int>(s.count, 0, kMaxFields); ++i)
    if (IsListed(o, i)) columns.push_back(i);
  return columns;
}

struct Totals {
  int maximum = 0, minimum = 0, fixed = 0;
  std::vector<int> adjustable;  // the character fields
};

// A character field can shrink to its name and grow to W + 1 or its name, whichever is larger. The
// other types have one width, which goes into all three sums.
Totals SumWidths(const TableOptions& o, const Structure& s) {
  Totals t;
  for (int i : Columns(o, s)) {
    const FieldDef& f = s.fields[static_cast<std::size_t>(i)];
    const int w = Width(f), n = NameLength(f);
    if (f.type == FieldType::kCharacter) {
      t.maximum += std::max(n, w + 1);
      t.minimum += n;
      t.adjustable.push_back(i);
    } else {
      t.maximum += std::max(w, n);
      t.minimum += std::max(w, n);
      t.fixed += std::max(w, n);
    }
  }
  return t;
}

// The first `limit` bytes of a name, never half a syllable.
std::string_view CutName(std::string_view name, std::size_t limit) {
  std::size_t length = 0;
  while (length < name.size()) {
    const std::size_t step = platform::johab::IsLeadByte(name[length]) ? 2 : 1;
    if (length + step > limit) break;
    length += step;
  }
  // A lead byte at the very end of the name still counts as two, so the length can pass the size
  // by one and is cut back here.
  return name.substr(0, std::min(length, name.size()));
}

}  // namespace

TableOptions& CurrentTableOptions() {
  return options;
}

void SetTableDefaults() {
  options = TableOptions{};
  options.include.fill(1);
  // The first field starts off the list; it appears only if it is chosen as key field or included
  // later.
  options.include[0] = 0;
  options.set = true;
}

void ForgetTableOptions() {
  // Only the flag is cleared; the other options keep their values.
  options.set = false;
}

int PageLength(const TableOptions& o) {
  if (o.paper == kUserPaper) return o.user_page_length;
  // The clamp keeps an unknown paper number inside the table of fixed lengths.
  return kPaperLines[static_cast<std::size_t>(std::clamp(o.paper, 0, kUserPaper - 1))];
}

const std::string& LastExportedDocument() {
  return LastDocument();
}

bool DocumentExported() {
  // Compares the text itself, so the placeholder doubles as the "none yet" state.
  return LastDocument() != NoDocument();
}

void SetLastExportedDocument(std::string_view name) {
  LastDocument() = name;
}

void ResetLastExportedDocument() {
  LastDocument() = NoDocument();
}

RightEndRange AutomaticRange(const TableOptions& o, const Structure& s) {
  const Totals t = SumWidths(o, s);
  // One separator before the first column and one behind each. A character field of width 20 with
  // a 4-byte name and a numeric one of width 8 with a 6-byte name give 12 + 3 = 15 to 29 + 3 = 32.
  const int separators = static_cast<int>(Columns(o, s).size()) + 1;
  return {t.minimum + separators, std::min(t.maximum + separators, 255)};
}

// Spreads the line up to right end `r` over the character columns. `r` should lie in the range
// AutomaticRange gives for the same options and structure: below its lower end `free` can turn
// negative.
void SetAutomaticWidths(TableOptions& o, const Structure& s, int r) {
  Totals t = SumWidths(o, s);
  const int separators = static_cast<int>(Columns(o, s).size()) + 1;
  const int maximum = std::min(t.maximum + separators, 255) - separators;
  r -= separators;
  // Every listed column first gets its full width; only the adjustable ones are overwritten below.
  for (int i : Columns(o, s)) {
    const FieldDef& f = s.fields[static_cast<std::size_t>(i)];
    o.cell_width[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(std::max(Width(f), NameLength(f)));
  }
  o.adjustable.clear();
  if (maximum == t.minimum || t.adjustable.empty()) {
    o.widths_state = kWidthsFixed;
    return;
  }
  std::vector<int>& order = t.adjustable;
  // Narrowest first, so that what a narrow column cannot use passes on to the wider ones. Equal
  // widths keep structure order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return Width(s.fields[static_cast<std::size_t>(a)]) <
           Width(s.fields[static_cast<std::size_t>(b)]);
  });
  r = std::min(r, maximum - 1);
  // What is left once the fixed columns and the names of the adjustable ones have their room.
  // Widths 5 and 20 with names of 4 and 6 bytes and r = 25 give 22 - 10 = 12, a share of 6.
  int free = r - t.fixed;
  for (int i : order) free -= NameLength(s.fields[static_cast<std::size_t>(i)]);
  const int count = static_cast<int>(order.size());
  int share = free / count;
  for (int j = 0; j + 1 < count; ++j) {
    const FieldDef& f = s.fields[static_cast<std::size_t>(order[static_cast<std::size_t>(j)])];
    const int w = Width(f), n = NameLength(f), after = count - j - 1;
    int width = n;
    if (n < w + 1) {
      // A column needs no more than W + 1. In that example the first stops at 6, using 2 of its 6,
      // and the share for the rest becomes 10.
      if (w + 1 < n + share) {
        width = w + 1;
        free -= w + 1 - n;
        share = free / after;
      } else {
        width = n + share;
        free -= share;
      }
    } else {
      // The name alone already fills the column, so its share goes to the others. `after` is at
      // least 1 here, as the loop stops before the last column.
      share = free / after;
    }
    o.cell_width[static_cast<std::size_t>(order[static_cast<std::size_t>(j)])] =
        static_cast<std::int16_t>(width);
  }
  const int last = order.back();
  // The last and widest column takes all that remains, division remainders included, so the widths
  // add up to r: 6 + 16 = 22 in the example.
  o.cell_width[static_cast<std::size_t>(last)] =
      static_cast<std::int16_t>(NameLength(s.fields[static_cast<std::size_t>(last)]) + free);
  o.widths_state = count;
  o.adjustable = order;
}

std::string ContinuationName(std::string_view first, int number) {
  const std::string digits = std::to_string(number);
  const std::string_view base = first.substr(0, std::min(first.find('.'), first.size()));
  // Name and digits stay within 8 bytes: "REPORTS.HWP" gives "REPORT2.HWP" for 2 and
  // "REPOR123.HWP" for 123.
  const std::size_t keep = digits.size() > 2 ? 8 - std::min<std::size_t>(digits.size(), 8) : 6;
  return std::string(CutName(base, keep)) + digits + ".HWP";
}

}  // namespace tables
