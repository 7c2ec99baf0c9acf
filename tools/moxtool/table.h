// A data file on the host as moxtool reads it: the header parsed and
// checked as the program's loader checks it, and positioned reads of the
// records.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/dbase_format.h"
#include "tables/mox_format.h"
#include "tables/table_stream.h"

namespace moxtool {

struct Table {
  std::string path;
  std::uint64_t file_length = 0;
  tables::MoxHeader header;
  tables::HeaderStatus status = tables::HeaderStatus::kInvalid;
  std::shared_ptr<std::ifstream> stream;
  // A dBASE table: its own header and the encoding of its text. `header`
  // then holds its structure as the program loads it, the record length S,
  // the count and data start H + 1, so the slots are its records as stored
  // (flag, then each field's bytes at the descriptor's offset).
  std::optional<tables::DbaseHeader> dbase;
  platform::text_codec::TextEncoding encoding = platform::text_codec::TextEncoding::kJohab;

  tables::TableLayout Layout() const;
  tables::ReadAt Reader() const;
  // All record slots (mark + L - 1 value bytes), read in one go.
  std::optional<std::vector<std::uint8_t>> ReadSlots() const;
};

// Opens and parses the file; nullopt (after a message on standard error)
// when it cannot be read. A header that does not check out is returned with
// its status, for `check` to report; the other commands refuse it.
std::optional<Table> OpenTable(const std::string& path);
// OpenTable, refusing (with a message) a header that is not sound or a
// password that is not the given one, and a dBASE table (the commands that
// call it work on .MOX records).
std::optional<Table> OpenSoundTable(const std::string& path, const std::string& password);
// OpenSoundTable, or a dBASE table the program can load (refused, with the
// program's reason, when it cannot), for the commands that read values.
std::optional<Table> OpenReadableTable(const std::string& path, const std::string& password);

// The stored bytes of field `field` in a record's value bytes (after the
// mark): a .MOX field's text up to its NUL, a dBASE field's whole width.
std::string_view StoredView(const Table& t, int field, std::span<const std::uint8_t> values);

// The value text of field `field` in a record's value bytes (up to its NUL,
// within its room).
std::string FieldText(const tables::Structure& structure, int field,
                      std::span<const std::uint8_t> values);
// The same without a copy.
std::string_view FieldView(const tables::Structure& structure, int field,
                           std::span<const std::uint8_t> values);

// A --title given in UTF-8 as a new data file's header holds it (Johab, 30
// bytes at most) → nullopt after a message when it cannot be held whole.
std::optional<std::string> HeaderTitle(const std::string& utf8);

}  // namespace moxtool
