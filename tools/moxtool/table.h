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

#include "tables/mox_format.h"
#include "tables/table_stream.h"

namespace moxtool {

struct Table {
  std::string path;
  std::uint64_t file_length = 0;
  tables::MoxHeader header;
  tables::HeaderStatus status = tables::HeaderStatus::kInvalid;
  std::shared_ptr<std::ifstream> stream;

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
// password that is not the given one.
std::optional<Table> OpenSoundTable(const std::string& path, const std::string& password);

// The value text of field `field` in a record's value bytes (up to its NUL,
// within its room).
std::string FieldText(const tables::Structure& structure, int field,
                      std::span<const std::uint8_t> values);
// The same without a copy.
std::string_view FieldView(const tables::Structure& structure, int field,
                           std::span<const std::uint8_t> values);

}  // namespace moxtool
