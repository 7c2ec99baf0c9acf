// export: a data file's records as CSV, TSV, JSON or XLSX, text in UTF-8.
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "commands.h"
#include "output_file.h"
#include "platform/johab.h"
#include "platform/scratch_directory.h"
#include "platform/scratch_file.h"
#include "platform/text_codec.h"
#include "progress.h"
#include "table.h"
#include "value_check.h"
#include "workbook_check.h"

namespace moxtool {
namespace {

enum class Deleted { kInclude, kExclude, kOnly };

struct ExportArgs {
  std::string file, output, format = "csv", deleted = "exclude", password;
  int pivot = 1950;
  bool bom = false;
};

// One field's value, read for the export.
struct Cell {
  enum Kind { kEmpty, kText, kNumber, kDecimal, kBool, kDate } kind = kEmpty;
  std::string text;  // UTF-8 (kText), ISO date (kDate), the stored digits (kDecimal)
  long long number = 0;
  bool truth = false;
};

// The format a cell goes to: each holds numbers exactly up to its own limit.
enum class Target { kDelimited, kJson, kWorkbook };

// The largest integer every JSON reader and a spreadsheet's cell hold
// exactly (2^53), and the significant digits a workbook's number keeps.
constexpr long long kExactInteger = 9007199254740992LL;
constexpr std::size_t kWorkbookDigits = 15;

class Exporter {
 public:
  Exporter(const Table& t, int pivot, Target target) : t_(t), pivot_(pivot), target_(target) {}

  // Fills `c` (its text's room reused from call to call). A value the
  // target cannot hold as it is goes out as text, with a warning naming the
  // record and field.
  void Read(int field, std::span<const std::uint8_t> values, std::uint32_t record, Cell& c) {
    const tables::FieldDef& f = t_.header.structure.fields[static_cast<std::size_t>(field)];
    std::string_view stored = StoredView(t_, field, values);
    c.kind = Cell::kEmpty;
    c.text.clear();
    auto warn = [&](const char* what) {
      const std::size_t first = std::min(stored.find_first_not_of(' '), stored.size());
      const std::size_t end = stored.find_last_not_of(' ') + 1;
      std::cerr << "moxtool: warning: record " << record << ", field " << (field + 1) << ": '"
                << platform::johab::ToUtf8(stored.substr(first, end - first)) << "' " << what
                << "\n";
    };
    auto as_text = [&] {
      c.kind = Cell::kText;
      // A dBASE value is padded to its width with blanks (by some writers
      // NULs).
      if (t_.dbase) {
        platform::johab::AppendAsUtf8(
            c.text, platform::text_codec::ToJohab(
                        t_.encoding,
                        stored.substr(0, stored.find_last_not_of(std::string_view(" \0", 2)) + 1)));
        return;
      }
      // A code no Unicode character stands for is written as U+FFFD, and
      // said.
      if (const std::string unwritten = TextWithoutUnicode(stored); !unwritten.empty())
        warn(unwritten.c_str());
      platform::johab::AppendAsUtf8(c.text, stored);
    };
    switch (f.type) {
      case tables::FieldType::kNumeric:
      case tables::FieldType::kComputed:
        if (const auto n = StoredNumber(stored)) {
          c.kind = Cell::kNumber;
          c.number = *n;
          if (target_ != Target::kDelimited && (*n > kExactInteger || *n < -kExactInteger)) {
            warn("is beyond the numbers the format holds exactly; exported as text");
            c.kind = Cell::kText;
            c.text = std::to_string(*n);
          }
        } else if (const auto decimal = StoredDecimal(stored)) {
          c.kind = Cell::kDecimal;
          c.text = *decimal;
          if ((target_ == Target::kJson && decimal->find('.') == std::string_view::npos) ||
              (target_ == Target::kWorkbook && SignificantDigits(*decimal) > kWorkbookDigits)) {
            warn("is beyond the numbers the format holds exactly; exported as text");
            c.kind = Cell::kText;
          }
        } else if (IsOverflowMarker(stored)) {
          std::cerr << "moxtool: warning: record " << record << ", field " << (field + 1)
                    << ": the value did not fit its field ('*'); exported empty\n";
        } else if (stored.find_first_not_of(" .") != std::string_view::npos) {
          warn("is not a number; exported as text");
          as_text();
        }
        break;
      case tables::FieldType::kLogical:
        if (const auto truth = StoredTruth(stored)) {
          c.kind = Cell::kBool;
          c.truth = *truth;
        } else if (stored.find_first_not_of(" ?") != std::string_view::npos) {
          warn("is not true or false; exported as text");
          as_text();
        }
        break;
      case tables::FieldType::kDate:
        if (t_.dbase) {
          // dBASE dates have their century: "YYYYMMDD", blanks or zeros
          // when empty.
          if (stored.find_first_not_of(" 0") == std::string_view::npos) break;
          if (const auto iso = DbaseIsoDate(stored)) {
            c.kind = Cell::kDate;
            c.text = *iso;
          } else {
            warn("is no date; exported as text");
            as_text();
          }
        } else if (const auto iso = IsoDate(stored, pivot_)) {
          if (*iso == stored) {
            warn("is no date; exported as text");
            as_text();
          } else {
            c.kind = Cell::kDate;
            c.text = *iso;
          }
        }
        break;
      default:
        // JSON writes an empty text as "", as CSV writes it: only numbers,
        // truth values and dates are null when empty.
        if (stored.find_first_not_of(t_.dbase ? std::string_view(" \0", 2) : std::string_view()) !=
                std::string_view::npos ||
            target_ == Target::kJson)
          as_text();
        break;
    }
  }

