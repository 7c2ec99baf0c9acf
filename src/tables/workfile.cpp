/*
 * Keeps the process-wide work file record and gives access to its state and to the fields of
 * record buffers. Callers change the record directly through Work(), and ResetWorkFile closes its
 * handle and puts the defaults back. The field helpers take their offsets from the current
 * structure, so a buffer must belong to the table now loaded.
 */
#include "tables/workfile.h"

#include <algorithm>
#include <cstring>

#include "platform/dos.h"
#include "platform/johab.h"
#include "tables/field_values.h"

namespace tables {

namespace {

WorkFile work;

}  // namespace

WorkFile& Work() {
  return work;
}

void ResetWorkFile() {
  if (work.file >= 0) platform::dos::Close(work.file);
  work = WorkFile{};
}

bool WorkFileReadOnly() {
  return work.open && work.read_only;
}

WorkHandle OpenWorkHandle(std::string_view name) {
  WorkHandle opened;
  opened.handle = platform::dos::Open(name, kWorkFileMode);
  if (opened.handle >= 0) return opened;
  // Set before the second open is tried, so it is true even when that fails as well; handle tells
  // whether the file opened.
  opened.read_only = true;
  opened.held_elsewhere = platform::dos::HeldByAnother(name);
  opened.handle = platform::dos::Open(name, platform::dos::kReadOnly);
  return opened;
}

bool WorkFileSet() {
  return work.open;
}

std::string_view WorkFileLabel() {
  if (work.open) return work.name;
  return "작업화일 없음"_jb;
}

std::uint32_t RecordsOnDisk(const WorkFile& w) {
  // The length test also keeps the unsigned subtraction from wrapping. With D = 100, S = 20 and a
  // length of 165 the result is 3: a partial slot is not counted.
  if (w.stride == 0 || w.file_length <= w.data_start) return 0;
  return (w.file_length - w.data_start) / w.stride;
}

FieldDef& CurrentField() {
  return work.structure
      .fields[static_cast<std::size_t>(std::clamp(work.current_field, 0, kMaxFields - 1))];
}

FieldType CurrentFieldType() {
  return CurrentField().type;
}

RecordBuffer NewRecordBuffer() {
  return RecordBuffer(work.record_length, '\0');
}

std::span<char> FieldBytes(RecordBuffer& buffer, int field) {
  const auto [offset, size] = FieldPlaceIn(work.structure, buffer.size(), field);
  return std::span<char>(buffer).subspan(offset, size);
}

std::span<const char> FieldBytes(const RecordBuffer& buffer, int field) {
  const auto [offset, size] = FieldPlaceIn(work.structure, buffer.size(), field);
  return std::span<const char>(buffer).subspan(offset, size);
}

std::string_view FieldText(const RecordBuffer& buffer, int field) {
  const auto bytes = FieldBytes(buffer, field);
  const auto end = std::find(bytes.begin(), bytes.end(), '\0');
  return {bytes.data(), static_cast<std::size_t>(end - bytes.begin())};
}

void SetFieldText(RecordBuffer& buffer, int field, std::string_view text) {
  const auto bytes = FieldBytes(buffer, field);
  if (bytes.empty()) return;
  // The pad bytes stay NUL, so FieldText finds an end even when the text fills the whole width.
  const std::size_t width = bytes.size() - kFieldPad;
  const std::size_t n = JohabPrefixLength(text, width);
  std::fill(bytes.begin(), bytes.end(), '\0');
  std::memcpy(bytes.data(), text.data(), n);
}

bool IsMarkedDeleted(std::uint32_t record) {
  // 0 marks a free slot in the table, so without this test record 0 would be found there.
  return record != 0 &&
         std::find(work.deleted.begin(), work.deleted.end(), record) != work.deleted.end();
}

}  // namespace tables
