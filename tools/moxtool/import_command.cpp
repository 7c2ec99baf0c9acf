// import: a CSV file (with a heading line of field names) into a new data
// file, of the structure of another data file or of a field list.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands.h"
#include "output_file.h"
#include "platform/johab.h"
#include "progress.h"
#include "table.h"
#include "tables/field_values.h"
#include "tables/mox_format.h"
#include "value_check.h"

namespace moxtool {
namespace {

struct ImportArgs {
  std::string csv, output, like, fields, title, password;
  bool skip_bad = false;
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

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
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
    const std::optional<std::string> name = platform::johab::FromUtf8(parts[0]);
    if (!type || !name || name->empty() || name->size() > tables::kMaxFieldNameLength) {
      error = "'" + item + "': the name (at most 10 bytes) or the type (C, N, L, D) is not usable";
      return std::nullopt;
    }
    int width = *type == tables::FieldType::kLogical ? 1
                : *type == tables::FieldType::kDate  ? 8
                                                     : 0;
    if (parts.size() > 2) width = std::atoi(parts[2].c_str());
    const int max = *type == tables::FieldType::kNumeric     ? 8
                    : *type == tables::FieldType::kCharacter ? 60
                                                             : width;
    if (width < 1 || width > max) {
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

// Stores one CSV value into the record's field → an error text, or empty.
std::string StoreValue(const tables::FieldDef& f, const std::string& value,
                       std::vector<char>& record) {
  std::string stored;
  switch (f.type) {
    case tables::FieldType::kNumeric:
    case tables::FieldType::kComputed:
      if (!value.empty()) {
        if (const auto n = StoredNumber(value))
          stored = std::to_string(*n);
        else if (const auto decimal = StoredDecimal(value);
                 decimal && f.type == tables::FieldType::kNumeric)
          stored = *decimal;  // a number with a fraction, kept as written
        else
          return "'" + value + "' is not a number";
      }
      break;
    case tables::FieldType::kLogical:
      if (value == "true" || value == "T" || value == "t")
        stored = "T";
      else if (value == "false" || value == "F" || value == "f")
        stored = "F";
      else if (!value.empty())
        return "'" + value + "' is not true or false";
      break;
    case tables::FieldType::kDate:
      if (value.empty()) {
        stored = "  /  /  ";
      } else if (value.size() == 10 && value[4] == '-' && value[7] == '-') {
        stored = value.substr(2, 2) + "/" + value.substr(5, 2) + "/" + value.substr(8, 2);
      } else {
        stored = value;
      }
      if (!IsoDate(stored, 1950) || *IsoDate(stored, 1950) == stored)
        if (value.size() > 0) return "'" + value + "' is not a date (YYYY-MM-DD)";
      break;
    default: {
      const std::optional<std::string> johab = platform::johab::FromUtf8(value);
      if (!johab) return "holds characters a data file cannot hold";
      stored = *johab;
      break;
    }
  }
  if (stored.size() > static_cast<std::size_t>(f.width))
    return "'" + value + "' is longer than the field's " + std::to_string(f.width) + " bytes";
  char* field = record.data() + f.offset;
  std::fill_n(field, f.width + tables::kFieldPad, '\0');
  std::copy(stored.begin(), stored.end(), field);
  if ((f.type == tables::FieldType::kNumeric || f.type == tables::FieldType::kComputed) &&
      !stored.empty())
    tables::RightAlign(
        std::span<char>(field, static_cast<std::size_t>(f.width + tables::kFieldPad)), f.width);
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
                      const RowLayout& columns) {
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
    if (count == 1 && row[0].empty()) continue;  // a blank line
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
      const std::string e =
          StoreValue(structure.fields[static_cast<std::size_t>(columns.field[c])], row[c], record);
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

int RunImport(const ImportArgs& a) {
  tables::Structure structure;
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
      workers.emplace_back([&, i] { parsed[i] = ParseRows(pieces[i], structure, columns); });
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
