// The dBASE table file (.DBF) as other software writes it, read and
// written in place while it is the work file. All integers little-endian.
//
//   offset  size  field
//        0     1  version byte (0x83, 0x8B, 0xCB, 0xE5, 0xF5: memo fields)
//        1     3  date of last update: never rewritten
//        4     4  uint32 record count N
//        8     2  uint16 header length H: record 1's flag byte is at H
//       10     2  uint16 record length S = 1 + the sum of the widths
//       12    17  reserved
//       29     1  language driver (code page) byte
//       30     2  reserved
//       32  32 x n  field descriptors, ended by 0x0D; later writers leave
//                   padding (or a 263-byte back link) between the 0x0D and H
//
// Field descriptor: name 11 bytes (NUL-terminated), type letter 1, data
// address 4, width 1, decimal count 1 (not used: numbers are shown as
// stored), reserved 14.
//
// Record k (from 1): flag byte at H + (k - 1) x S (' ' valid, '*'
// deleted), then each field's value in exactly its width. After the last
// record, usually, the end byte 0x1A.
//
// The work file's data start D is H + 1, the first value byte of record
// 1, so record k's flag is at D + (k - 1) x S - 1 as in .MOX files.
//
// Values between the file and the record buffer:
//   character  blank-padded text in the file's encoding ↔ Johab text
//              without the trailing blanks
//   numeric    (types N and F) as stored, right-aligned
//   logical    as stored
//   date       "YYYYMMDD" ↔ "YY/MM/DD"; eight blanks ↔ "  /  /  "
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_codec.h"
#include "tables/structure.h"

namespace tables {

using platform::text_codec::TextEncoding;

inline constexpr std::uint32_t kDbaseCountOffset = 4;
inline constexpr std::size_t kDbaseHeadSize = 32;
inline constexpr std::size_t kDbaseDescriptorSize = 32;
inline constexpr std::size_t kDbaseNameSize = 11;
inline constexpr std::uint8_t kDbaseTerminator = 0x0D;
// The back link to a database that Visual FoxPro keeps after the terminator.
inline constexpr std::size_t kDbaseBacklinkSize = 263;
inline constexpr std::uint8_t kDbaseEndByte = 0x1A;
inline constexpr char kDbaseValidFlag = ' ';
inline constexpr int kDbaseMaxWidth = 60;
inline constexpr int kDbaseDateWidth = 8;

struct DbaseField {
  std::array<char, kDbaseNameSize> name{};
  char type = 0;  // the type letter
  std::uint8_t width = 0;
  std::uint16_t offset = 0;         // of the value in the record, after the flag
  std::uint16_t buffer_offset = 0;  // of the value in the record buffer
};

struct DbaseHeader {
  std::uint8_t version = 0;
  std::uint32_t record_count = 0;  // N, or the records the file holds whole when fewer
  std::uint16_t header_length = 0;
  std::uint16_t record_length = 0;  // S
  std::uint8_t language_driver = 0;
  std::vector<DbaseField> fields;
};

// Why a file is not taken as the work file.
enum class DbaseRefusal {
  kNone,
  kRead,           // short, or a header that disagrees with itself or the file
  kMemo,           // a memo file version, or a memo field
  kTooManyFields,  // more than 14
  kTooWide,        // a field wider than 60
  kFieldType,      // a type letter other than C, N, F, L, D
};

struct DbaseVerdict {
  DbaseRefusal refusal = DbaseRefusal::kNone;
  int field = -1;  // the field refused, for kTooWide and kFieldType
};

// Decodes a header from the first bytes of a file (at least its first H
// bytes, or the whole file) and checks it against the file's length:
// descriptors up to the 0x0D or to H (a file without the terminator ends
// them at H), H where the descriptors end (the byte after the 0x0D, one
// more, or kDbaseBacklinkSize more), widths from 1, dates 8
// wide, S = 1 + the sum of the widths, records counted only as far as the
// file holds them whole (and below 4 GiB).
DbaseVerdict ParseDbaseHeader(std::span<const std::uint8_t> bytes, std::uint64_t file_length,
                              DbaseHeader& header);

// The work file's structure for the fields: types mapped (F as numeric),
// names decoded from `encoding` and cut to 10 bytes, offsets and widths.
Structure DbaseStructure(const DbaseHeader& header, TextEncoding encoding);

// The record buffer (record length L = sum of (width + 4)) for the value
// bytes of one record (S - 1 bytes, after its flag). `buffer` holds L bytes.
void DecodeDbaseRecord(const DbaseHeader& header, TextEncoding encoding,
                       std::span<const char> values, std::span<char> buffer);

// Why a field's text cannot go into the file.
enum class FieldStore { kFits, kUnencodable, kTooLong };

// The file bytes (exactly the field's width) for `text` of field i, when
// the field held `old` (its current bytes, or blanks for a new record).
// A text that decodes from `old` keeps `old` as it is, so an unchanged
// field is written back byte for byte. A date keeps the century of `old`
// when its two year digits are unchanged; a new or changed one takes 20
// for 00-49 and 19 for 50-99; a blank date is eight blanks.
FieldStore EncodeDbaseField(const DbaseField& field, TextEncoding encoding, std::string_view text,
                            std::string_view old, std::string& bytes);

// The value bytes (S - 1) of a record for `buffer`, over the record's
// current value bytes `values` (changed in place) → kFits, or the first
// field that cannot be stored.
FieldStore EncodeDbaseRecord(const DbaseHeader& header, TextEncoding encoding,
                             std::span<const char> buffer, std::span<char> values);

// Per field of one record: the bytes its text takes in the file's encoding
// (more than the field's width when it is too long), or nullopt when the
// encoding has no form for it.
using DbaseFieldSizes = std::array<std::optional<std::size_t>, kMaxFields>;

// EncodeDbaseRecord for new records (blank value bytes) of one table, many
// at a time: each field's bytes go straight into `values`, with no copy
// and no allocation, and a text that a blank field would show keeps the
// blanks, as EncodeDbaseRecord keeps an unchanged field. A field that
// cannot be stored does not stop the others: every field's size goes into
// `sizes`, and what does not fit is left partly written.
class NewDbaseRecordEncoder {
 public:
  NewDbaseRecordEncoder(const DbaseHeader& header, TextEncoding encoding);
  // `values` holds the S - 1 value bytes of one record → kFits, or the
  // first field that cannot be stored.
  FieldStore Encode(std::span<const char> buffer, std::span<char> values,
                    DbaseFieldSizes& sizes) const;

 private:
  const DbaseHeader& header_;
  TextEncoding encoding_;
  std::vector<std::string> blank_texts_;  // what each field's blanks show
};

}  // namespace tables
