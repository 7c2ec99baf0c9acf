/*
 * Converts field descriptors between their 92-byte disk form and FieldDef, and works out where
 * each field's value lies in a record. Decoding and encoding walk the members in the same order,
 * so a change to one must be made in the other. A field takes its width plus kFieldPad bytes:
 * RecordLengthOf sums these, AssignOffsets places the fields by the same sum, and FieldPlaceIn
 * checks a stored offset against the real buffer size.
 */
#include "tables/structure.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"
#include "tables/field_values.h"

namespace tables {

FieldDef DecodeFieldDef(std::span<const std::uint8_t, kFieldDefSize> bytes) {
  platform::ByteReader in(bytes);
  FieldDef f;
  f.offset = in.U16();
  for (auto& c : f.constants) c = in.I16();
  f.type = static_cast<FieldType>(in.I16());
  for (auto& c : f.operators) c = in.I16();
  for (auto& c : f.operands) c = in.I16();
  in.Bytes(f.name);
  f.name_untouched = in.U8();
  in.Bytes(f.reserved_a);
  f.width = in.I16();
  in.Bytes(f.reserved_b);
  f.attribute = in.I16();
  return f;
}

std::array<std::uint8_t, kFieldDefSize> EncodeFieldDef(const FieldDef& f) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kFieldDefSize);
  platform::ByteWriter out(bytes);
  out.U16(f.offset);
  for (auto c : f.constants) out.I16(c);
  out.I16(static_cast<std::int16_t>(f.type));
  for (auto c : f.operators) out.I16(c);
  for (auto c : f.operands) out.I16(c);
  out.Bytes(f.name);
  out.U8(f.name_untouched);
  out.Bytes(f.reserved_a);
  out.I16(f.width);
  out.Bytes(f.reserved_b);
  out.I16(f.attribute);
  // The writes above come to exactly 92 bytes (2+20+2+20+20+13+1+6+2+4+2); more would make the
  // copy run past this array.
  std::array<std::uint8_t, kFieldDefSize> result{};
  std::copy(bytes.begin(), bytes.end(), result.begin());
  return result;
}

std::string_view FieldName(const FieldDef& field) {
  // With no NUL the view covers all 13 bytes. It points into `field`, so it must not outlive it.
  const auto end = std::find(field.name.begin(), field.name.end(), '\0');
  return {field.name.data(), static_cast<std::size_t>(end - field.name.begin())};
}

void SetFieldName(FieldDef& field, std::string_view name) {
  // Clearing first leaves NULs behind a shorter new name, and the 10-byte limit keeps a terminator
  // within the 13.
  field.name.fill('\0');
  const std::size_t n = JohabPrefixLength(name, kMaxFieldNameLength);
  std::memcpy(field.name.data(), name.data(), n);
}

FieldPlace FieldPlaceIn(const Structure& structure, std::size_t record_size, int field) {
  if (field < 0 || field >= structure.count || field >= kMaxFields) return {};
  const FieldDef& f = structure.fields[static_cast<std::size_t>(field)];
  if (f.width < 0) return {};
  const std::size_t bytes = static_cast<std::size_t>(f.width) + kFieldPad;
  // The offset is tested first because the unsigned subtraction would wrap. In a 20-byte record,
  // offset 12 with width 4 needs 8 bytes and just fits; width 5 gives {0, 0}.
  if (f.offset > record_size || record_size - f.offset < bytes) return {};
  return {f.offset, bytes};
}

std::uint32_t RecordLengthOf(const Structure& structure) {
  std::uint32_t sum = 0;
  const int n = std::clamp<int>(structure.count, 0, kMaxFields);
  for (int i = 0; i < n; ++i)
    sum += static_cast<std::uint32_t>(structure.fields[i].width + kFieldPad);
  return sum;
}

void AssignOffsets(Structure& structure) {
  // Widths 10, 8 and 1 give offsets 0, 14 and 26.
  std::uint32_t offset = 0;
  const int n = std::clamp<int>(structure.count, 0, kMaxFields);
  for (int i = 0; i < n; ++i) {
    structure.fields[i].offset = static_cast<std::uint16_t>(offset);
    offset += static_cast<std::uint32_t>(structure.fields[i].width + kFieldPad);
  }
}

}  // namespace tables
