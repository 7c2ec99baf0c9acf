/*
 * Translates between a dBASE table's bytes and the NUL-ended Johab texts of a record buffer.
 * ParseDbaseHeader has to come first: it gives each field one offset into the file's value bytes
 * and one into the buffer, and the decoders and encoders rely on both. Encoding over an existing
 * record compares each text with its decoded old bytes, so that an untouched field keeps exactly
 * the bytes it had. A new record has no old bytes, so NewDbaseRecordEncoder compares with blank
 * texts prepared in its constructor. The value bytes leave out the deletion flag that starts a
 * record.
 */
#include "tables/dbase_format.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"

namespace tables {

namespace {

namespace codec = platform::text_codec;

// Counted from the start of the header, whereas the next two offsets count from the start of a
// field descriptor.
constexpr std::size_t kLanguageDriverOffset = 29;
constexpr std::size_t kTypeOffset = 11;
constexpr std::size_t kWidthOffset = 16;
constexpr std::uint8_t kDbaseTwoVersion = 0x02;  // dBASE II: another layout altogether
constexpr std::string_view kBlankDate = "  /  /  ";

bool IsMemoVersion(std::uint8_t version) {
  switch (version) {
    case 0x83:  // dBASE III with memo
    case 0x8B:  // dBASE IV with memo
    case 0xCB:  // dBASE IV SQL table with memo
    case 0xE5:  // a memo file of another writer
    case 0xF5:  // FoxPro with memo
      return true;
    default:
      return false;
  }
}

// 'M' is missing because ParseDbaseHeader refuses it earlier, with a verdict of its own.
bool IsKnownType(char type) {
  return type == 'C' || type == 'N' || type == 'F' || type == 'L' || type == 'D';
}

FieldType MappedType(char type) {
  switch (type) {
    case 'N':
    case 'F':
      return FieldType::kNumeric;
    case 'L':
      return FieldType::kLogical;
    case 'D':
      return FieldType::kDate;
    default:
      return FieldType::kCharacter;
  }
}

// Needs a whole descriptor. The field's two offsets are not taken from it; ParseDbaseHeader sums
// them from the widths.
DbaseField ReadDescriptor(std::span<const std::uint8_t> d) {
  DbaseField field;
  std::copy_n(d.begin(), kDbaseNameSize, reinterpret_cast<std::uint8_t*>(field.name.data()));
  field.type = static_cast<char>(d[kTypeOffset]);
  field.width = d[kWidthOffset];
  return field;
}

bool IsBlank(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\0'; });
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A date byte as the buffer shows it: printable ASCII, anything else '?'.
char DateCharacter(char c) {
  return c >= ' ' && c < 0x7F ? c : '?';
}

// "YYYYMMDD" → "YY/MM/DD" into dst (8 bytes).
void DecodeDate(std::string_view src, char* dst) {
  // The size test also catches the empty view FieldSource returns for a field outside the value
  // bytes, which then reads as a blank date.
  if (src.size() != kDbaseDateWidth || IsBlank(src)) {
    std::memcpy(dst, kBlankDate.data(), kBlankDate.size());
    return;
  }
  // "19930705" becomes "93/07/05": the century is dropped here, and EncodeDate has to find it
  // again.
  const char text[8] = {src[2], src[3], '/', src[4], src[5], '/', src[6], src[7]};
  for (std::size_t i = 0; i < 8; ++i) dst[i] = i == 2 || i == 5 ? '/' : DateCharacter(text[i]);
}

// Field `field`'s value text from its width bytes into dst (room for
// width bytes) → the bytes written.
std::size_t DecodeField(const DbaseField& field, TextEncoding encoding, std::string_view src,
                        char* dst) {
  switch (field.type) {
    // A date takes eight bytes of dst whatever the size of src.
    case 'D':
      DecodeDate(src, dst);
      return kDbaseDateWidth;
    case 'C': {
      // Trailing blanks and NULs are padding in a character field, while leading blanks belong to
      // the text. The other types keep all their blanks, so a right-aligned number stays aligned.
      std::size_t end = src.size();
      while (end > 0 && (src[end - 1] == ' ' || src[end - 1] == '\0')) --end;
      return codec::ToJohab(encoding, src.substr(0, end), dst);
    }
    default:
      return codec::ToJohab(encoding, src, dst);
  }
}

// The text the buffer holds for the field's bytes `src`: up to its first NUL.
std::string FieldText(const DbaseField& field, TextEncoding encoding, std::string_view src) {
  // At least eight bytes, because DecodeDate writes that many even for a narrower field.
  std::string text(std::max<std::size_t>(field.width, kDbaseDateWidth), '\0');
  text.resize(DecodeField(field, encoding, src, text.data()));
  text.resize(std::min(text.size(), text.find('\0')));
  return text;
}

std::string_view FieldSource(const DbaseField& field, std::span<const char> values) {
  // An empty view also means "no old bytes" to EncodeDbaseField, since its size differs from the
  // field's width.
  if (static_cast<std::size_t>(field.offset) + field.width > values.size()) return {};
  return {values.data() + field.offset, field.width};
}

// The date text's eight file bytes into `out`, the century taken from
// `old` when its year digits are the text's.
FieldStore EncodeDate(std::string_view text, std::string_view old, char* out) {
  char t[8];
  // Short text is filled up with blanks and anything past eight characters is ignored. Positions 2
  // and 5 are taken as separators without being looked at.
  const std::size_t n = std::min<std::size_t>(text.size(), sizeof t);
  std::memcpy(t, text.data(), n);
  std::memset(t + n, ' ', sizeof t - n);
  const char digits[6] = {t[0], t[1], t[3], t[4], t[6], t[7]};
  // This also refuses the '?' that DecodeDate shows for an unprintable byte, so such a date can go
  // back only unchanged, by the comparison in EncodeDbaseField.
  if (std::any_of(std::begin(digits), std::end(digits),
                  [](char c) { return c != ' ' && !IsDigit(c); }))
    return FieldStore::kUnencodable;
  if (IsBlank(std::string_view(digits, sizeof digits))) {
    std::memset(out, ' ', kDbaseDateWidth);
    return FieldStore::kFits;
  }
  // The century stays blank when either year digit is blank, so a partly filled date is stored
  // without an invented century.
  char century[2] = {' ', ' '};
  if (IsDigit(t[0]) && IsDigit(t[1])) {
    // With old bytes "18930705" and the text "93/07/06" the result is "18930706"; without this the
    // edit would move the date to 1993.
    const bool same_year = old.size() == kDbaseDateWidth && IsDigit(old[0]) && IsDigit(old[1]) &&
                           old[2] == t[0] && old[3] == t[1];
    if (same_year) {
      century[0] = old[0];
      century[1] = old[1];
    } else {
      // The window is 1950 to 2049: "49" becomes 2049 and "50" becomes 1950.
      century[0] = t[0] < '5' ? '2' : '1';
      century[1] = t[0] < '5' ? '0' : '9';
    }
  }
  std::memcpy(out, century, sizeof century);
  std::memcpy(out + sizeof century, digits, sizeof digits);
  return FieldStore::kFits;
}

}  // namespace

DbaseVerdict ParseDbaseHeader(std::span<const std::uint8_t> bytes, std::uint64_t file_length,
                              DbaseHeader& header) {
  // A refusal can leave the header partly filled: record_count is set only just before the
  // successful return, so callers must go by the verdict.
  header = DbaseHeader{};
  const DbaseVerdict read_error{DbaseRefusal::kRead};
  if (bytes.size() < kDbaseHeadSize || file_length < kDbaseHeadSize) return read_error;
  platform::ByteReader in(bytes);
  header.version = in.U8();
  in.Skip(3);
  const std::uint32_t stored_count = in.U32();
  header.header_length = in.U16();
  header.record_length = in.U16();
  in.Seek(kLanguageDriverOffset);
  header.language_driver = in.U8();
  // Comes before the layout checks, so a memo table is reported as such even when its lengths
  // would be refused.
  if (IsMemoVersion(header.version)) return {DbaseRefusal::kMemo};
  const std::size_t h = header.header_length;
  if (header.version == kDbaseTwoVersion || h > file_length || file_length >= UINT32_MAX)
    return read_error;

  // Descriptors up to the terminator, or up to H in a file without one.
  std::size_t position = kDbaseHeadSize;
  // An H no larger than the fixed head skips the loop, and the test for empty fields then refuses
  // the file.
  while (position < h) {
    // The caller may have passed fewer bytes than the header claims; refusing beats accepting only
    // some of the fields.
    if (position >= bytes.size()) return read_error;
    if (bytes[position] == kDbaseTerminator) break;
    if (position + kDbaseDescriptorSize > h || position + kDbaseDescriptorSize > bytes.size())
      return read_error;
    header.fields.push_back(ReadDescriptor(bytes.subspan(position, kDbaseDescriptorSize)));
    position += kDbaseDescriptorSize;
  }
  if (header.fields.empty()) return read_error;
  // H must be where the descriptors end: the byte after the terminator, or
  // one byte more (a 0x00 after it, as dBASE III and Clipper write it), or
  // 263 more (a Visual FoxPro back link to its database); in a file without
  // a terminator, the end of the last descriptor. Any other H would place
  // record 1 among bytes that are no records.
  const bool terminated = position < h;
  // Cannot go below zero: no descriptor is taken past H, so position is less than H at a
  // terminator and equal to H without one. With a 32-byte head and three 32-byte descriptors the
  // terminator is at 128; H 129 gives 0 and H 130 gives 1.
  const std::size_t beyond = h - (terminated ? position + 1 : position);
  if (beyond != 0 && !(terminated && (beyond == 1 || beyond == kDbaseBacklinkSize)))
    return read_error;
  if (header.fields.size() > static_cast<std::size_t>(kMaxFields))
    return {DbaseRefusal::kTooManyFields};

  // For widths 10 and 8 the file offsets are 0 and 10, the buffer offsets 0 and 10 + kFieldPad.
  std::uint32_t offset = 0, buffer_offset = 0;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    DbaseField& f = header.fields[i];
    const int index = static_cast<int>(i);
    // Tested before the width, so that a memo field gets the memo verdict whatever width it
    // states.
    if (f.type == 'M') return {DbaseRefusal::kMemo, index};
    if (f.width == 0) return read_error;
    if (f.width > kDbaseMaxWidth) return {DbaseRefusal::kTooWide, index};
    if (!IsKnownType(f.type)) return {DbaseRefusal::kFieldType, index};
    if (f.type == 'D' && f.width != kDbaseDateWidth) return read_error;
    // The cast loses nothing in an accepted header: a sum beyond 16 bits cannot equal the 16-bit
    // record length compared below.
    f.offset = static_cast<std::uint16_t>(offset);
    f.buffer_offset = static_cast<std::uint16_t>(buffer_offset);
    offset += f.width;
    buffer_offset += f.width + kFieldPad;
  }
  // The 1 is the deletion flag: widths 10 and 8 need a record length of 19. It also keeps the
  // divisor below from being zero.
  if (header.record_length != offset + 1) return read_error;