 private:
  const Table& t_;
  int pivot_;
  Target target_;
};

// Appends a value for CSV/TSV, quoted as RFC 4180 says when it holds the
// separator, a quote or a line end.
void AppendDelimited(std::string& out, std::string_view s, char separator) {
  const bool plain = std::none_of(s.begin(), s.end(), [separator](char c) {
    return c == separator || c == '"' || c == '\r' || c == '\n';
  });
  if (plain) {
    out += s;
    return;
  }
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t quote = std::min(s.find('"', i), s.size());
    out.append(s.data() + i, quote - i);
    if (quote < s.size()) out += "\"\"";
    i = quote + 1;
  }
  out += '"';
}

void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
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
  out += '"';
}

// One cell in the text formats: CSV/TSV write bare text, JSON its literal.
void AppendCell(std::string& out, const Cell& c, bool json, char separator) {
  switch (c.kind) {
    case Cell::kEmpty:
      if (json) out += "null";
      return;
    case Cell::kNumber: {
      char digits[24];
      const int n = std::snprintf(digits, sizeof digits, "%lld", c.number);
      out.append(digits, static_cast<std::size_t>(n));
      return;
    }
    case Cell::kDecimal:
      out += json ? JsonDecimal(c.text) : c.text;
      return;
    case Cell::kBool:
      out += c.truth ? "true" : "false";
      return;
    default:
      if (json)
        AppendJsonString(out, c.text);
      else
        AppendDelimited(out, c.text, separator);
  }
}

std::vector<std::string> FieldNames(const Table& t) {
  std::vector<std::string> names;
  // A dBASE table's own names, which may have 11 bytes where the program
  // shows 10.
  if (t.dbase) {
    for (const tables::DbaseField& f : t.dbase->fields) {
      const std::string_view name(f.name.data(), strnlen(f.name.data(), f.name.size()));
      names.push_back(platform::johab::ToUtf8(platform::text_codec::ToJohab(t.encoding, name)));
    }
    return names;
  }
  for (int i = 0; i < t.header.structure.count; ++i)
    names.push_back(platform::johab::ToUtf8(
        tables::FieldName(t.header.structure.fields[static_cast<std::size_t>(i)])));
  return names;
}

bool Wanted(Deleted which, bool deleted) {
  return !((which == Deleted::kExclude && deleted) || (which == Deleted::kOnly && !deleted));
}

