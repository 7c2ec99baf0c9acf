#include "tables/table_export_layout.h"

#include <algorithm>
#include <string_view>

#include "platform/johab.h"

namespace tables {

namespace {

constexpr int kNumberWidth = 5;
constexpr int kRunningWidthLimit = 200;
// A paragraph's character count is one byte and counts its end too: no line
// of the table may be longer than this.
constexpr int kLongestLine = 254;

const char* NumberHeading() {
  return "번 호"_jb;
}

int Digits(std::uint32_t value) {
  int digits = 1;
  while (value >= 10) value /= 10, ++digits;
  return digits;
}

bool IsCharacter(const TableColumn& c) {
  return c.type == FieldType::kCharacter;
}

// Bytes between the margins the data of a column needs.
int ContentWidth(const TableColumn& c) {
  if (IsCharacter(c)) return c.name_wide ? std::max(c.cell_width, c.width + 1) : c.cell_width;
  return c.width;
}

// `text` centred in `width` bytes: one space first when the rest is odd,
// then half the rest on each side.
void AppendCentred(std::string& out, std::string_view text, int width) {
  const int rest = std::max(0, width - static_cast<int>(text.size()));
  out.append(static_cast<std::size_t>(rest % 2 + rest / 2), ' ');
  out += text;
  out.append(static_cast<std::size_t>(rest / 2), ' ');
}

// `text` in `width` bytes, to the right or to the left.
void AppendPlaced(std::string& out, std::string_view text, int width, bool right) {
  const auto rest = static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size())));
  if (right) out.append(rest, ' ');
  out += text;
  if (!right) out.append(rest, ' ');
}

// The value of a column in a record: the text up to its NUL.
std::string_view FieldValue(const TableColumn& c, std::span<const char> record) {
  const auto start = static_cast<std::size_t>(c.offset);
  if (start >= record.size()) return {};
  const std::size_t room =
      std::min(record.size() - start, static_cast<std::size_t>(c.width + kFieldPad));
  const std::string_view slot(record.data() + start, room);
  return slot.substr(0, std::min(slot.find('\0'), static_cast<std::size_t>(c.width)));
}

// Where the alignment puts a text narrower than its cell.
bool CharacterRight(int alignment) {
  return alignment == kAllRight || alignment == kCharRightNumberLeft;
}
bool NumberRight(int alignment) {
  return alignment == kAllRight || alignment == kCharLeftNumberRight;
}

// The next piece of a character text from byte `from`: at most `width`
// bytes and never the first byte of a syllable alone. Yields its length.
std::size_t PieceLength(std::string_view text, std::size_t from, int width) {
  std::size_t length = 0;
  while (from + length < text.size()) {
    const std::size_t step =
        platform::johab::IsLeadByte(text[from + length]) && from + length + 1 < text.size() ? 2 : 1;
    if (length + step > static_cast<std::size_t>(width)) break;
    length += step;
  }
  return length;
}

}  // namespace

