// import: a CSV file (with a heading line of field names) into a new data
// file, of the structure of another data file or of a field list.
#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands.h"
#include "output_file.h"
#include "platform/johab.h"
#include "platform/text_codec.h"
#include "progress.h"
#include "table.h"
#include "tables/field_values.h"
#include "tables/mox_format.h"
#include "value_check.h"

namespace moxtool {
namespace {

struct ImportArgs {
  std::string csv, output, like, fields, title, password, encoding;
  bool skip_bad = false;
  int pivot = 1950;
};

// Reads CSV rows as RFC 4180 writes them (quotes doubled inside quoted
// fields, CRLF or LF line ends) from a piece of the text, keeping the line
// each row starts on. The row's strings keep their room from row to row.
class CsvReader {
 public:
  CsvReader(std::string_view text, std::size_t first_line) : text_(text), line_(first_line) {}
  // → false at the end; `error` set for an unclosed quote. The row's values
  // are row[0 .. count).
  bool Next(std::vector<std::string>& row, std::size_t& count, std::size_t& line,
            std::string& error) {
    count = 0;
    if (pos_ >= text_.size()) return false;
    row_start_ = pos_;
    line = line_;
    auto field = [&]() -> std::string& {
      if (count == row.size()) row.emplace_back();
      row[count].clear();
      return row[count];
    };
    std::string* current = &field();
    bool quoted = false;
    for (;;) {
      if (pos_ >= text_.size()) {
        if (quoted) error = "a quoted value is not closed";
        ++count;
        return true;
      }
      const char c = text_[pos_++];
      if (quoted) {
        if (c == '"') {
          if (pos_ < text_.size() && text_[pos_] == '"') {
            *current += '"';
            ++pos_;
          } else {
            quoted = false;
          }
        } else {
          if (c == '\n') ++line_;
          *current += c;
        }
      } else if (c == '"' && current->empty()) {
        quoted = true;
      } else if (c == ',') {
        ++count;
        current = &field();
      } else if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
        continue;
      } else if (c == '\n') {
        ++line_;
        ++count;
        return true;
      } else {
        *current += c;
      }
    }
  }

  // Whether the row read last was a line with nothing on it ("" is a value).
  bool Blank() const {
    const std::string_view row = text_.substr(row_start_, pos_ - row_start_);
    return row.empty() || row == "\n" || row == "\r\n";
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0, row_start_ = 0;
  std::size_t line_;
};

// Where rows begin: the text cut into pieces of about `rows` rows at line
// ends outside quotes, with the line number each piece starts on.
struct Piece {
  std::string_view text;
  std::size_t first_line;
};
std::vector<Piece> CutIntoPieces(std::string_view text, std::size_t first_line, std::size_t rows) {
  std::vector<Piece> pieces;
  std::size_t start = 0, line = first_line, start_line = first_line, in_piece = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Straight to the next quote or line end.
    const std::size_t next = text.find_first_of("\"\n", i);
    if (next == std::string_view::npos) break;
    i = next;
    if (text[i] == '"') {
      quoted = !quoted;
      continue;
    }
    ++line;
    if (quoted || ++in_piece < rows) continue;
    pieces.push_back({text.substr(start, i + 1 - start), start_line});
    start = i + 1;
    start_line = line;
    in_piece = 0;
  }
  if (start < text.size()) pieces.push_back({text.substr(start), start_line});
  return pieces;
}

std::optional<tables::FieldType> TypeOf(std::string word) {
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word == "c" || word == "character" || word == "text") return tables::FieldType::kCharacter;
  if (word == "n" || word == "numeric" || word == "number") return tables::FieldType::kNumeric;
  if (word == "l" || word == "logical") return tables::FieldType::kLogical;
  if (word == "d" || word == "date") return tables::FieldType::kDate;
  return std::nullopt;
}