// The records [first, last) as text lines (JSON: objects, each after
// ",\n  "), into `out`; `slots` holds the records from record `base` on.
void FormatRecords(const Table& t, std::span<const std::uint8_t> slots, std::uint32_t base,
                   std::uint32_t first, std::uint32_t last, const ExportArgs& a, Deleted which,
                   const std::vector<std::string>& names, std::string& out) {
  const bool json = a.format == "json";
  const char sep = a.format == "tsv" ? '\t' : ',';
  const bool mark_column = which == Deleted::kInclude;
  Exporter exporter(t, a.pivot, json ? Target::kJson : Target::kDelimited);
  Cell cell;
  // Room for the lines at about twice the records' size, so the text is
  // seldom moved while it grows.
  out.reserve(static_cast<std::size_t>(last - first) * t.header.record_length * 2);
  for (std::uint32_t k = first; k < last; ++k) {
    const std::span<const std::uint8_t> slot(
        slots.data() + static_cast<std::size_t>(k - base) * t.header.record_length,
        t.header.record_length);
    const bool deleted = slot[0] == '*';
    if (!Wanted(which, deleted)) continue;
    const std::size_t line_start = out.size();
    if (json) {
      out += ",\n  {";
      if (mark_column) out += deleted ? "\"_deleted\": true, " : "\"_deleted\": false, ";
    } else if (mark_column) {
      out += deleted ? "true" : "false";
      out += sep;
    }
    for (int i = 0; i < t.header.structure.count; ++i) {
      if (i > 0) {
        if (json)
          out += ", ";
        else
          out += sep;
      }
      if (json) {
        AppendJsonString(out, names[static_cast<std::size_t>(i)]);
        out += ": ";
      }
      exporter.Read(i, slot.subspan(1), k + 1, cell);
      AppendCell(out, cell, json, sep);
    }
    // A line with nothing on it would read back as a blank line, not as a
    // record whose one value is empty.
    if (!json && out.size() == line_start) out += "\"\"";
    out += json ? "}" : "\r\n";
  }
}

bool ExportText(const Table& t, const ExportArgs& a, Deleted which, const tables::WriteBytes& out) {
  const bool json = a.format == "json";
  const char sep = a.format == "tsv" ? '\t' : ',';
  const std::vector<std::string> names = FieldNames(t);
  std::string head = a.bom && !json ? "\xEF\xBB\xBF" : "";
  if (json) {
    // Two fields of one name (a dBASE conversion can make them) are two
    // members of one name in each object, of which a JSON reader keeps one.
    for (std::size_t i = 0; i < names.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (names[j] == names[i]) {
          std::cerr << "moxtool: warning: fields " << (j + 1) << " and " << (i + 1)
                    << " are both named '" << names[i]
                    << "'; a JSON reader keeps only one of their values\n";
          break;
        }
    head = "[";
  } else {
    if (which == Deleted::kInclude) head += std::string("_deleted") + sep;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) head += sep;
      AppendDelimited(head, names[i], sep);
    }
    head += "\r\n";
  }
  auto write = [&](std::string_view text) {
    return out(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  };
  if (!write(head)) return false;
  // Pieces of the table are formatted on several threads at a time and
  // written in order.
  const std::uint32_t n = t.header.record_count;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  constexpr std::uint32_t kPiece = 16384;
  Progress progress("exporting", n);
  bool first_object = true;
  // One round's pieces are written while the next round is formatted.
  std::vector<std::string> done, next;
  std::future<bool> writing;
  const auto written = [&writing] { return !writing.valid() || writing.get(); };
  auto write_round = [&](std::vector<std::string>& pieces) {
    for (std::string& piece : pieces) {
      std::string_view text = piece;
      // The first JSON object has no comma in front.
      if (json && first_object && !text.empty()) {
        text.remove_prefix(1);
        first_object = false;
      }
      if (!write(text)) return false;
    }
    return true;
  };
  // The table is read a round at a time, so memory stays the same for any
  // number of records.
  const tables::ReadAt read = t.Reader();
  const tables::TableLayout layout = t.Layout();
  std::vector<std::uint8_t> round;
  bool ok = true;
  for (std::uint32_t start = 0; ok && start < n; start += kPiece * threads) {
    const std::uint32_t round_end = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(n, std::uint64_t{start} + kPiece * threads));
    round.resize(static_cast<std::size_t>(round_end - start) * layout.slot_size);
    if (!read(tables::SlotPosition(layout, start), round)) {
      written();
      std::cerr << "moxtool: " << t.path << ": the records cannot be read\n";
      return false;
    }
    next.assign(threads, std::string());
    {
      std::vector<std::jthread> workers;
      for (unsigned i = 0; i < threads; ++i) {
        const std::uint32_t from = start + i * kPiece;
        if (from >= n) break;
        const std::uint32_t to = std::min(n, from + kPiece);
        workers.emplace_back(
            [&, i, from, to] { FormatRecords(t, round, start, from, to, a, which, names, next[i]); });
      }
    }
    ok = written();
    done.swap(next);
    writing = std::async(std::launch::async, [&] { return write_round(done); });
    progress.Update(start);
  }
  ok = written() && ok;
  return ok && write(json ? (first_object ? "]\n" : "\n]\n") : "");
}