TableLayout BuildTableLayout(const TableOptions& options, const Structure& structure,
                             std::uint32_t record_count, char separator) {
  TableLayout layout;
  layout.margin = options.margin;
  layout.alignment = options.alignment;
  layout.separator = separator;

  if (options.numbering) {
    TableColumn number;
    number.name_length = kNumberWidth;
    number.cell = std::max(kNumberWidth, Digits(record_count));
    layout.columns.push_back(number);
  }
  auto field_column = [&](int i) {
    const FieldDef& f = structure.fields[static_cast<std::size_t>(i)];
    TableColumn c;
    c.field = i;
    c.type = f.type;
    c.offset = f.offset;
    c.width = std::max<int>(0, f.width);
    c.name_length = static_cast<int>(FieldName(f).size());
    c.cell_width = std::max<int>(1, options.cell_width[static_cast<std::size_t>(i)]);
    c.name_wide = IsCharacter(c) && c.name_length > c.width + 1;
    c.cell = std::max(c.name_length, ContentWidth(c) + options.margin);
    return c;
  };
  const int count = std::clamp<int>(structure.count, 0, kMaxFields);
  // The line's length: its first separator and each cell with the separator
  // behind it.
  int line = 1;
  for (const TableColumn& c : layout.columns) line += c.cell + 1;
  if (options.key_field >= 0 && options.key_field < count) {
    TableColumn key = field_column(options.key_field);
    // The key field is always listed: a character key too wide for the line
    // shows its text in narrower pieces.
    if (const int excess = line + key.cell + 1 - kLongestLine; excess > 0 && IsCharacter(key)) {
      key.cell_width = std::max(1, key.cell_width - excess);
      key.cell = std::max(key.name_length, ContentWidth(key) + options.margin);
    }
    line += key.cell + 1;
    layout.columns.push_back(key);
  }
  // The running width decides how many listed fields are taken; a field that
  // would make the line too long is left out with the ones after it.
  int running = 1;
  for (const TableColumn& c : layout.columns) running += c.cell + 1;
  running -= 1;
  for (int i = 0; i < count; ++i) {
    if (i == options.key_field || options.include[static_cast<std::size_t>(i)] != 1) continue;
    const TableColumn c = field_column(i);
    if (line + c.cell + 1 > kLongestLine) break;
    line += c.cell + 1;
    const int data = c.width + options.margin + (IsCharacter(c) ? 1 : 0);
    running += std::max(c.name_length, data) + 1;
    layout.columns.push_back(c);
    if (running > kRunningWidthLimit) break;
  }

  layout.heading.assign(1, separator);
  layout.separators.push_back(1);
  for (const TableColumn& c : layout.columns) {
    const std::string_view name =
        c.field < 0 ? std::string_view(NumberHeading())
                    : FieldName(structure.fields[static_cast<std::size_t>(c.field)]);
    AppendCentred(layout.heading, name, c.cell);
    layout.heading += separator;
    layout.separators.push_back(static_cast<std::uint16_t>(layout.heading.size()));
  }
  return layout;
}

void AppendRecordLines(const TableLayout& layout, std::span<const char> record, std::uint32_t row,
                       std::vector<std::string>& lines) {
  const auto margin = static_cast<std::size_t>(layout.margin);
  const std::size_t before = margin / 2 + margin % 2, after = margin / 2;
  std::vector<std::size_t> shown(layout.columns.size(), 0);
  std::vector<std::string_view> texts(layout.columns.size());
  int line_count = 1;
  for (std::size_t k = 0; k < layout.columns.size(); ++k) {
    const TableColumn& c = layout.columns[k];
    if (c.field < 0) continue;
    texts[k] = FieldValue(c, record);
    const int longest = std::max(static_cast<int>(texts[k].size()), c.name_length);
    line_count = std::max(line_count, (longest + c.cell_width - 1) / c.cell_width);
  }
  // A piece shortened before a syllable can leave text for one more line.
  auto text_left = [&] {
    for (std::size_t k = 0; k < layout.columns.size(); ++k) {
      const TableColumn& c = layout.columns[k];
      if (IsCharacter(c) && !c.name_wide && c.field >= 0 && shown[k] < texts[k].size()) return true;
    }
    return false;
  };
  for (int l = 0; l < line_count || text_left(); ++l) {
    std::string line(1, layout.separator);
    for (std::size_t k = 0; k < layout.columns.size(); ++k) {
      const TableColumn& c = layout.columns[k];
      if (c.field < 0) {
        AppendPlaced(line, l == 0 ? std::to_string(row) : std::string(), c.cell, true);
        line += layout.separator;
        continue;
      }
      const int area = c.cell - layout.margin;
      line.append(before, ' ');
      if (IsCharacter(c) && !c.name_wide) {
        std::string piece(texts[k].substr(shown[k], PieceLength(texts[k], shown[k], c.cell_width)));
        shown[k] += piece.size();
        if (piece.empty() && shown[k] < texts[k].size()) {
          // Not even one syllable fits a one-byte column: a mark for it.
          piece = "?";
          shown[k] += 2;
        }
        piece.resize(static_cast<std::size_t>(c.cell_width), ' ');
        AppendPlaced(line, piece, area, CharacterRight(layout.alignment));
      } else if (l > 0) {
        line.append(static_cast<std::size_t>(area), ' ');
      } else if (IsCharacter(c)) {
        std::string text(texts[k]);
        text.resize(static_cast<std::size_t>(c.width + 1), ' ');
        AppendPlaced(line, text, area, CharacterRight(layout.alignment));
      } else if (IsNumberType(c.type)) {
        std::string text;
        AppendPlaced(text, texts[k], c.width, true);
        AppendPlaced(line, text, area, NumberRight(layout.alignment));
      } else {
        AppendCentred(line, texts[k], area);
      }
      line.append(after, ' ');
      line += layout.separator;
    }
    lines.push_back(std::move(line));
  }
}

}  // namespace tables
