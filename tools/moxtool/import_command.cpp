// import: a CSV file (with a heading line of field names) into a new data
// file, of the structure of another data file or of a field list.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands.h"
#include "csv_reader.h"
#include "ordered_work.h"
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
      error =
          "'" + item + "': the width is not allowed for the type (C 1 to 60, N 1 to 8, L 1, D 8)";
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
    // The year is weighed first: a leap day of a year outside the window
    // would not be one in the window's year of the same two digits.
    if (std::all_of(value.begin(), value.begin() + 4,
                    [](char c) { return c >= '0' && c <= '9'; })) {
      const int year = std::stoi(value.substr(0, 4));
      if (year < pivot || year > pivot + 99) {
        error = "'" + value + "' lies outside the years " + std::to_string(pivot) + " to " +
                std::to_string(pivot + 99) + " that a two-digit year holds (give --century-pivot)";
        return false;
      }
    }
    stored = value.substr(2, 2) + "/" + value.substr(5, 2) + "/" + value.substr(8, 2);
  }
  // The stored form has eight characters; a longer text (01/01/1950) is no
  // date of either form.
  const std::optional<std::string> iso = IsoDate(stored, pivot);
  if (!iso || *iso == stored || stored.size() > 8) {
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

// One piece of the file on its way through: its bytes, their text as UTF-8
// (decoded from CP949 when the file is that), and the records it gives.
struct Piece {
  std::string bytes, decoded;
  std::uint64_t offset = 0;         // in the file
  std::size_t lines = 0;            // the line ends it holds
  bool overlong = false;            // a row passed over for its length (no bytes)
  std::string refusal;              // the file is not in the encoding: why
  std::vector<std::uint8_t> slots;  // a mark and L - 1 value bytes a record
  std::uint32_t records = 0;
  // The rows left out: the line (counted from the piece's first) and what
  // follows it in the message.
  std::vector<std::pair<std::size_t, std::string>> bad;
};

// Why the bytes of a piece at `offset` in the file are not text of the
// encoding (naming CP949 when UTF-8 is expected and they read as that), or
// empty when they are.
std::string Refusal(const std::string& encoding, std::string_view bytes, std::uint64_t offset) {
  using platform::text_codec::TextEncoding;
  // Lines ended by CR alone (the old Macintosh way) would make the whole
  // file one line.
  if (offset == 0 && bytes.find('\r') != std::string_view::npos &&
      bytes.find('\n') == std::string_view::npos)
    return "its lines end in CR alone; write them with CR LF or LF";
  if (encoding == "cp949") {
    // The mark's bytes read as CP949 too, as two characters nobody meant.
    if (offset == 0 && bytes.starts_with("\xEF\xBB\xBF"))
      return "the file begins with the UTF-8 byte order mark; leave out --encoding cp949";
    return platform::text_codec::IsValid(TextEncoding::kCp949, bytes) ? ""
                                                                      : "the file is not CP949";
  }
  const std::optional<std::size_t> bad = FirstNonUtf8(bytes);
  if (!bad) return {};
  if (platform::text_codec::IsValid(TextEncoding::kCp949, bytes))
    return "the file is not UTF-8; give --encoding cp949";
  return "the file is not UTF-8 (byte " + std::to_string(offset + *bad + 1) + ")";
}

// CP949 text as UTF-8.
std::string Utf8OfCp949(std::string_view bytes) {
  return platform::johab::ToUtf8(
      platform::text_codec::ToJohab(platform::text_codec::TextEncoding::kCp949, bytes));
}

// The piece's text as UTF-8 (its bytes, or their CP949 decoded).
std::string_view TextOf(const std::string& encoding, Piece& piece) {
  if (encoding != "cp949") return piece.bytes;
  piece.decoded = Utf8OfCp949(piece.bytes);
  return piece.decoded;
}

// Takes down where the piece just read lies, and whether it is a row passed
// over.
void Received(const CsvPieces& pieces, Piece& piece) {
  piece.offset = pieces.offset();
  piece.overlong = pieces.overlong();
  piece.lines = piece.overlong ? pieces.overlong_lines() : 0;
}

// Checks the piece's text, then stores its rows as records.
void ParseRows(const std::string& encoding, Piece& piece, const tables::Structure& structure,
               const RowLayout& columns, const ValueRules& rules) {
  piece.slots.clear();
  piece.records = 0;
  piece.bad.clear();
  piece.refusal = Refusal(encoding, piece.bytes, piece.offset);
  if (!piece.refusal.empty()) return;
  if (piece.overlong) {
    piece.bad.emplace_back(0, ": the row runs on past 1 MiB (is a quoted value not closed?)");
    return;
  }
  const auto length = tables::RecordLengthOf(structure);
  // A fresh record: NUL everywhere, the blank date in date fields.
  std::vector<char> blank(length, '\0');
  for (int i = 0; i < structure.count; ++i) {
    const tables::FieldDef& f = structure.fields[static_cast<std::size_t>(i)];
    if (f.type == tables::FieldType::kDate) std::copy_n("  /  /  ", 8, blank.data() + f.offset);
  }
  CsvReader csv(TextOf(encoding, piece), 0);
  std::vector<std::string> row;
  std::vector<char> record;
  std::size_t count = 0, line = 0;
  std::string error;
  while (csv.Next(row, count, line, error)) {
    if (!error.empty()) {
      piece.bad.emplace_back(line, ": " + error);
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
        // The mark as an export writes it, as a spreadsheet writes a truth
        // value back (TRUE), or as the data file stores it (*); empty is
        // not marked. Anything else is no mark to guess at.
        const std::optional<bool> mark = row[c] == "*"    ? std::optional<bool>(true)
                                         : row[c].empty() ? std::optional<bool>(false)
                                                          : TruthWord(row[c]);
        if (!mark)
          problem = "column " + std::to_string(c + 1) + ": '" + row[c] +
                    "' is not true or false (a _deleted mark)";
        deleted = mark.value_or(false);
        continue;
      }
      const std::string e = StoreValue(structure, columns.field[c], row[c], rules, record);
      if (!e.empty()) problem = "column " + std::to_string(c + 1) + ": " + e;
    }
    if (!problem.empty()) {
      piece.bad.emplace_back(line, ", " + problem);
      continue;
    }
    piece.slots.push_back(deleted ? '*' : 0);
    piece.slots.insert(piece.slots.end(), record.begin(), record.end() - 1);
    ++piece.records;
  }
  piece.lines = csv.line();
}