// The workbook's cells, each write checked: the library refuses a value it
// cannot hold (a text too long for a cell) with its error number.
class SheetWriter {
 public:
  explicit SheetWriter(lxw_worksheet* sheet) : sheet_(sheet) {}
  void Check(lxw_error result) {
    if (result != LXW_NO_ERROR && error_ == LXW_NO_ERROR) error_ = result;
    ++written_.cells;
  }
  void String(lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* format) {
    Check(worksheet_write_string(sheet_, row, col, text.c_str(), format));
    ++written_.texts;
  }
  void Number(lxw_row_t row, lxw_col_t col, double value) {
    Check(worksheet_write_number(sheet_, row, col, value, nullptr));
  }
  void Boolean(lxw_row_t row, lxw_col_t col, bool value) {
    Check(worksheet_write_boolean(sheet_, row, col, value, nullptr));
  }
  void Blank(lxw_row_t row, lxw_col_t col, lxw_format* format) {
    Check(worksheet_write_blank(sheet_, row, col, format));
  }
  void Date(lxw_row_t row, lxw_col_t col, lxw_datetime& date, lxw_format* format) {
    Check(worksheet_write_datetime(sheet_, row, col, &date, format));
  }
  lxw_error error() const { return error_; }
  const SheetWritten& written() const { return written_; }

 private:
  lxw_worksheet* sheet_;
  lxw_error error_ = LXW_NO_ERROR;
  SheetWritten written_;
};

// Fills the sheet with the heading line and the wanted records.
void WriteSheet(const Table& t, const ExportArgs& a, Deleted which, tables::SlotReader& slots,
                SheetWriter& out, lxw_format* bold, lxw_format* date, lxw_format* plain) {
  const std::vector<std::string> names = FieldNames(t);
  const bool mark_column = which == Deleted::kInclude;
  const lxw_col_t first_col = mark_column ? 1 : 0;
  if (mark_column) out.String(0, 0, "_deleted", bold);
  for (std::size_t i = 0; i < names.size(); ++i)
    out.String(0, static_cast<lxw_col_t>(first_col + i), names[i], bold);
  Exporter exporter(t, a.pivot, Target::kWorkbook);
  Progress progress("exporting", t.header.record_count);
  Cell c;
  lxw_row_t row = 1;
  std::uint32_t k = 0;
  for (std::span<const std::uint8_t> slot = slots.Next(); !slot.empty();
       slot = slots.Next(), ++k) {
    const bool deleted = slot[0] == '*';
    if (!Wanted(which, deleted)) continue;
    if (mark_column) out.Boolean(row, 0, deleted);
    bool empty = !mark_column;
    for (int i = 0; i < t.header.structure.count; ++i) {
      exporter.Read(i, slot.subspan(1), k + 1, c);
      const auto col = static_cast<lxw_col_t>(first_col + i);
      if (c.kind != Cell::kEmpty && !(c.kind == Cell::kText && c.text.empty())) empty = false;
      switch (c.kind) {
        case Cell::kEmpty:
          break;
        case Cell::kNumber:
          out.Number(row, col, static_cast<double>(c.number));
          break;
        case Cell::kDecimal:
          out.Number(row, col, std::strtod(JsonDecimal(c.text).c_str(), nullptr));
          break;
        case Cell::kBool:
          out.Boolean(row, col, c.truth);
          break;
        case Cell::kDate: {
          lxw_datetime dt{};
          dt.year = std::stoi(c.text.substr(0, 4));
          dt.month = std::stoi(c.text.substr(5, 2));
          dt.day = std::stoi(c.text.substr(8, 2));
          out.Date(row, col, dt, date);
          break;
        }
        case Cell::kText:
          if (!c.text.empty()) out.String(row, col, c.text, nullptr);
          break;
      }
    }
    // A record with every field empty keeps its row: one blank cell that
    // carries a format is written where a bare one would be left out.
    if (empty) out.Blank(row, 0, plain);
    ++row;
    if (k % 4096 == 0) progress.Update(k);
  }
}