  // Records the file holds whole after H; what follows (the end byte,
  // anything a writer left after it) is not part of the table.
  const std::uint64_t whole = (file_length - h) / header.record_length;
  // The smaller count wins: a header that says 100 over room for 97 whole records gives 97, and
  // records beyond the stated count are left out too.
  header.record_count = static_cast<std::uint32_t>(std::min<std::uint64_t>(stored_count, whole));
  return {};
}

Structure DbaseStructure(const DbaseHeader& header, TextEncoding encoding) {
  Structure s;
  const std::size_t n = std::min<std::size_t>(header.fields.size(), kMaxFields);
  s.count = static_cast<std::int16_t>(n);
  for (std::size_t i = 0; i < n; ++i) {
    const DbaseField& f = header.fields[i];
    FieldDef& def = s.fields[i];
    def.type = MappedType(f.type);
    def.width = f.width;
    // A name without a NUL takes the whole name array.
    const auto name_end = std::find(f.name.begin(), f.name.end(), '\0');
    const std::string_view name(f.name.data(), static_cast<std::size_t>(name_end - f.name.begin()));
    SetFieldName(def, codec::ToJohab(encoding, name));
  }
  // Runs last, when the count and all types and widths are in place.
  AssignOffsets(s);
  return s;
}

void DecodeDbaseRecord(const DbaseHeader& header, TextEncoding encoding,
                       std::span<const char> values, std::span<char> buffer) {
  // The fill supplies the NUL that ends each text, as DecodeField writes none, and clears what a
  // previous record left.
  std::fill(buffer.begin(), buffer.end(), '\0');
  for (const DbaseField& f : header.fields) {
    // Buffer offsets rise from field to field, so once one does not fit no later one can.
    if (static_cast<std::size_t>(f.buffer_offset) + f.width + kFieldPad > buffer.size()) return;
    DecodeField(f, encoding, FieldSource(f, values), buffer.data() + f.buffer_offset);
  }
}

FieldStore EncodeDbaseField(const DbaseField& field, TextEncoding encoding, std::string_view text,
                            std::string_view old, std::string& bytes) {
  // Writing the old bytes back keeps what decoding drops or replaces, such as a century, NUL
  // padding or a date byte shown as '?'.
  if (old.size() == field.width && FieldText(field, encoding, old) == text) {
    bytes.assign(old);
    return FieldStore::kFits;
  }
  if (field.type == 'D') {
    // Sized beforehand because EncodeDate writes straight into the string.
    bytes.assign(kDbaseDateWidth, ' ');
    return EncodeDate(text, old, bytes.data());
  }
  const std::optional<std::string> encoded = codec::FromJohab(encoding, text);
  if (!encoded) return FieldStore::kUnencodable;
  // The width counts file bytes, so this can be judged only after conversion: four Hangul
  // syllables are 8 bytes in Johab but 12 in UTF-8, too many for a width of 10.
  if (encoded->size() > field.width) return FieldStore::kTooLong;
  bytes = *encoded;
  // Blanks go on the right for numbers as well; any alignment must already be in the text.
  bytes.resize(field.width, ' ');
  return FieldStore::kFits;
}

FieldStore EncodeDbaseRecord(const DbaseHeader& header, TextEncoding encoding,
                             std::span<const char> buffer, std::span<char> values) {
  // All fields are encoded here before one is copied, so a refusal leaves the old record in
  // `values` whole.
  std::vector<std::string> fields(header.fields.size());
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const DbaseField& f = header.fields[i];
    const std::size_t room = static_cast<std::size_t>(f.width) + kFieldPad;
    if (f.buffer_offset + room > buffer.size() || f.offset + f.width > values.size())
      return FieldStore::kTooLong;
    const std::string_view slot(buffer.data() + f.buffer_offset, room);
    // A slot without a NUL is taken in full, pad included.
    const std::string_view text = slot.substr(0, std::min(slot.size(), slot.find('\0')));
    const FieldStore verdict =
        EncodeDbaseField(f, encoding, text, FieldSource(f, values), fields[i]);
    if (verdict != FieldStore::kFits) return verdict;
  }
  for (std::size_t i = 0; i < header.fields.size(); ++i)
    std::memcpy(values.data() + header.fields[i].offset, fields[i].data(), fields[i].size());
  return FieldStore::kFits;
}

