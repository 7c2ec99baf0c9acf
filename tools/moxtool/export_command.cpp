// export: a data file's records as CSV, TSV, JSON or XLSX, text in UTF-8.
#include <xlsxwriter.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "output_file.h"
#include "platform/johab.h"
#include "platform/scratch_file.h"
#include "progress.h"
#include "table.h"
#include "value_check.h"

namespace moxtool {
namespace {

enum class Deleted { kInclude, kExclude, kOnly };

struct ExportArgs {
  std::string file, output, format = "csv", deleted = "exclude", password;
  int pivot = 1950;
};

// One field's value, read for the export.
struct Cell {
  enum Kind { kEmpty, kText, kNumber, kBool, kDate } kind = kEmpty;
  std::string text;  // UTF-8 (kText), ISO date (kDate)
  long long number = 0;
  bool truth = false;
};

class Exporter {
 public:
  Exporter(const Table& t, int pivot) : t_(t), pivot_(pivot) {}

  Cell Read(int field, std::span<const std::uint8_t> values, std::uint32_t record) {
    const datafile::FieldDef& f = t_.header.structure.fields[static_cast<std::size_t>(field)];
    const std::string stored = FieldText(t_.header.structure, field, values);
    Cell c;
    switch (f.type) {
      case datafile::FieldType::kNumeric:
      case datafile::FieldType::kComputed:
        if (const auto n = StoredNumber(stored)) {
          c.kind = Cell::kNumber;
          c.number = *n;
        } else if (IsOverflowMarker(stored)) {
          std::cerr << "moxtool: warning: record " << record << ", field " << (field + 1)
                    << ": the value did not fit its field ('*'); exported empty\n";
        } else if (!stored.empty() && stored.find_first_not_of(' ') != std::string::npos) {
          c.kind = Cell::kText;
          c.text = platform::johab::ToUtf8(stored);
        }
        break;
      case datafile::FieldType::kLogical:
        if (stored == "T" || stored == "F") {
          c.kind = Cell::kBool;
          c.truth = stored == "T";
        } else if (!stored.empty() && stored != " ") {
          c.kind = Cell::kText;
          c.text = platform::johab::ToUtf8(stored);
        }
        break;
      case datafile::FieldType::kDate:
        if (const auto iso = IsoDate(stored, pivot_)) {
          c.kind = *iso == stored ? Cell::kText : Cell::kDate;
          c.text = *iso == stored ? platform::johab::ToUtf8(stored) : *iso;
        }
        break;
      default:
        if (!stored.empty()) {
          c.kind = Cell::kText;
          c.text = platform::johab::ToUtf8(stored);
        }
        break;
    }
    return c;
  }

