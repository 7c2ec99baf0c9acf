/*
 * Converts table headers between file bytes and MoxHeader, and updates the record count in place.
 * ParseHeader works on bytes alone and accepts two layouts; ReadHeader feeds it from an open file
 * and moves on to the first record. EncodeHeader and WriteHeader go the other way and produce the
 * current layout only. Both directions hand back the offset of the count, and the count functions
 * at the end choose between 16 and 32 bits by that offset alone.
 */
#include "tables/mox_format.h"

#include <algorithm>

#include "platform/byte_order.h"
#include "platform/dos.h"
#include "tables/field_values.h"

namespace tables {

namespace {

namespace dos = platform::dos;

constexpr std::size_t kLayoutByteOffset = kMoxSignature.size();  // 18
constexpr std::size_t kTitleOffset = kLayoutByteOffset + 1;      // 19
constexpr std::size_t kHeadReserved = 20;
constexpr std::uint32_t kMaxOlderCount16 = 0x7FFF;

// Takes all `size` bytes even after the NUL, so that the reader stands at the next header field
// afterwards.
std::string TextUpToNul(platform::ByteReader& in, std::size_t size) {
  std::string text;
  bool ended = false;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(in.U8());
    if (c == '\0') ended = true;
    if (!ended) text.push_back(c);
  }
  return text;
}

bool NameTerminated(const FieldDef& field) {
  return std::find(field.name.begin(), field.name.end(), '\0') != field.name.end();
}

// Fields must lie back to back, each taking its width plus kFieldPad. Widths 10 and 5 need offsets
// 0 and 14 and give a record length of 23. The type is compared as an integer because the value
// comes from the file and may match no enumerator.
bool FieldValid(const FieldDef& field, std::uint32_t expected_offset) {
  const auto type = static_cast<int>(field.type);
  return field.offset == expected_offset && field.width >= 1 && field.width <= kMaxFieldWidth &&
         type >= static_cast<int>(FieldType::kCharacter) &&
         type <= static_cast<int>(FieldType::kComputed) && NameTerminated(field);
}

}  // namespace

std::array<std::uint16_t, kPasswordWords> PasswordWords(std::string_view password,
                                                        std::uint16_t record_length) {
  std::array<std::uint16_t, kPasswordWords> words{};
  const std::size_t n = std::min(password.size(), kPasswordWords);
  for (std::size_t i = 0; i < n; ++i) {
    // The cast to int8_t makes bytes from 0x80 up negative whether or not char is signed on the
    // platform. With record length 100, byte 0xB0 is -80 and its word is 20; byte 0x41 gives 165.
    const auto widened = static_cast<std::int16_t>(static_cast<std::int8_t>(password[i]));
    words[i] = static_cast<std::uint16_t>(static_cast<std::uint16_t>(widened) + record_length);
  }
  return words;
}

std::string PasswordFromWords(std::span<const std::uint16_t> words, std::uint16_t record_length) {
  std::string password;
  for (std::size_t i = 0; i < words.size() && i < kPasswordWords; ++i) {
    if (words[i] == 0) break;
    // Undoes the addition modulo 65536 and keeps the low byte: word 20 with record length 100
    // gives 0xFFB0, hence 0xB0.
    password.push_back(
        static_cast<char>(static_cast<std::uint16_t>(words[i] - record_length) & 0xFF));
  }
  return password;
}

namespace {

HeaderStatus Fail(MoxHeader& header, HeaderFault fault, int field = -1) {
  header.fault = fault;
  header.fault_field = field;
  // Only a header that is cut off counts as kShort. A file too short for its records is
  // kShortFile, which maps to kInvalid.
  return fault == HeaderFault::kShortHeader ? HeaderStatus::kShort : HeaderStatus::kInvalid;
}

}  // namespace