bool Refused(const std::string& path, const std::string& why) {
  std::cerr << "moxtool: " << path << ": " << why << "; nothing was written\n";
  return false;
}

// The workbook written and put in place → false (after a message, nothing
// left) when it cannot be.
bool ExportXlsx(const Table& t, const ExportArgs& a, Deleted which, const std::string& path) {
  if (UnfitOutput(path)) return false;
  const tables::ReadAt read = t.Reader();
  const std::string unreadable = "the records of " + t.path + " cannot be read";
  // A sheet holds 1,048,576 rows, the heading one of them.
  std::uint32_t rows = 0;
  {
    tables::SlotReader slots(read, t.Layout());
    for (std::span<const std::uint8_t> slot = slots.Next(); !slot.empty(); slot = slots.Next())
      rows += Wanted(which, slot[0] == '*');
    if (slots.failed()) return Refused(path, unreadable);
  }
  if (rows > LXW_ROW_MAX - 1)
    return Refused(path, std::to_string(rows) + " records are more than the " +
                             std::to_string(LXW_ROW_MAX - 1) +
                             " rows a sheet holds below its heading (export them as CSV)");
  // libxlsxwriter writes the workbook by name: it goes into an unnamed
  // scratch file, then through the replacement like every output. Its own
  // temporary files go to a scratch directory beside the output, on the
  // output's disk. It writes the sheet a row at a time to one of them, each
  // text in its cell, so its memory stays the same for any number of rows.
  const std::filesystem::path target(path);
  const std::string directory = target.parent_path().empty() ? "." : target.parent_path().string();
  std::optional<platform::ScratchFile> scratch = platform::ScratchFile::Create(directory);
  std::optional<platform::ScratchDirectory> temporaries =
      platform::ScratchDirectory::Create(directory, target.filename().string());
  if (!scratch || !temporaries)
    return Refused(path, std::string("no temporary file: ") + std::strerror(errno));
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(temporaries->path().c_str());
  lxw_workbook* book = workbook_new_opt(scratch->PathByDescriptor().c_str(), &options);
  if (book == nullptr) return Refused(path, "the workbook cannot be started");
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  lxw_format* date = workbook_add_format(book);
  lxw_format* plain = workbook_add_format(book);
  SheetWriter out(sheet);
  tables::SlotReader slots(read, t.Layout());
  if (sheet != nullptr && bold != nullptr && date != nullptr && plain != nullptr) {
    format_set_bold(bold);
    format_set_num_format(date, "yyyy-mm-dd");
    format_set_num_format(plain, "General");
    WriteSheet(t, a, which, slots, out, bold, date, plain);
  } else {
    out.Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
  }
  // The workbook is closed (and freed) whatever happened.
  errno = 0;
  const lxw_error closed = workbook_close(book);
  const int close_error = errno;
  if (slots.failed()) return Refused(path, unreadable);
  if (out.error() != LXW_NO_ERROR) return Refused(path, lxw_strerror(out.error()));
  if (closed != LXW_NO_ERROR) {
    std::string why = lxw_strerror(closed);
    if (!why.empty() && why.back() == '.') why.pop_back();
    // The library's file and zip errors come from a failed system call,
    // whose reason (a full disk) is what the user needs.
    if (closed >= LXW_ERROR_CREATING_XLSX_FILE && closed <= LXW_ERROR_ZIP_CLOSE && close_error != 0)
      why = "writing the workbook failed (" + why + "): " + std::strerror(close_error);
    return Refused(path, why);
  }
  const auto unread = [&path] {
    return Refused(path, std::string("the workbook cannot be read back: ") + std::strerror(errno));
  };
  const std::optional<std::uint64_t> size = scratch->WrittenSize();
  if (!size) return unread();
  const tables::ReadAt read_back = [&scratch](std::uint64_t at, std::span<std::uint8_t> bytes) {
    return scratch->ReadAt(at, bytes);
  };
  if (std::string fault = WorkbookFault(read_back, *size, out.written()); !fault.empty())
    return Refused(path, "the workbook came out damaged (" + fault + "; a full disk?)");
  std::optional<OutputFile> file = OutputFile::Begin(path, {t.path});
  if (!file) return false;
  // Copied a piece at a time; the output file says what failed.
  const tables::WriteBytes write = file->Writer();
  std::vector<std::uint8_t> piece(std::min<std::uint64_t>(*size, 1 << 20));
  for (std::uint64_t done = 0; done < *size;) {
    const std::span<std::uint8_t> bytes(piece.data(),
                                        std::min<std::uint64_t>(piece.size(), *size - done));
    if (!read_back(done, bytes)) return unread();
    if (!write(bytes)) return false;
    done += bytes.size();
  }
  return file->Commit();
}

