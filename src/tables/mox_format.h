// The .MOX data file: a header with a title, an optional password and the
// table's structure, then fixed-length records with a one-byte deletion mark
// each. All integers little-endian; all text Johab.
//
// Header as this program writes it (n fields, data start D = 121 + 92n):
//
//   offset  size    field
//        0    18    signature "MOA Data File V1.5", no terminator
//       18     1    0x1A
//       19    30    title, NUL-padded (no NUL when exactly 30 bytes)
//       49    32    password: 16 uint16 words (see PasswordWords)
//       81     2    uint16 record length L = sum of (width + 4)
//       83     2    int16  field count n, 1 to 14
//       85     2    int16  reserved word, carried over on rewrite
//       87     4    uint32 record count N
//       91    20    reserved, zero
//      111  92 x n  field descriptors (structure.h)
//  111+92n    10    reserved, zero; the last byte is record 1's mark
//        D  N x L   records
//
// Older layout, read but no longer written; recognised by byte 18 not being
// 0x1A. No title, no password, no reserved bytes after the descriptors:
//
//        0     2    uint16 record length L
//        2     2    int16  field count n
//        4     2    int16  reserved word
//        6     2    int16  record count N (sign-widened when read)
//        8  92 x n  field descriptors
//        D = 8 + 92n   records
//
// Records: record k (from 1) owns the mark byte at D + (k - 1) x L - 1 ('*'
// deleted, anything else not; 0 as written here) and the L - 1 value bytes
// after it, which are the record buffer without its last (always NUL) byte.
// So each record's slot ends with the mark of the record after it, and a
// well-formed file is exactly D + N x L bytes long.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/structure.h"

namespace tables {

inline constexpr std::string_view kMoxSignature = "MOA Data File V1.5";
inline constexpr std::uint8_t kMoxLayoutByte = 0x1A;
inline constexpr std::size_t kTitleSize = 30;
inline constexpr std::size_t kPasswordWords = 16;
inline constexpr std::uint32_t kCountOffset = 87;
inline constexpr std::uint32_t kOlderCountOffset = 6;
inline constexpr std::uint32_t kDescriptorStart = 111;
inline constexpr std::uint32_t kOlderDescriptorStart = 8;
inline constexpr std::size_t kTailReserved = 10;
// The longest header either layout can have.
inline constexpr std::size_t kMaxHeaderSize =
    kDescriptorStart + kFieldDefSize * kMaxFields + kTailReserved;
// Widths a field may have; anything else is a damaged file.
inline constexpr int kMaxFieldWidth = 60;

constexpr std::uint32_t MoxDataStart(int field_count) {
  return kDescriptorStart +
         static_cast<std::uint32_t>(kFieldDefSize) * static_cast<std::uint32_t>(field_count) +
         kTailReserved;
}

// Which rule a header broke (for the reports of the command-line check).
enum class HeaderFault {
  kNone,
  kShortHeader,   // the file ends inside the header
  kFieldCount,    // n outside 1 to 14
  kField,         // descriptor `fault_field`: offset, width, type or name not valid
  kRecordLength,  // L is not the sum of (width + 4)
  kShortFile,     // shorter than D + N x L
  kTooLarge,      // D + N x L reaches 4 GiB
};

struct MoxHeader {
  bool older_layout = false;
  std::string title;     // up to 30 bytes
  std::string password;  // up to 16 bytes
  std::uint16_t record_length = 0;
  std::int16_t reserved_word = 0;
  std::uint32_t record_count = 0;
  std::uint32_t count_offset = 0;
  std::uint32_t data_start = 0;
  Structure structure;  // count = n
  HeaderFault fault = HeaderFault::kNone;
  int fault_field = -1;  // for kField, from 0
};

enum class HeaderStatus {
  kOk,
  kShort,    // the file ends inside the header
  kInvalid,  // the header is not that of a usable table
};

// Decodes a header from the first bytes of a file (the whole file or at
// least its first kMaxHeaderSize bytes) and checks it against the file's
// length: n in 1 to 14, each field's offset the running sum of (width + 4)
// before it, widths 1 to 60, types 1 to 5, names NUL-terminated, L that sum,
// and a length of at least D + N x L (below 4 GiB; bytes past the last
// counted record are an append cut off before its count). On kShort and
// kInvalid the fields read
// so far are filled in (the password among them, when it was reached).
HeaderStatus ParseHeader(std::span<const std::uint8_t> bytes, std::uint64_t file_length,
                         MoxHeader& header);
// Reads and checks the header of an open file.
HeaderStatus ReadHeader(int handle, MoxHeader& header);

// Password word i = byte i sign-widened, plus L, modulo 65536; 0 after the
// last byte. A reader stops at the first 0 word, so a byte whose word comes
// out 0 ends the password there.
std::array<std::uint16_t, kPasswordWords> PasswordWords(std::string_view password,
                                                        std::uint16_t record_length);
std::string PasswordFromWords(std::span<const std::uint16_t> words, std::uint16_t record_length);

struct HeaderPlacement {
  std::uint32_t count_offset = 0;
  std::uint32_t data_start = 0;
};

// The header bytes for a new file (title cut to 30 bytes, password to 16).
std::vector<std::uint8_t> EncodeHeader(const Structure& structure, std::uint16_t record_length,
                                       std::int16_t reserved_word, std::uint32_t record_count,
                                       std::string_view title, std::string_view password);
// Writes those bytes at the start of an open file and leaves it positioned
// at D → true when every byte was written.
bool WriteHeader(int handle, const Structure& structure, std::uint16_t record_length,
                 std::int16_t reserved_word, std::uint32_t record_count, std::string_view title,
                 std::string_view password, HeaderPlacement& placement);
// The title and password of a new header.
struct HeaderTexts {
  std::string title;
  std::string password;
};
// The length of a password typed at the prompts: one byte a stored word.
inline constexpr int kPasswordPromptLength = static_cast<int>(kPasswordWords);

// Writes N at `count_offset`: 16 bits at offset 6 (the older layout), else
// 32 bits (the current layout at 87, a dBASE header at 4); the file
// position is kept. → 1, or -1 when the write fails or N does not fit a
// 16-bit count.
int WriteRecordCount(int handle, std::uint32_t count_offset, std::uint32_t record_count);
bool CountFits(std::uint32_t count_offset, std::uint32_t record_count);
// The bytes WriteRecordCount writes (16 or 32 bits by the offset).
std::vector<std::uint8_t> EncodeRecordCount(std::uint32_t count_offset, std::uint32_t record_count);

// File offset of record k's first value byte (its mark is one byte before).
constexpr std::uint64_t RecordPosition(std::uint32_t data_start, std::uint32_t stride,
                                       std::uint32_t k) {
  return data_start + static_cast<std::uint64_t>(k - 1) * stride;
}

}  // namespace tables