HeaderStatus ParseHeader(std::span<const std::uint8_t> bytes, std::uint64_t file_length,
                         MoxHeader& header) {
  header = MoxHeader{};
  platform::ByteReader in(bytes);
  std::int16_t n = 0;
  // Byte 18 alone decides the layout; the signature text is not compared. Input of 18 bytes or
  // fewer is taken as the older layout.
  header.older_layout =
      !(bytes.size() > kLayoutByteOffset && bytes[kLayoutByteOffset] == kMoxLayoutByte);
  if (!header.older_layout) {
    in.Seek(kTitleOffset);
    header.title = TextUpToNul(in, kTitleSize);
    std::array<std::uint16_t, kPasswordWords> words{};
    for (auto& w : words) w = in.U16();
    header.record_length = in.U16();
    // The password words come before the record length they were encoded with, so decoding waits
    // until both have been read.
    if (in.Short()) return Fail(header, HeaderFault::kShortHeader);
    header.password = PasswordFromWords(words, header.record_length);
    n = in.I16();
    header.reserved_word = in.I16();
    // Noted just before the count is read: 87 in this layout, 6 in the older one. WriteRecordCount
    // later relies on the value to pick the width.
    header.count_offset = static_cast<std::uint32_t>(in.Position());
    header.record_count = in.U32();
    in.Skip(kHeadReserved);
  } else {
    header.record_length = in.U16();
    n = in.I16();
    header.reserved_word = in.I16();
    header.count_offset = static_cast<std::uint32_t>(in.Position());
    // A negative count widens to 4294934528 or more, so if the other checks pass it ends as
    // kTooLarge.
    header.record_count = static_cast<std::uint32_t>(static_cast<std::int32_t>(in.I16()));
  }
  if (in.Short()) return Fail(header, HeaderFault::kShortHeader);
  // Has to come before the loop, which uses n as its bound when indexing the field array.
  if (n < 1 || n > kMaxFields) return Fail(header, HeaderFault::kFieldCount);

  std::uint32_t sum = 0;
  for (int i = 0; i < n; ++i) {
    // Checked ahead of subspan and first, whose behaviour is undefined when too few bytes remain.
    if (!in.Has(kFieldDefSize)) return Fail(header, HeaderFault::kShortHeader);
    const auto at = bytes.subspan(in.Position()).first<kFieldDefSize>();
    // Stored before it is checked, so after a kField fault the caller can still look at the
    // offending descriptor through fault_field.
    header.structure.fields[i] = DecodeFieldDef(at);
    in.Skip(kFieldDefSize);
    if (!FieldValid(header.structure.fields[i], sum)) return Fail(header, HeaderFault::kField, i);
    sum += static_cast<std::uint32_t>(header.structure.fields[i].width + kFieldPad);
  }
  if (!header.older_layout) in.Skip(kTailReserved);
  if (in.Short()) return Fail(header, HeaderFault::kShortHeader);
  header.data_start = static_cast<std::uint32_t>(in.Position());
  // Set only once all n descriptors have passed; after an earlier fault the count does not cover
  // the fields already decoded.
  header.structure.count = n;
  if (header.record_length != sum) return Fail(header, HeaderFault::kRecordLength);
  if (file_length < header.data_start) return Fail(header, HeaderFault::kShortHeader);
  // Computed in 64 bits because the product can pass 32: 5,000,000 records of 896 bytes are
  // 4,480,000,000 bytes, which would wrap to 185,032,704 and look like a small table.
  const std::uint64_t expected =
      header.data_start + static_cast<std::uint64_t>(header.record_count) * header.record_length;
  // File offsets are 32-bit: a table must end below 4 GiB. Bytes after the
  // last counted record are what an append left when it was cut off before
  // its count was written: they are not part of the table, and the next
  // append writes over them.
  if (expected > UINT32_MAX) return Fail(header, HeaderFault::kTooLarge);
  if (file_length < expected) return Fail(header, HeaderFault::kShortFile);
  return HeaderStatus::kOk;
}

HeaderStatus ReadHeader(int handle, MoxHeader& header) {
  header = MoxHeader{};
  const long length = dos::FileLength(handle);
  // Seek and read errors also come back as kShort, but with header.fault still at kNone, which
  // sets them apart from a header that is really cut off.
  if (length < 0 || dos::Seek(handle, 0, dos::kSeekSet) != 0) return HeaderStatus::kShort;
  std::vector<std::uint8_t> bytes(
      std::min<std::size_t>(static_cast<std::size_t>(length), kMaxHeaderSize));
  const long got = dos::Read(handle, bytes.data(), static_cast<long>(bytes.size()));
  if (got < 0) return HeaderStatus::kShort;
  // Trimmed to what was read, so that the parser sees a partial read as a short header and not as
  // zero bytes.
  bytes.resize(static_cast<std::size_t>(got));
  const HeaderStatus status = ParseHeader(bytes, static_cast<std::uint64_t>(length), header);
  if (status == HeaderStatus::kOk && dos::Seek(handle, header.data_start, dos::kSeekSet) < 0)
    return HeaderStatus::kShort;
  return status;
}