// The structure a --fields list gives: name:type:width, comma-separated
// (logical and date fields may leave out the width).
std::optional<tables::Structure> StructureOf(const std::string& list, std::string& error) {
  tables::Structure s;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (s.count == tables::kMaxFields) {
      error = "at most 14 fields";
      return std::nullopt;
    }
    std::vector<std::string> parts;
    std::stringstream p(item);
    std::string part;
    while (std::getline(p, part, ':')) parts.push_back(part);
    if (parts.size() < 2) {
      error = "'" + item + "': write name:type:width";
      return std::nullopt;
    }
    const std::optional<tables::FieldType> type = TypeOf(parts[1]);
    for (int i = 0; i < s.count; ++i)
      if (platform::johab::FromUtf8(parts[0]) ==
          tables::FieldName(s.fields[static_cast<std::size_t>(i)])) {
        error = "'" + parts[0] + "': two fields with one name";
        return std::nullopt;
      }
    const std::optional<std::string> name = platform::johab::FromUtf8(parts[0]);
    if (!type || !name || name->empty() || name->size() > tables::kMaxFieldNameLength) {
      error = "'" + item + "': the name (at most 10 bytes) or the type (C, N, L, D) is not usable";
      return std::nullopt;
    }
    // Logical and date fields have their one width; a number holds 1 to 8
    // characters and a text 1 to 60, as in the structure editor.
    const int fixed = *type == tables::FieldType::kLogical ? 1
                      : *type == tables::FieldType::kDate  ? 8
                                                           : 0;
    const int width = parts.size() > 2 ? std::atoi(parts[2].c_str()) : fixed;
    const int max = *type == tables::FieldType::kNumeric     ? 8
                    : *type == tables::FieldType::kCharacter ? 60
                                                             : fixed;
    if (width < std::max(fixed, 1) || width > max) {
      error = "'" + item + "': the width is not allowed for the type";
      return std::nullopt;
    }
    tables::FieldDef& f = s.fields[static_cast<std::size_t>(s.count++)];
    f.type = *type;
    f.width = static_cast<std::int16_t>(width);
    f.operators.fill(27);
    f.operands.fill(27);
    tables::SetFieldName(f, *name);
  }
  if (s.count == 0) {
    error = "no fields";
    return std::nullopt;
  }
  tables::AssignOffsets(s);
  return s;
}

// A CSV date (ISO "YYYY-MM-DD", or as the data file stores it, "YY/MM/DD")
// as the data file stores it → false with `error` set when it is no date or
// its year lies outside the century window from `pivot`.
bool StoredDate(const std::string& value, int pivot, std::string& stored, std::string& error) {
  if (value.empty()) {
    stored = "  /  /  ";
    return true;
  }
  stored = value;
  if (value.size() == 10 && value[4] == '-' && value[7] == '-') {
    stored = value.substr(2, 2) + "/" + value.substr(5, 2) + "/" + value.substr(8, 2);
    const std::optional<std::string> iso = IsoDate(stored, pivot);
    if (iso && *iso != stored && *iso != value) {
      error = "'" + value + "' lies outside the years " + std::to_string(pivot) + " to " +
              std::to_string(pivot + 99) + " that a two-digit year holds (give --century-pivot)";
      return false;
    }
  }
  const std::optional<std::string> iso = IsoDate(stored, pivot);
  if (!iso || *iso == stored) {
    error = "'" + value + "' is not a date (YYYY-MM-DD)";
    return false;
  }
  return true;
}

// What a value must be to be stored unchanged: the century window's first
// year, and the decimals each numeric field's values carry (a table
// converted from dBASE has them; the editor types whole numbers only).
struct ValueRules {
  int pivot = 1950;
  std::array<std::size_t, tables::kMaxFields> decimals{};
};

