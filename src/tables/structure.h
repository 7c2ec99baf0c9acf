// A table's structure: the field count and up to 14 field descriptors.
//
// Field descriptor, 92 bytes on disk, decoded and encoded field by field:
//
//   offset size  field
//        0    2  uint16  offset of the value inside the record buffer
//        2   20  int16 x 10  formula constants (constant k belongs to operand k)
//       22    2  int16   field type (FieldType)
//       24   20  int16 x 10  formula operator codes, ended by 27
//       44   20  int16 x 10  formula operand codes, ended by 27
//       64   13  name: at most 10 bytes of text, NUL-terminated, NUL-padded
//       77    1  line-editor flag of the name (untouched default name)
//       78    6  reserved: carried over unchanged
//       84    2  int16   width in bytes
//       86    4  reserved: carried over unchanged
//       90    2  int16   attribute: 0 normal, anything else hidden
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "tables/field_rules.h"

namespace tables {

inline constexpr int kMaxFields = 14;
inline constexpr int kFormulaSlots = 10;
inline constexpr std::size_t kFieldDefSize = 92;
inline constexpr std::size_t kFieldNameSize = 13;
inline constexpr int kMaxFieldNameLength = 10;
// Bytes a field takes in the record buffer beyond its width.
inline constexpr int kFieldPad = 4;

// The stored type code. Values outside the five named ones can only come
// from a damaged file, which loading refuses; an unset descriptor holds 0.
enum class FieldType : std::int16_t {
  kCharacter = 1,  // 문자형
  kNumeric = 2,    // 숫자형
  kLogical = 3,    // 논리형
  kDate = 4,       // 날짜형
  kComputed = 5,   // 계산형
};

// The line editor knows the types by the same numbers.
static_assert(static_cast<int>(FieldType::kCharacter) == kCharacterField &&
              static_cast<int>(FieldType::kNumeric) == kNumericField &&
              static_cast<int>(FieldType::kLogical) == kLogicalField &&
              static_cast<int>(FieldType::kDate) == kDateField &&
              static_cast<int>(FieldType::kComputed) == kComputedField);

// The types whose values are numbers: numeric fields and computed ones.
constexpr bool IsNumberType(FieldType type) {
  return type == FieldType::kNumeric || type == FieldType::kComputed;
}

struct FieldDef {
  std::uint16_t offset = 0;
  std::array<std::int16_t, kFormulaSlots> constants{};
  FieldType type{};
  std::array<std::int16_t, kFormulaSlots> operators{};
  std::array<std::int16_t, kFormulaSlots> operands{};
  std::array<char, kFieldNameSize> name{};
  std::uint8_t name_untouched = 0;
  std::array<std::uint8_t, 6> reserved_a{};
  std::int16_t width = 0;
  std::array<std::uint8_t, 4> reserved_b{};
  std::int16_t attribute = 0;

  bool operator==(const FieldDef&) const = default;
};

struct Structure {
  std::int16_t count = 0;  // n, 0 to 14
  std::array<FieldDef, kMaxFields> fields{};
};

FieldDef DecodeFieldDef(std::span<const std::uint8_t, kFieldDefSize> bytes);
std::array<std::uint8_t, kFieldDefSize> EncodeFieldDef(const FieldDef& field);

// The name as text (stops at the first NUL or after 13 bytes).
std::string_view FieldName(const FieldDef& field);
void SetFieldName(FieldDef& field, std::string_view name);  // cut to 10 bytes

// Where field i lies in a record buffer of `record_size` bytes laid out by
// `structure`: its offset and width + 4 bytes, or {0, 0} when the structure
// and the buffer do not agree (no such field, a negative width, or a place
// that runs past the buffer).
struct FieldPlace {
  std::size_t offset = 0;
  std::size_t size = 0;
};
FieldPlace FieldPlaceIn(const Structure& structure, std::size_t record_size, int field);

// Sum over the first `count` fields of (width + 4): the record length L.
std::uint32_t RecordLengthOf(const Structure& structure);
// Sets every field's offset to the running sum of (width + 4) before it.
void AssignOffsets(Structure& structure);

}  // namespace tables
