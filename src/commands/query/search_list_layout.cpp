/*
 * Works out where each field of a listing goes and builds the text of its lines, without touching
 * screen or printer. LayOutBands cuts the included fields into bands, and BandLine later fills a
 * band with one record's values, using the heading lengths as column widths. Lengths are in bytes,
 * which match columns because a Johab syllable takes two of each.
 */
#include "commands/query/search_list_layout.h"

#include <algorithm>
#include <cstdio>

#include "platform/johab.h"
#include "tables/printer_line.h"

namespace commands {

std::string ListHeadingText(std::string_view name, int width) {
  const int n = static_cast<int>(name.size());
  if (n >= width) return std::string(name);
  const int half = (width - n) / 2;
  // An odd blank goes to the left: "ABC" in a width of 8 gets 3 blanks before it and 2 after.
  std::string text(static_cast<std::size_t>(half + (width - n) % 2), ' ');
  text += name;
  text.append(static_cast<std::size_t>(half), ' ');
  return text;
}

ListBand LayOutBandColumns(const tables::Structure& structure,
                           const tables::IncludeFlagsTable& include, int first, int band,
                           int limit) {
  ListBand result;
  // Both beginnings are ten characters long, the length of the record-number prefix below them.
  result.heading_line = band == 0 ? std::string("레코드#   "_jb) : std::string(10, ' ');
  const int count = std::clamp<int>(structure.count, 0, tables::kMaxFields);
  int p = 0;
  int field = first;
  for (; field < count; ++field) {
    if (include[static_cast<std::size_t>(field)] != 1) continue;
    const tables::FieldDef& def = structure.fields[static_cast<std::size_t>(field)];
    std::string heading = ListHeadingText(tables::FieldName(def), def.width);
    const int next = p + static_cast<int>(heading.size()) + 2;
    // With a limit of 68, headings of 20, 30 and 20 end at 22, 54 and 76, so the third is left for
    // the next band. The break keeps `field` on it, and next_field passes it on.
    if (next > limit && !result.columns.empty()) break;
    result.heading_line += heading + "   ";
    result.columns.push_back({field, p, std::move(heading)});
    p = next;
  }
  result.end = p;
  result.next_field = field;
  return result;
}

std::vector<ListBand> LayOutBands(const tables::Structure& structure,
                                  const tables::IncludeFlagsTable& include, int limit) {
  std::vector<ListBand> bands;
  int next = 0;
  // The body runs at least once, so callers get a band even when no field is included.
  do {
    bands.push_back(
        LayOutBandColumns(structure, include, next, static_cast<int>(bands.size()), limit));
    next = bands.back().next_field;
  } while (next < structure.count);
  return bands;
}

std::string RecordNumberPrefix(std::uint32_t number) {
  // A 32-bit number has at most 10 digits, so the text fits with room to spare. 42 gives ten
  // characters in all.
  char text[24];
  std::snprintf(text, sizeof text, " %6u   ", static_cast<unsigned>(number));
  return text;
}

int PrintedListLimit(int paper_width, std::size_t printable) {
  // A printable width of 80 gives 72. A very narrow one gives a negative limit, at which each band
  // takes a single field.
  return std::min(paper_width, static_cast<int>(printable) - kBandLinePrefix + 2);
}

std::vector<std::string> WrapPrintedLine(std::string_view line, std::size_t printable) {
  if (printable == 0) return {std::string(line)};  // nothing prints at such a margin
  const std::size_t indent = printable >= 2 * kBandLinePrefix ? kBandLinePrefix : 0;
  std::vector<std::string> lines;
  std::string rest(line);
  while (rest.size() > printable) {
    std::size_t cut = tables::WholeCharacterPrefix(rest, printable);
    // The cut must pass the indent, or the rest would never get shorter and the loop would not
    // end; the remainder then goes out whole.
    if (cut <= indent) cut = rest.size();  // a syllable a line of one byte cannot hold
    lines.push_back(rest.substr(0, cut));
    // With 40 printable bytes, a line of 100 leaves 10 blanks and 60 bytes, then 10 and 30, making
    // three lines.
    rest = std::string(indent, ' ') + rest.substr(cut);
  }
  // Padding that runs over the edge adds no blank line, but a line that was blank from the start
  // still yields one.
  if (lines.empty() || rest.find_first_not_of(' ') != std::string::npos)
    lines.push_back(std::move(rest));
  return lines;
}

std::string ListedValue(std::string_view text) {
  std::string value(text);
  std::replace(value.begin(), value.end(), '\t', ' ');
  return value;
}

std::string BandLine(const ListBand& band, const tables::RecordBuffer& record,
                     std::string_view prefix) {
  std::string line(prefix);
  for (const ListColumn& column : band.columns) {
    const std::string text = ListedValue(tables::FieldText(record, column.field));
    line += text;
    const std::size_t width = column.heading.size() + 3;
    // A value of 5 bytes under a heading of 10 gets 8 blanks. The test keeps the unsigned
    // subtraction from wrapping on a longer value, which is left uncut.
    if (text.size() < width) line.append(width - text.size(), ' ');
  }
  return line;
}

}  // namespace commands