// Stores one CSV value into field `field` of the record → an error text, or
// empty.
std::string StoreValue(const tables::Structure& structure, int field, const std::string& value,
                       const ValueRules& rules, std::vector<char>& record) {
  const tables::FieldDef& f = structure.fields[static_cast<std::size_t>(field)];
  const int pivot = rules.pivot;
  std::string stored;
  switch (f.type) {
    case tables::FieldType::kNumeric:
    case tables::FieldType::kComputed:
      if (!value.empty()) {
        if (const auto n = StoredNumber(value))
          stored = std::to_string(*n);
        else if (const auto decimal = StoredDecimal(value);
                 decimal && decimal->find('.') != std::string_view::npos) {
          const std::size_t room = rules.decimals[static_cast<std::size_t>(field)];
          if (f.type != tables::FieldType::kNumeric || DecimalsOf(*decimal) > room)
            return "'" + value + "' has a fraction; the field holds " +
                   (room == 0 ? std::string("whole numbers")
                              : "numbers of " + std::to_string(room) + " decimals at most");
          stored = *decimal;  // a number with a fraction, kept as written
        } else {
          return "'" + value + "' is not a number";
        }
      }
      break;
    case tables::FieldType::kLogical:
      if (const std::optional<bool> truth = TruthWord(value))
        stored = *truth ? "T" : "F";
      else if (!value.empty())
        return "'" + value + "' is not true or false";
      break;
    case tables::FieldType::kDate: {
      std::string error;
      if (!StoredDate(value, pivot, stored, error)) return error;
      break;
    }
    default: {
      const std::string composed = ComposeHangul(value);
      const std::optional<std::string> johab = platform::johab::FromUtf8(composed);
      if (!johab) return "'" + value + "': a data file cannot hold " + UnheldCharacter(composed);
      stored = *johab;
      break;
    }
  }
  if (stored.size() > static_cast<std::size_t>(f.width))
    return "'" + value + "' is longer than the field's " + std::to_string(f.width) + " bytes";
  char* place = record.data() + f.offset;
  std::fill_n(place, f.width + tables::kFieldPad, '\0');
  std::copy(stored.begin(), stored.end(), place);
  if ((f.type == tables::FieldType::kNumeric || f.type == tables::FieldType::kComputed) &&
      !stored.empty())
    tables::RightAlign(
        std::span<char>(place, static_cast<std::size_t>(f.width + tables::kFieldPad)), f.width);
  return {};
}

// Which field each CSV column fills, and the column of the marks.
struct RowLayout {
  std::vector<int> field;
  int mark = -1;
};

struct ParsedPiece {
  std::vector<std::uint8_t> slots;  // a mark and L - 1 value bytes a record
  std::uint32_t records = 0;
  std::vector<std::string> bad;  // "line L, column C: ..."
};

ParsedPiece ParseRows(const Piece& piece, const tables::Structure& structure,
                      const RowLayout& columns, const ValueRules& rules) {
  ParsedPiece out;
  const auto length = tables::RecordLengthOf(structure);
  // A fresh record: NUL everywhere, the blank date in date fields.
  std::vector<char> blank(length, '\0');
  for (int i = 0; i < structure.count; ++i) {
    const tables::FieldDef& f = structure.fields[static_cast<std::size_t>(i)];
    if (f.type == tables::FieldType::kDate) std::copy_n("  /  /  ", 8, blank.data() + f.offset);
  }
  CsvReader csv(piece.text, piece.first_line);
  std::vector<std::string> row;
  std::vector<char> record;
  std::size_t count = 0, line = 0;
  std::string error;
  while (csv.Next(row, count, line, error)) {
    if (!error.empty()) {
      out.bad.push_back("line " + std::to_string(line) + ": " + error);
      break;
    }
    if (count == 1 && row[0].empty() && csv.Blank()) continue;  // a blank line
    record = blank;
    std::string problem;
    bool deleted = false;
    if (count != columns.field.size())
      problem = "column 1: " + std::to_string(count) + " values where the heading has " +
                std::to_string(columns.field.size());
    for (std::size_t c = 0; c < count && problem.empty(); ++c) {
      if (static_cast<int>(c) == columns.mark) {
        deleted = row[c] == "true" || row[c] == "*";
        continue;
      }
      const std::string e = StoreValue(structure, columns.field[c], row[c], rules, record);
      if (!e.empty()) problem = "column " + std::to_string(c + 1) + ": " + e;
    }
    if (!problem.empty()) {
      out.bad.push_back("line " + std::to_string(line) + ", " + problem);
      continue;
    }
    out.slots.push_back(deleted ? '*' : 0);
    out.slots.insert(out.slots.end(), record.begin(), record.end() - 1);
    ++out.records;
  }
  return out;
}