std::vector<std::uint8_t> EncodeHeader(const Structure& structure, std::uint16_t record_length,
                                       std::int16_t reserved_word, std::uint32_t record_count,
                                       std::string_view title, std::string_view password) {
  // The clamp keeps the descriptor loop inside the field array. The record length is written as
  // passed in, and ParseHeader refuses the result unless it equals the sum of the padded widths.
  const int n = std::clamp<int>(structure.count, 0, kMaxFields);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(MoxDataStart(n));
  platform::ByteWriter out(bytes);
  for (char c : kMoxSignature) out.U8(static_cast<std::uint8_t>(c));
  out.U8(kMoxLayoutByte);
  // The text may be cut, and zeros fill the rest, so the title takes exactly kTitleSize bytes and
  // the later offsets stay fixed.
  const std::size_t title_length = JohabPrefixLength(title, kTitleSize);
  for (std::size_t i = 0; i < title_length; ++i) out.U8(static_cast<std::uint8_t>(title[i]));
  out.Zeros(kTitleSize - title_length);
  const std::size_t password_length = JohabPrefixLength(password, kPasswordWords);
  for (auto w : PasswordWords(password.substr(0, password_length), record_length)) out.U16(w);
  out.U16(record_length);
  out.I16(static_cast<std::int16_t>(n));
  out.I16(reserved_word);
  out.U32(record_count);
  out.Zeros(kHeadReserved);
  for (int i = 0; i < n; ++i) out.Bytes(EncodeFieldDef(structure.fields[i]));
  out.Zeros(kTailReserved);
  return bytes;
}

bool WriteHeader(int handle, const Structure& structure, std::uint16_t record_length,
                 std::int16_t reserved_word, std::uint32_t record_count, std::string_view title,
                 std::string_view password, HeaderPlacement& placement) {
  const auto bytes =
      EncodeHeader(structure, record_length, reserved_word, record_count, title, password);
  if (dos::Seek(handle, 0, dos::kSeekSet) != 0) return false;
  const long size = static_cast<long>(bytes.size());
  if (dos::Write(handle, bytes.data(), size) != size || !dos::Flush(handle)) return false;
  // Filled in only after the write and flush succeed; on failure the caller's placement keeps its
  // old values.
  placement.count_offset = kCountOffset;
  placement.data_start = static_cast<std::uint32_t>(bytes.size());
  return true;
}

bool CountFits(std::uint32_t count_offset, std::uint32_t record_count) {
  // The older count is read back as a signed 16-bit number, so 32767 is the largest that survives;
  // 32768 would return as 4294934528.
  return count_offset != kOlderCountOffset || record_count <= kMaxOlderCount16;
}

std::vector<std::uint8_t> EncodeRecordCount(std::uint32_t count_offset,
                                            std::uint32_t record_count) {
  std::vector<std::uint8_t> bytes;
  platform::ByteWriter out(bytes);
  // The 16-bit branch drops the high bits without notice, so CountFits has to be asked first, as
  // WriteRecordCount does.
  if (count_offset == kOlderCountOffset)
    out.U16(static_cast<std::uint16_t>(record_count));
  else
    out.U32(record_count);
  return bytes;
}

int WriteRecordCount(int handle, std::uint32_t count_offset, std::uint32_t record_count) {
  if (!CountFits(count_offset, record_count)) return -1;
  const std::vector<std::uint8_t> bytes = EncodeRecordCount(count_offset, record_count);
  const long position = dos::Seek(handle, 0, dos::kSeekCur);
  if (position < 0 || dos::Seek(handle, count_offset, dos::kSeekSet) < 0) return -1;
  const long size = static_cast<long>(bytes.size());
  const bool written = dos::Write(handle, bytes.data(), size) == size && dos::Flush(handle);
  // Kept out of the expression above so that the position is put back even when the write failed.
  // A failure of either step gives -1.
  const bool restored = dos::Seek(handle, position, dos::kSeekSet) == position;
  return written && restored ? 1 : -1;
}

}  // namespace tables