int RunExport(const ExportArgs& a) {
  const std::optional<Table> t = OpenReadableTable(a.file, a.password);
  if (!t) return 1;
  const Deleted which = a.deleted == "include" ? Deleted::kInclude
                        : a.deleted == "only"  ? Deleted::kOnly
                                               : Deleted::kExclude;
  std::string output = a.output;
  if (output.empty()) {
    const std::filesystem::path p(a.file);
    output = (p.parent_path() / p.stem()).string() + "." + a.format;
  }
  if (a.format == "xlsx" && output != "-") {
    return ExportXlsx(*t, a, which, output) ? 0 : 1;
  }
  if (output == "-") {
    if (a.format == "xlsx") {
      std::cerr << "moxtool: a workbook is not written to standard output\n";
      return 2;
    }
    // Straight to the descriptor, so that a failed write is told with its
    // own reason (a full disk, a closed descriptor) before anything else
    // can change errno.
    const tables::WriteBytes to_stdout = [](std::span<const std::uint8_t> bytes) {
      for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          std::cerr << "moxtool: standard output: writing failed: " << std::strerror(errno) << "\n";
          return false;
        }
        done += static_cast<std::size_t>(n);
      }
      return true;
    };
    return ExportText(*t, a, which, to_stdout) ? 0 : 1;
  }
  std::optional<OutputFile> out = OutputFile::Begin(output, {a.file});
  if (!out) return 1;
  // A failed write has been reported by the output file, a failed read by
  // the export.
  return ExportText(*t, a, which, out->Writer()) && out->Commit() ? 0 : 1;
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
                  "the new file, or - for standard output (default: FILE with the format's\n"
                  "extension)");
  sub->add_option("--deleted", a->deleted,
                  "records marked deleted: include (with a _deleted column), exclude, only")
      ->check(CLI::IsMember({"include", "exclude", "only"}));
  sub->add_option("--password", a->password, "the file's password, if it has one");
  sub->add_flag("--bom", a->bom,
                "begin CSV/TSV with the UTF-8 byte order mark, by which spreadsheets take\n"
                "the file for UTF-8");
  sub->add_option("--century-pivot", a->pivot,
                  "first year of the century window for two-digit years (default 1950: 1950-2049)")
      ->check(CLI::Range(1000, 9000));
  sub->callback([a, &status] { status = RunExport(*a); });
}

}  // namespace moxtool