// The file's text as UTF-8: read from CP949 when --encoding says so; a file
// that is not UTF-8 is refused, saying so (and naming CP949 when it reads as
// that) → false after the message.
bool ReadableText(const ImportArgs& a, std::string& text) {
  using platform::text_codec::TextEncoding;
  if (a.encoding == "cp949") {
    if (!platform::text_codec::IsValid(TextEncoding::kCp949, text)) {
      std::cerr << "moxtool: " << a.csv << ": the file is not CP949\n";
      return false;
    }
    text = platform::johab::ToUtf8(platform::text_codec::ToJohab(TextEncoding::kCp949, text));
    return true;
  }
  const std::optional<std::size_t> bad = FirstNonUtf8(text);
  if (!bad) return true;
  if (platform::text_codec::IsValid(TextEncoding::kCp949, text))
    std::cerr << "moxtool: " << a.csv << ": the file is not UTF-8; give --encoding cp949\n";
  else
    std::cerr << "moxtool: " << a.csv << ": the file is not UTF-8 (byte " << (*bad + 1) << ")\n";
  return false;
}

int RunImport(const ImportArgs& a) {
  tables::Structure structure;
  ValueRules rules;
  rules.pivot = a.pivot;
  // The title in Johab: the one given, else the --like file's own.
  std::optional<std::string> johab_title = platform::johab::FromUtf8(a.title);
  if (!johab_title) {
    std::cerr << "moxtool: --title: holds characters a data file cannot hold\n";
    return 1;
  }
  if (!a.like.empty()) {
    const std::optional<Table> like = OpenSoundTable(a.like, a.password);
    if (!like) return 1;
    structure = like->header.structure;
    rules.decimals = DecimalsIn(*like);
    if (a.title.empty()) johab_title = like->header.title;
  } else {
    std::string error;
    const std::optional<tables::Structure> s = StructureOf(a.fields, error);
    if (!s) {
      std::cerr << "moxtool: --fields: " << error << "\n";
      return 1;
    }
    structure = *s;
  }
  std::ifstream in(a.csv, std::ios::binary);
  if (!in) {
    std::cerr << "moxtool: " << a.csv << ": cannot be read\n";
    return 1;
  }
  std::string text;
  in.seekg(0, std::ios::end);
  text.resize(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (static_cast<std::size_t>(in.gcount()) != text.size()) {
    std::cerr << "moxtool: " << a.csv << ": cannot be read\n";
    return 1;
  }
  if (!ReadableText(a, text)) return 1;
  std::string_view body = text;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  // The heading line names the fields; a column _deleted holds the marks.
  const std::size_t heading_end = body.find('\n');
  CsvReader heading(
      body.substr(0, heading_end == std::string_view::npos ? body.size() : heading_end + 1), 1);
  std::vector<std::string> row;
  std::size_t count = 0, line = 0;
  std::string error;
  if (!heading.Next(row, count, line, error) || !error.empty()) {
    std::cerr << "moxtool: " << a.csv << ": no heading line of field names\n";
    return 1;
  }
  RowLayout columns;
  columns.field.assign(count, -1);
  for (std::size_t c = 0; c < count; ++c) {
    if (row[c] == "_deleted") {
      columns.mark = static_cast<int>(c);
      continue;
    }
    const std::optional<std::string> name = platform::johab::FromUtf8(row[c]);
    for (int i = 0; i < structure.count && name; ++i)
      if (tables::FieldName(structure.fields[static_cast<std::size_t>(i)]) == *name)
        columns.field[c] = i;
    for (std::size_t d = 0; d < c && columns.field[c] >= 0; ++d)
      if (columns.field[d] == columns.field[c]) {
        std::cerr << "moxtool: " << a.csv << ": line 1, column " << (c + 1) << ": '" << row[c]
                  << "' names a field that column " << (d + 1) << " fills already\n";
        return 1;
      }
    if (columns.field[c] < 0) {
      std::cerr << "moxtool: " << a.csv << ": line 1, column " << (c + 1)
                << ": no field is called '" << row[c] << "'\n";
      return 1;
    }
  }
  body.remove_prefix(heading_end == std::string_view::npos ? body.size() : heading_end + 1);

  // Pieces of rows parsed on several threads at a time, joined in order.
  const std::vector<Piece> pieces = CutIntoPieces(body, 2, 16384);
  std::vector<ParsedPiece> parsed(pieces.size());
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  Progress progress("importing", pieces.size());
  for (std::size_t first = 0; first < pieces.size(); first += threads) {
    std::vector<std::jthread> workers;
    for (std::size_t i = first; i < std::min(pieces.size(), first + threads); ++i)
      workers.emplace_back([&, i] { parsed[i] = ParseRows(pieces[i], structure, columns, rules); });
    workers.clear();
    progress.Update(first);
  }
  std::vector<std::string> bad;
  std::uint32_t records = 0;
  for (const ParsedPiece& p : parsed) {
    records += p.records;
    bad.insert(bad.end(), p.bad.begin(), p.bad.end());
  }
  for (const std::string& b : bad) std::cerr << "moxtool: " << a.csv << ": " << b << "\n";
  if (!bad.empty() && !a.skip_bad) {
    std::cerr << "moxtool: nothing was written (give --skip-bad to leave these rows out)\n";
    return 1;
  }
  std::vector<std::uint8_t> header =
      tables::EncodeHeader(structure, static_cast<std::uint16_t>(tables::RecordLengthOf(structure)),
                           0, records, johab_title.value_or(""), "");
  header.pop_back();  // record 1's mark is the first slot's first byte
  std::optional<OutputFile> out = OutputFile::Begin(a.output, {a.csv});
  if (!out) return 1;
  const tables::WriteBytes write = out->Writer();
  bool written = write(header);
  for (const ParsedPiece& p : parsed) written = written && write(p.slots);
  const std::uint8_t end_mark = 0;
  if (!written || !write(std::span(&end_mark, 1)) || !out->Commit()) return 1;
  std::cout << records << " records written to " << a.output
            << (bad.empty() ? "" : " (" + std::to_string(bad.size()) + " rows left out)") << "\n";
  return 0;
}

}  // namespace