NewDbaseRecordEncoder::NewDbaseRecordEncoder(const DbaseHeader& header, TextEncoding encoding)
    : header_(header), encoding_(encoding) {
  // Kept by field index: a blank character field reads "", a blank date "  /  /  " and a blank
  // number as blanks over its width.
  for (const DbaseField& f : header.fields)
    blank_texts_.push_back(FieldText(f, encoding, std::string(f.width, ' ')));
}

// Unlike EncodeDbaseRecord this goes on after a failed field, so that `sizes` gets an entry for
// each one, and returns the first failure. `values` is written on the way and is a complete record
// only when the result is kFits.
FieldStore NewDbaseRecordEncoder::Encode(std::span<const char> buffer, std::span<char> values,
                                         DbaseFieldSizes& sizes) const {
  FieldStore first = FieldStore::kFits;
  const auto failed = [&first](FieldStore verdict) {
    if (first == FieldStore::kFits) first = verdict;
  };
  for (std::size_t i = 0; i < header_.fields.size(); ++i) {
    const DbaseField& f = header_.fields[i];
    const std::size_t room = static_cast<std::size_t>(f.width) + kFieldPad;
    if (f.buffer_offset + room > buffer.size() || f.offset + f.width > values.size()) {
      sizes[i] = std::nullopt;
      failed(FieldStore::kTooLong);
      continue;
    }
    const char* slot = buffer.data() + f.buffer_offset;
    const std::string_view text(slot, strnlen(slot, room));
    char* out = values.data() + f.offset;
    std::size_t n = 0;
    // Size 0 with n still 0 makes the memset below blank the whole field.
    if (text == blank_texts_[i]) {
      sizes[i] = 0;
    } else if (f.type == 'D') {
      char date[kDbaseDateWidth];
      // Without old bytes the century always comes from the 1950 to 2049 window.
      const FieldStore verdict = EncodeDate(text, std::string_view(), date);
      if (verdict != FieldStore::kFits) {
        sizes[i] = std::nullopt;
        failed(verdict);
        continue;
      }
      sizes[i] = kDbaseDateWidth;
      n = std::min<std::size_t>(kDbaseDateWidth, f.width);
      std::memcpy(out, date, n);
    } else {
      // Converts straight into the record, with the field's width as the limit. A size above the
      // width stays in `sizes` although the field fails, which tells too long apart from
      // unencodable (nullopt).
      sizes[i] = codec::FromJohab(encoding_, text, out, f.width);
      if (!sizes[i]) {
        failed(FieldStore::kUnencodable);
        continue;
      }
      if (*sizes[i] > f.width) {
        failed(FieldStore::kTooLong);
        continue;
      }
      n = *sizes[i];
    }
    // Overwrites whatever the caller's buffer held behind the text; failed fields never get here.
    std::memset(out + n, ' ', f.width - n);
  }
  return first;
}

}  // namespace tables
