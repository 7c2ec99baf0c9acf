#include "datafile/mox_records.h"

#include <memory>

#include "datafile/mox_format.h"
#include "platform/dos.h"

namespace datafile {

namespace {

namespace dos = platform::dos;

bool SeekTo(int handle, std::uint64_t position) {
  return dos::Seek(handle, static_cast<long>(position), dos::kSeekSet) == static_cast<long>(position);
}

// Each record is read as its mark byte and then its L - 1 value bytes; a
// record whose value bytes cannot all be read ends the window. A record
// found marked goes into slot i of the deleted table.
void ReadWindow(WorkFile& w, std::uint32_t first) {
  w.window.nodes.clear();
  const long value_size = static_cast<long>(w.record_length) - 1;
  const std::uint64_t position = RecordPosition(w.data_start, w.stride, first);
  if (value_size < 0 || position == 0 || !SeekTo(w.file, position - 1)) return;
  RecordNode* previous = nullptr;
  for (int i = 0; i < kWindowSize; ++i) {
    std::uint8_t mark = 0;
    if (dos::Read(w.file, &mark, 1) != 1) break;
    auto node = std::make_unique<RecordNode>();
    node->record = first + static_cast<std::uint32_t>(i);
    node->buffer.assign(w.record_length, '\0');
    if (dos::Read(w.file, node->buffer.data(), value_size) != value_size) break;
    if (mark == kDeletedMark) w.deleted[static_cast<std::size_t>(i)] = node->record;
    node->previous = previous;
    if (previous != nullptr) previous->next = node.get();
    previous = node.get();
    w.window.nodes.push_back(std::move(node));
  }
}

// The value bytes only: the byte after them is the next record's mark.
int Rewrite(WorkFile& w, std::uint32_t record, const RecordBuffer& buffer) {
  const long size = static_cast<long>(w.record_length) - 1;
  if (!SeekTo(w.file, RecordPosition(w.data_start, w.stride, record))) return 0;
  return dos::Write(w.file, buffer.data(), size) == size && dos::Flush(w.file) ? 1 : 0;
}

// The whole L bytes in the slot after the last whole record (over whatever
// a torn earlier write left there): the buffer's last byte (NUL) becomes the
// clear mark of the next slot. The record is on disk before the count that
// covers it.
int Append(WorkFile& w, const RecordBuffer& buffer) {
  const long size = static_cast<long>(w.record_length);
  if (!SeekTo(w.file, RecordPosition(w.data_start, w.stride, w.record_count))) return 0;
  const bool written = dos::Write(w.file, buffer.data(), size) == size && dos::Flush(w.file);
  const long length = dos::FileLength(w.file);
  if (length >= 0) w.file_length = static_cast<std::uint32_t>(length);
  if (!written) return 0;
  return WriteRecordCount(w.file, w.count_offset, w.record_count) == 1 ? 1 : 0;
}

}  // namespace

const RecordFormat kMoxRecords = {&ReadWindow, &Rewrite, &Append};

}  // namespace datafile
