// Builds small .MOX tables for the tests: n character fields of width 6
// (L = 10n), record r holding "R<r>" in its first field, no record marked.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "tables/mox_format.h"
#include "tables/structure.h"

namespace tables::test_support {

inline Structure SimpleStructure(int fields) {
  Structure s;
  s.count = static_cast<std::int16_t>(fields);
  for (int i = 0; i < fields; ++i) {
    s.fields[i].type = FieldType::kCharacter;
    s.fields[i].width = 6;
    SetFieldName(s.fields[i], "F" + std::to_string(i));
  }
  AssignOffsets(s);
  return s;
}

// A field of StructureOf's table (its name in Johab).
struct TableField {
  const char* name;
  FieldType type;
  int width;
  int attribute = 0;
};

// The fields in order, offsets assigned, each formula list ended at once
// (operators and operands 27).
inline Structure StructureOf(std::span<const TableField> fields) {
  Structure s;
  for (const TableField& f : fields) {
    FieldDef& d = s.fields[static_cast<std::size_t>(s.count++)];
    SetFieldName(d, f.name);
    d.type = f.type;
    d.width = static_cast<std::int16_t>(f.width);
    d.attribute = static_cast<std::int16_t>(f.attribute);
    d.operands.fill(27);
    d.operators.fill(27);
  }
  AssignOffsets(s);
  return s;
}

inline Structure StructureOf(std::initializer_list<TableField> fields) {
  return StructureOf(std::span<const TableField>(fields.begin(), fields.size()));
}

inline void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// The record's L bytes as the file stores them after the previous mark:
// L - 1 value bytes, then the next record's mark (0).
inline std::string RecordSlot(const Structure& s, std::uint32_t r) {
  std::string slot(RecordLengthOf(s), '\0');
  const std::string text = "R" + std::to_string(r);
  slot.replace(0, text.size(), text);
  return slot;
}

enum class Layout { kCurrent, kOlder };

inline std::string TableBytes(int fields, Layout layout, std::uint32_t records,
                              const std::string& password = "") {
  const Structure s = SimpleStructure(fields);
  const auto L = static_cast<std::uint16_t>(RecordLengthOf(s));
  std::string bytes;
  if (layout == Layout::kCurrent) {
    const auto header = EncodeHeader(s, L, 0, records, "TITLE", password);
    bytes.assign(header.begin(), header.end());
  } else {
    PutU16(bytes, L);
    PutU16(bytes, static_cast<std::uint16_t>(fields));
    PutU16(bytes, 0);
    PutU16(bytes, static_cast<std::uint16_t>(records));
    for (int i = 0; i < fields; ++i) {
      const auto d = EncodeFieldDef(s.fields[i]);
      bytes.append(d.begin(), d.end());
    }
    // Record 1's mark is the last descriptor byte (attribute high byte, 0).
  }
  for (std::uint32_t r = 1; r <= records; ++r) bytes += RecordSlot(s, r);
  return bytes;
}

// A current-layout table of `s` (offsets assigned) whose record r holds
// records[r][i] as the text of field i.
inline std::string TableOf(const Structure& s, const std::vector<std::vector<std::string>>& records,
                           const std::string& title = "TITLE") {
  const auto L = static_cast<std::uint16_t>(RecordLengthOf(s));
  const auto header = EncodeHeader(s, L, 0, static_cast<std::uint32_t>(records.size()), title, "");
  std::string bytes(header.begin(), header.end());
  for (const auto& fields : records) {
    std::string slot(L, '\0');
    for (std::size_t i = 0; i < fields.size() && i < static_cast<std::size_t>(s.count); ++i)
      slot.replace(s.fields[i].offset, fields[i].size(), fields[i]);
    bytes += slot;
  }
  return bytes;
}

}  // namespace tables::test_support
