// Builds small dBASE tables for the tests, byte by byte as other software
// writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "harness/iconv_text.h"

namespace tables::test_support {

// UTF-8 text in the charset other software stores it in.
inline std::string In(const char* charset, const std::string& utf8) {
  return harness::Iconv(charset, "UTF-8", utf8).value();
}
inline std::string Cp949(const std::string& utf8) {
  return In("CP949", utf8);
}

struct DbfField {
  std::string name;
  char type = 'C';
  int width = 10;
};

struct DbfRecord {
  std::vector<std::string> values;  // file bytes of each field, blank-padded to its width here
  bool deleted = false;
};

struct DbfOptions {
  std::uint8_t version = 0x03;
  std::uint8_t language_driver = 0;
  std::size_t padding = 0;  // bytes between the 0x0D and record 1 (counted in the header length)
  bool terminator = true;
  bool end_byte = true;
  std::int64_t stored_count = -1;  // -1: the number of records
  int record_length = -1;          // -1: 1 + the sum of the widths
};

inline void PutLe(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string DbfBytes(const std::vector<DbfField>& fields,
                            const std::vector<DbfRecord>& records, const DbfOptions& o = {}) {
  std::size_t record_length = 1;
  for (const auto& f : fields) record_length += static_cast<std::size_t>(f.width);
  const std::size_t header_length = 32 + 32 * fields.size() + (o.terminator ? 1 : 0) + o.padding;
  std::string out(header_length, '\0');
  out[0] = static_cast<char>(o.version);
  out[1] = 124, out[2] = 3, out[3] = 15;  // 2024-03-15
  PutLe(out, 4, o.stored_count >= 0 ? static_cast<std::uint64_t>(o.stored_count) : records.size(),
        4);
  PutLe(out, 8, header_length, 2);
  PutLe(out, 10, o.record_length >= 0 ? static_cast<std::size_t>(o.record_length) : record_length,
        2);
  out[29] = static_cast<char>(o.language_driver);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t d = 32 + 32 * i;
    out.replace(d, std::min<std::size_t>(fields[i].name.size(), 10), fields[i].name, 0, 10);
    out[d + 11] = fields[i].type;
    out[d + 16] = static_cast<char>(fields[i].width);
  }
  if (o.terminator) out[32 + 32 * fields.size()] = '\x0D';
  for (const auto& r : records) {
    out += r.deleted ? '*' : ' ';
    for (std::size_t i = 0; i < fields.size(); ++i) {
      std::string v = i < r.values.size() ? r.values[i] : "";
      v.resize(static_cast<std::size_t>(fields[i].width), ' ');
      out += v;
    }
  }
  if (o.end_byte) out += '\x1A';
  return out;
}

}  // namespace tables::test_support