void AddImport(CLI::App& app, int& status) {
  auto a = std::make_shared<ImportArgs>();
  CLI::App* sub = app.add_subcommand("import", "Make a new data file from a CSV file");
  sub->add_option("CSV", a->csv, "the CSV file; its first line names the fields")->required();
  sub->add_option("-o,--output", a->output, "the new data file (.MOX)")->required();
  auto* like =
      sub->add_option("--like", a->like, "take the structure (and title) of this data file");
  auto* fields = sub->add_option("--fields", a->fields,
                                 "the structure as name:type:width,... (types C, N, L, D)");
  like->excludes(fields);
  sub->add_option("--title", a->title, "the new file's title");
  sub->add_option("--password", a->password, "the --like file's password, if it has one");
  sub->add_option("--encoding", a->encoding, "the CSV file's text: utf-8 (default) or cp949")
      ->check(CLI::IsMember({"utf-8", "cp949"}));
  sub->add_option("--century-pivot", a->pivot,
                  "first year of the century window a two-digit year holds (default 1950:\n"
                  "1950-2049); a date outside it is refused")
      ->check(CLI::Range(1000, 9000));
  sub->add_flag("--skip-bad", a->skip_bad, "leave out (and list) the rows that do not fit");
  sub->callback([a, like, fields, &status] {
    if (like->count() == 0 && fields->count() == 0) {
      std::cerr << "moxtool: import: give --like FILE.MOX or --fields\n";
      status = 2;
      return;
    }
    status = RunImport(*a);
  });
}

}  // namespace moxtool
