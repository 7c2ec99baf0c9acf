#include "tables/dbase_records.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "tables/mox_format.h"

namespace tables {

namespace {

namespace dos = platform::dos;

DbaseTable table;

// Up to ten records from `first` on, read in one go from its flag byte;
// never past the last record the table holds. A record found flagged '*'
// goes into slot i of the deleted table.
void ReadWindow(WorkFile& w, std::uint32_t first) {
  w.window.Clear();
  const std::uint32_t total = RecordsOnDisk(w);
  if (first < 1 || first > total || w.stride == 0) return;
  const std::uint32_t count = std::min<std::uint32_t>(kWindowSize, total - first + 1);
  const std::size_t stride = w.stride;
  const std::uint64_t position = RecordPosition(w.data_start, w.stride, first);
  if (!dos::SeekTo(w.file, position - 1)) return;
  std::vector<char> slots(stride * count);
  const long got = dos::Read(w.file, slots.data(), static_cast<long>(slots.size()));
  const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / stride : 0;
  for (std::size_t i = 0; i < whole; ++i) {
    const char* slot = slots.data() + i * stride;
    RecordNode& node = w.window.Append(first + static_cast<std::uint32_t>(i), w.record_length);
    DecodeDbaseRecord(table.header, table.encoding, {slot + 1, stride - 1}, node.buffer);
    if (slot[0] == kDeletedMark) w.deleted[i] = node.record;
  }
}

// The record's value bytes, each field re-encoded over what the file holds
// (an unchanged field keeps its bytes); the flag byte is not touched.
int Rewrite(WorkFile& w, std::uint32_t record, const RecordBuffer& buffer) {
  const std::uint64_t position = RecordPosition(w.data_start, w.stride, record);
  std::vector<char> values(static_cast<std::size_t>(w.stride) - 1);
  const long size = static_cast<long>(values.size());
  if (!dos::ReadAt(w.file, position, values.data(), values.size())) return 0;
  if (EncodeDbaseRecord(table.header, table.encoding, buffer, values) != FieldStore::kFits)
    return 0;
  if (!dos::SeekTo(w.file, position)) return 0;
  return dos::Write(w.file, values.data(), size) == size &&
                 (w.rewrites_batched || dos::Flush(w.file))
             ? 1
             : 0;
}

// The flag, the values and the end byte over the old end byte (or whatever
// followed the last whole record), then the count as the 32-bit value it is.
int Append(WorkFile& w, const RecordBuffer& buffer) {
  const std::size_t stride = w.stride;
  std::vector<char> bytes(stride + 1, ' ');
  bytes[0] = kDbaseValidFlag;
  bytes[stride] = static_cast<char>(kDbaseEndByte);
  if (EncodeDbaseRecord(table.header, table.encoding, buffer,
                        std::span<char>(bytes.data() + 1, stride - 1)) != FieldStore::kFits)
    return 0;
  const std::uint64_t position = RecordPosition(w.data_start, w.stride, w.record_count);
  const long size = static_cast<long>(bytes.size());
  if (!dos::SeekTo(w.file, position - 1)) return 0;
  if (dos::Write(w.file, bytes.data(), size) != size || !dos::Flush(w.file)) return 0;
  w.file_length = static_cast<std::uint32_t>(position + stride);
  return WriteRecordCount(w.file, w.count_offset, w.record_count) == 1 ? 1 : 0;
}

}  // namespace

const RecordFormat kDbaseRecords = {&ReadWindow, &Rewrite, &Append};

DbaseTable& TheDbaseTable() {
  return table;
}

bool DbaseWorkFile() {
  const WorkFile& w = Work();
  return w.open && w.format == &kDbaseRecords;
}

FieldStore CanStoreFieldText(int field, std::string_view text) {
  if (!DbaseWorkFile() || field < 0 ||
      static_cast<std::size_t>(field) >= table.header.fields.size())
    return FieldStore::kFits;
  const DbaseField& f = table.header.fields[static_cast<std::size_t>(field)];
  std::string bytes;
  return EncodeDbaseField(f, table.encoding, text, std::string(f.width, ' '), bytes);
}

}  // namespace tables