 private:
  const Table& t_;
  int pivot_;
};

std::string CsvQuoted(const std::string& s, char separator) {
  if (s.find_first_of(std::string("\"\r\n") + separator) == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string JsonQuoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string CellText(const Cell& c) {
  switch (c.kind) {
    case Cell::kEmpty:
      return "";
    case Cell::kNumber:
      return std::to_string(c.number);
    case Cell::kBool:
      return c.truth ? "true" : "false";
    default:
      return c.text;
  }
}

std::string CellJson(const Cell& c) {
  switch (c.kind) {
    case Cell::kEmpty:
      return "null";
    case Cell::kNumber:
      return std::to_string(c.number);
    case Cell::kBool:
      return c.truth ? "true" : "false";
    default:
      return JsonQuoted(c.text);
  }
}

// The records to write, in file order, with whether each is marked.
template <typename Visit>
bool ForEachRecord(const Table& t, Deleted which, Visit visit) {
  const auto slots = t.ReadSlots();
  if (!slots) {
    std::cerr << "moxtool: " << t.path << ": the records cannot be read\n";
    return false;
  }
  Progress progress("exporting", t.header.record_count);
  for (std::uint32_t k = 0; k < t.header.record_count; ++k) {
    const std::span<const std::uint8_t> slot(
        slots->data() + static_cast<std::size_t>(k) * t.header.record_length,
        t.header.record_length);
    const bool deleted = slot[0] == '*';
    if ((which == Deleted::kExclude && deleted) || (which == Deleted::kOnly && !deleted)) continue;
    if (!visit(k + 1, deleted, slot.subspan(1))) return false;
    if (k % 4096 == 0) progress.Update(k);
  }
  return true;
}

std::vector<std::string> FieldNames(const Table& t) {
  std::vector<std::string> names;
  for (int i = 0; i < t.header.structure.count; ++i)
    names.push_back(platform::johab::ToUtf8(
        datafile::FieldName(t.header.structure.fields[static_cast<std::size_t>(i)])));
  return names;
}

bool ExportText(const Table& t, const ExportArgs& a, Deleted which, OutputFile& out) {
  const bool json = a.format == "json";
  const char sep = a.format == "tsv" ? '\t' : ',';
  const std::vector<std::string> names = FieldNames(t);
  const bool mark_column = which == Deleted::kInclude;
  std::string buffer;
  auto flush = [&](bool force) {
    if (!force && buffer.size() < (1 << 20)) return true;
    const bool ok = out.Writer()(
        std::span(reinterpret_cast<const std::uint8_t*>(buffer.data()), buffer.size()));
    buffer.clear();
    return ok;
  };
  if (json) {
    buffer += "[";
  } else {
    if (mark_column) buffer += std::string("_deleted") + sep;
    for (std::size_t i = 0; i < names.size(); ++i)
      buffer += (i ? std::string(1, sep) : "") + CsvQuoted(names[i], sep);
    buffer += "\r\n";
  }
  Exporter exporter(t, a.pivot);
  bool first = true;
  const bool ok = ForEachRecord(
      t, which, [&](std::uint32_t record, bool deleted, std::span<const std::uint8_t> values) {
        if (json) {
          buffer += first ? "\n  {" : ",\n  {";
          if (mark_column)
            buffer += std::string("\"_deleted\": ") + (deleted ? "true" : "false") + ", ";
        } else if (mark_column) {
          buffer += (deleted ? std::string("true") : std::string("false")) + sep;
        }
        first = false;
        for (int i = 0; i < t.header.structure.count; ++i) {
          const Cell c = exporter.Read(i, values, record);
          if (json)
            buffer += (i ? ", " : "") + JsonQuoted(names[static_cast<std::size_t>(i)]) + ": " +
                      CellJson(c);
          else
            buffer += (i ? std::string(1, sep) : "") + CsvQuoted(CellText(c), sep);
        }
        buffer += json ? "}" : "\r\n";
        return flush(false);
      });
  if (json) buffer += first ? "]\n" : "\n]\n";
  return ok && flush(true);
}

bool ExportXlsx(const Table& t, const ExportArgs& a, Deleted which, const std::string& path) {
  // libxlsxwriter writes the workbook by name: it goes into an unnamed
  // scratch file, then through the replacement like every output.
  const std::string directory = std::filesystem::path(path).parent_path().string();
  std::optional<platform::ScratchFile> scratch =
      platform::ScratchFile::Create(directory.empty() ? "." : directory);
  if (!scratch) return false;
  lxw_workbook* book = workbook_new(scratch->PathByDescriptor().c_str());
  if (book == nullptr) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "yyyy-mm-dd");
  const std::vector<std::string> names = FieldNames(t);
  const bool mark_column = which == Deleted::kInclude;
  const lxw_col_t first_col = mark_column ? 1 : 0;
  if (mark_column) worksheet_write_string(sheet, 0, 0, "_deleted", bold);
  for (std::size_t i = 0; i < names.size(); ++i)
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(first_col + i), names[i].c_str(), bold);
  Exporter exporter(t, a.pivot);
  lxw_row_t row = 1;
  const bool ok = ForEachRecord(
      t, which, [&](std::uint32_t record, bool deleted, std::span<const std::uint8_t> values) {
        if (mark_column) worksheet_write_boolean(sheet, row, 0, deleted, nullptr);
        for (int i = 0; i < t.header.structure.count; ++i) {
          const Cell c = exporter.Read(i, values, record);
          const auto col = static_cast<lxw_col_t>(first_col + i);
          switch (c.kind) {
            case Cell::kEmpty:
              break;
            case Cell::kNumber:
              worksheet_write_number(sheet, row, col, static_cast<double>(c.number), nullptr);
              break;
            case Cell::kBool:
              worksheet_write_boolean(sheet, row, col, c.truth, nullptr);
              break;
            case Cell::kDate: {
              lxw_datetime dt{};
              dt.year = std::stoi(c.text.substr(0, 4));
              dt.month = std::stoi(c.text.substr(5, 2));
              dt.day = std::stoi(c.text.substr(8, 2));
              worksheet_write_datetime(sheet, row, col, &dt, date);
              break;
            }
            case Cell::kText:
              worksheet_write_string(sheet, row, col, c.text.c_str(), nullptr);
              break;
          }
        }
        ++row;
        return true;
      });
  const bool closed = workbook_close(book) == LXW_NO_ERROR;
  if (!ok || !closed) return false;
  const std::optional<std::vector<std::uint8_t>> bytes = scratch->ReadAll();
  std::optional<OutputFile> out = OutputFile::Begin(path, {t.path});
  return bytes && out && out->Writer()(*bytes) && out->Commit();
}

int RunExport(const ExportArgs& a) {
  const std::optional<Table> t = OpenSoundTable(a.file, a.password);
  if (!t) return 1;
  const Deleted which = a.deleted == "include" ? Deleted::kInclude
                        : a.deleted == "only"  ? Deleted::kOnly
                                               : Deleted::kExclude;
  std::string output = a.output;
  if (output.empty()) {
    const std::filesystem::path p(a.file);
    output = (p.parent_path() / p.stem()).string() + "." + a.format;
  }
  if (a.format == "xlsx") {
    if (!ExportXlsx(*t, a, which, output)) {
      std::cerr << "moxtool: " << output << ": writing failed; nothing was written\n";
      return 1;
    }
    return 0;
  }
  std::optional<OutputFile> out = OutputFile::Begin(output, {a.file});
  if (!out) return 1;
  if (!ExportText(*t, a, which, *out)) {
    std::cerr << "moxtool: " << output << ": writing failed; nothing was written\n";
    return 1;
  }
  return out->Commit() ? 0 : 1;
}

}  // namespace

void AddExport(CLI::App& app, int& status) {
  auto a = std::make_shared<ExportArgs>();
  CLI::App* sub =
      app.add_subcommand("export", "Write a data file's records as CSV, TSV, JSON or XLSX");
  sub->add_option("FILE", a->file, "the data file")->required();
  sub->add_option("--format", a->format, "csv, tsv, json or xlsx")
      ->check(CLI::IsMember({"csv", "tsv", "json", "xlsx"}));
  sub->add_option("-o,--output", a->output,
                  "the new file (default: FILE with the format's extension)");
  sub->add_option("--deleted", a->deleted,
                  "records marked deleted: include (with a _deleted column), exclude, only")
      ->check(CLI::IsMember({"include", "exclude", "only"}));
  sub->add_option("--password", a->password, "the file's password, if it has one");
  sub->add_option("--century-pivot", a->pivot,
                  "first year of the century window for two-digit years (default 1950: 1950-2049)")
      ->check(CLI::Range(1000, 9000));
  sub->callback([a, &status] { status = RunExport(*a); });
}

}  // namespace moxtool