// The heading line's fields → which field each column fills, or nullopt
// after a message.
std::optional<RowLayout> LayoutOf(const ImportArgs& a, const tables::Structure& structure,
                                  std::string_view heading_line) {
  CsvReader heading(heading_line, 1);
  std::vector<std::string> row;
  std::size_t count = 0, line = 0;
  std::string error;
  if (!heading.Next(row, count, line, error) || !error.empty()) {
    std::cerr << "moxtool: " << a.csv << ": no heading line of field names\n";
    return std::nullopt;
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
        return std::nullopt;
      }
    if (columns.field[c] < 0) {
      std::cerr << "moxtool: " << a.csv << ": line 1, column " << (c + 1)
                << ": no field is called '" << row[c] << "'\n";
      return std::nullopt;
    }
  }
  return columns;
}

// The bytes a piece of the file is read in: about 2,000 records of 120 bytes.
constexpr std::size_t kPieceBytes = std::size_t{1} << 18;
// A row longer than this is bad whatever it holds (fourteen fields of 60
// bytes take a few KiB at most): it is passed over, not held.
constexpr std::size_t kRowLimit = std::size_t{1} << 20;

int RunImport(const ImportArgs& a) {
  tables::Structure structure;
  ValueRules rules;
  rules.pivot = a.pivot;
  // The title in Johab: the one given, else the --like file's own.
  std::optional<std::string> johab_title = HeaderTitle(a.title);
  if (!johab_title) return 1;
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
  // Called right after the failed open or read, whose reason errno holds.
  const auto unreadable = [&] {
    std::cerr << "moxtool: " << a.csv << ": cannot be read: " << std::strerror(errno) << "\n";
    return 1;
  };
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(a.csv.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return unreadable();
  std::error_code size_error;
  const std::uint64_t file_size = std::filesystem::file_size(a.csv, size_error);
  CsvPieces pieces(file.get(), kPieceBytes, kRowLimit, a.encoding != "cp949");
  // Pieces parsed on several threads, a few rounds of them under way while
  // the next are read and the parsed ones written in order.
  std::optional<RowLayout> columns;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  OrderedWork<Piece> work(threads, 2 * std::size_t{threads}, [&](Piece& piece) {
    ParseRows(a.encoding, piece, structure, *columns, rules);
  });

  // The first piece: its text must be the encoding's, and its first line
  // names the fields (a column _deleted holds the marks).
  Piece& first = *work.Free();
  if (!pieces.Next(first.bytes) && pieces.failed()) return unreadable();
  Received(pieces, first);
  if (const std::string refusal = Refusal(a.encoding, first.bytes, first.offset);
      !refusal.empty()) {
    std::cerr << "moxtool: " << a.csv << ": " << refusal << "\n";
    return 1;
  }
  const std::size_t newline = first.bytes.find('\n');
  const std::size_t heading_end = newline == std::string::npos ? first.bytes.size() : newline + 1;
  const std::string_view heading = std::string_view(first.bytes).substr(0, heading_end);
  columns =
      LayoutOf(a, structure, a.encoding == "cp949" ? Utf8OfCp949(heading) : std::string(heading));
  if (!columns) return 1;
  first.bytes.erase(0, heading_end);
  first.offset += heading_end;

  // The header first with no records, the count written into it at the end.
  const auto header = [&](std::uint32_t records) {
    std::vector<std::uint8_t> bytes = tables::EncodeHeader(
        structure, static_cast<std::uint16_t>(tables::RecordLengthOf(structure)), 0, records,
        johab_title.value_or(""), "");
    bytes.pop_back();  // record 1's mark is the first slot's first byte
    return bytes;
  };
  std::optional<OutputFile> out = OutputFile::BeginDataFile(a.output, {a.csv});
  if (!out) return 1;
  const tables::WriteBytes write = out->Writer();
  if (!write(header(0))) return 1;

  Progress progress("importing", file_size);
  std::size_t line = 2, bad = 0;
  std::uint64_t records = 0;
  work.Give();
  for (bool more = true;;) {
    for (Piece* p = work.Free(); more && p != nullptr; p = work.Free()) {
      more = pieces.Next(p->bytes);
      if (pieces.failed()) return unreadable();
      if (!more) break;
      Received(pieces, *p);
      work.Give();
    }
    const Piece* p = work.Oldest();
    if (p == nullptr) break;
    if (!p->refusal.empty()) {
      std::cerr << "moxtool: " << a.csv << ": " << p->refusal << "\n";
      return 1;
    }
    for (const auto& [at, why] : p->bad)
      std::cerr << "moxtool: " << a.csv << ": line " << (line + at) << why << "\n";
    bad += p->bad.size();
    line += p->lines;
    records += p->records;
    // Past a bad row without --skip-bad nothing will be put in place.
    if ((bad == 0 || a.skip_bad) && !write(p->slots)) return 1;
    progress.Update(p->offset);
    work.Take();
  }
  if (bad > 0 && !a.skip_bad) {
    std::cerr << "moxtool: nothing was written (give --skip-bad to leave these rows out)\n";
    return 1;
  }
  const std::uint8_t end_mark = 0;
  if (!write(std::span(&end_mark, 1)) ||
      !out->WriteAt(0, header(static_cast<std::uint32_t>(records))) || !out->Commit())
    return 1;
  std::cout << records << " records written to " << a.output
            << (bad == 0 ? "" : " (" + std::to_string(bad) + " rows left out)") << "\n";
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
