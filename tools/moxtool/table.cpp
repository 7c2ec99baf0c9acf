/*
 * Opens a table file, parses its header, and turns byte ranges of the file or of a record into
 * slots and field text. OpenTable does the raw opening; OpenSoundTable adds the checks on the
 * header status and password, and OpenReadableTable also takes dBASE files by rewriting their
 * header into the same form. From then on Layout and Reader serve both kinds alike. Copies of a
 * Table share one stream and its position, so reads through them must not run at the same time.
 */
#include "table.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/johab.h"
#include "tables/dbase_records.h"
#include "tables/workfile.h"
#include "workfile.h"

namespace moxtool {

// The header counts the first data byte from 1 while file positions count from 0: a data start of
// 98 means that 97 bytes precede the slots. The test for 0 keeps an unfilled header from giving a
// position before the file's start.
tables::TableLayout Table::Layout() const {
  return tables::TableLayout{.header_size = header.data_start > 0 ? header.data_start - 1 : 0,
                             .slot_size = header.record_length,
                             .record_count = header.record_count};
}

tables::ReadAt Table::Reader() const {
  // The returned function holds its own share of the stream and a copy of the length, so it can
  // outlive the Table.
  auto in = stream;
  const std::uint64_t length = file_length;
  return [in, length](std::uint64_t position, std::span<std::uint8_t> out) {
    if (position + out.size() > length) return false;
    // A read that hit the end earlier leaves its state bits set, and every later read would fail
    // if they were not cleared here.
    in->clear();
    in->seekg(static_cast<std::streamoff>(position));
    in->read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<std::size_t>(in->gcount()) == out.size();
  };
}

std::optional<std::vector<std::uint8_t>> Table::ReadSlots() const {
  const tables::TableLayout layout = Layout();
  // Widening the count before multiplying keeps the product from being formed in a narrower type.
  // A count of 0 gives an empty vector, which differs from the nullopt of a failed read.
  std::vector<std::uint8_t> slots(static_cast<std::size_t>(layout.record_count) * layout.slot_size);
  if (!Reader()(layout.header_size, slots)) return std::nullopt;
  return slots;
}

std::optional<Table> OpenTable(const std::string& path) {
  Table t;
  t.path = path;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // A failed status query also lands here, as its type is not that of a regular file. The test
  // comes before the stream because some systems let a directory be opened like a file.
  if (!std::filesystem::is_regular_file(status)) {
    std::cerr << "moxtool: " << path << ": not a readable file: "
              << (std::filesystem::is_directory(status) ? "a directory"
                  : error                               ? error.message()
                                                        : "not a plain file")
              << "\n";
    return std::nullopt;
  }
  t.file_length = std::filesystem::file_size(path, error);
  t.stream = std::make_shared<std::ifstream>(path, std::ios::binary);
  if (error || !*t.stream) {
    const int reason = error ? error.value() : errno;
    std::cerr << "moxtool: " << path << ": cannot be opened: " << std::strerror(reason) << "\n";
    return std::nullopt;
  }
  // A file shorter than the largest header is taken whole, so ParseHeader can be handed fewer
  // bytes, or none for an empty file.
  std::vector<std::uint8_t> head(
      static_cast<std::size_t>(std::min<std::uint64_t>(t.file_length, tables::kMaxHeaderSize)));
  t.stream->read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  if (static_cast<std::size_t>(t.stream->gcount()) != head.size()) {
    std::cerr << "moxtool: " << path << ": cannot be read\n";
    return std::nullopt;
  }
  t.status = tables::ParseHeader(head, t.file_length, t.header);
  return t;
}

std::optional<Table> OpenSoundTable(const std::string& path, const std::string& password) {
  if (IsDbasePath(path)) {
    std::cerr << "moxtool: " << path
              << ": a dBASE table; this command works on data files (.MOX): convert it first "
                 "with 'moxtool convert'\n";
    return std::nullopt;
  }
  std::optional<Table> t = OpenTable(path);
  if (!t) return std::nullopt;
  // The status is tested before the password, since the password field means something only in a
  // header that parsed. A password given for a file that has none is ignored.
  if (t->status != tables::HeaderStatus::kOk) {
    std::cerr << "moxtool: " << path
              << ": not a sound data file (run 'moxtool check' to see why)\n";
    return std::nullopt;
  }
  if (!t->header.password.empty() && t->header.password != password) {
    std::cerr << "moxtool: " << path << ": "
              << (password.empty() ? "the file has a password: give it with --password"
                                   : "the password is not the file's")
              << "\n";
    return std::nullopt;
  }
  return t;
}

std::optional<Table> OpenReadableTable(const std::string& path, const std::string& password) {
  if (!IsDbasePath(path)) return OpenSoundTable(path, password);
  // Loaded as the program loads it, for its checks, structure and encoding.
  if (!OpenAsWorkFile(path, "")) return std::nullopt;
  // Both values are copied out of the loader's shared state before CloseWorkFile, and serve after
  // it.
  const tables::DbaseTable dbase = tables::TheDbaseTable();
  const tables::Structure structure = tables::Work().structure;
  CloseWorkFile();
  std::optional<Table> t = OpenTable(path);
  if (!t) return std::nullopt;
  t->dbase = dbase.header;
  t->encoding = dbase.encoding;
  // OpenTable has just parsed these bytes as a .MOX header, so its status and header are replaced
  // here; the loader above has already accepted the file.
  t->status = tables::HeaderStatus::kOk;
  t->header = tables::MoxHeader{};
  t->header.structure = structure;
  t->header.record_length = dbase.header.record_length;
  t->header.record_count = dbase.header.record_count;
  // Layout subtracts the 1 again, so the slots begin right after the dBASE header.
  t->header.data_start = dbase.header.header_length + 1u;
  return t;
}

std::string_view StoredView(const Table& t, int field, std::span<const std::uint8_t> values) {
  if (!t.dbase) return FieldView(t.header.structure, field, values);
  const tables::DbaseField& f = t.dbase->fields[static_cast<std::size_t>(field)];
  if (f.offset >= values.size()) return {};
  // The width is cut to the bytes at hand: offset 10 and width 8 in 14 value bytes give 4 bytes.
  // The view points into `values` and is valid only as long as they are.
  return std::string_view(reinterpret_cast<const char*>(values.data() + f.offset),
                          std::min<std::size_t>(f.width, values.size() - f.offset));
}

std::string FieldText(const tables::Structure& structure, int field,
                      std::span<const std::uint8_t> values) {
  return std::string(FieldView(structure, field, values));
}

std::string_view FieldView(const tables::Structure& structure, int field,
                           std::span<const std::uint8_t> values) {
  const tables::FieldDef& f = structure.fields[static_cast<std::size_t>(field)];
  if (f.offset >= values.size()) return {};
  // A text may run past the field's width into its pad, but the search for the NUL stops there or
  // at the end of the values, so text lacking a NUL does not run into the next field.
  const std::size_t room = std::min<std::size_t>(
      static_cast<std::size_t>(f.width + tables::kFieldPad), values.size() - f.offset);
  const auto* start = reinterpret_cast<const char*>(values.data() + f.offset);
  return std::string_view(start, strnlen(start, room));
}

std::optional<std::string> HeaderTitle(const std::string& utf8) {
  const std::optional<std::string> johab = platform::johab::FromUtf8(utf8);
  if (!johab) {
    std::cerr << "moxtool: --title: holds characters a data file cannot hold\n";
    return std::nullopt;
  }
  // The limit applies to the converted bytes: fifteen Hangul syllables are 45 bytes in UTF-8 but
  // 30 in Johab and fit, while a sixteenth makes 32 and is refused.
  if (johab->size() > tables::kTitleSize) {
    std::cerr << "moxtool: --title: '" << utf8 << "' takes " << johab->size()
              << " bytes; a data file's title holds " << tables::kTitleSize << "\n";
    return std::nullopt;
  }
  return johab;
}

}  // namespace moxtool
