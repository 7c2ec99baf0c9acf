/*
 * Streams a table's bytes from a positioned read to a sequential write. An output is put together
 * in order: CopyHeader, the record slots through Put, PutEndMark, and a last Flush, without which
 * the buffered tail stays unwritten. Both classes hold references to the callbacks they are given,
 * so those must outlive them.
 */
#include "tables/table_stream.h"

#include <algorithm>

namespace tables {

BufferedWriter::BufferedWriter(const WriteBytes& write, std::size_t capacity)
    : write_(write), capacity_(capacity) {
  buffer_.reserve(capacity);
}

bool BufferedWriter::Put(std::span<const std::uint8_t> bytes) {
  // Older bytes leave first, which keeps the output in order: at capacity 10 with 8 held, 5 more
  // flush the 8 and are then buffered.
  if (buffer_.size() + bytes.size() > capacity_ && !Flush()) return false;
  if (bytes.size() >= capacity_) return write_(bytes);
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return true;
}

bool BufferedWriter::Flush() {
  if (buffer_.empty()) return true;
  const bool ok = write_(buffer_);
  buffer_.clear();
  return ok;
}

SlotReader::SlotReader(const ReadAt& read, const TableLayout& layout, std::size_t capacity)
    : read_(read),
      layout_(layout),
      slots_per_fill_(
          std::max<std::size_t>(1, capacity / std::max<std::uint32_t>(1, layout.slot_size))) {}

// The span points into buffer_, so it is good until a later call refills the buffer.
std::span<const std::uint8_t> SlotReader::Next() {
  if (failed_ || next_slot_ >= layout_.record_count || layout_.slot_size == 0) return {};
  if (next_slot_ >= buffer_first_ + buffer_slots_) {
    buffer_first_ = next_slot_;
    buffer_slots_ = std::min<std::uint64_t>(slots_per_fill_, layout_.record_count - next_slot_);
    buffer_.resize(static_cast<std::size_t>(buffer_slots_) * layout_.slot_size);
    if (!read_(SlotPosition(layout_, buffer_first_), buffer_)) {
      failed_ = true;
      return {};
    }
  }
  const std::size_t at = static_cast<std::size_t>(next_slot_ - buffer_first_) * layout_.slot_size;
  ++next_slot_;
  return std::span<const std::uint8_t>(buffer_).subspan(at, layout_.slot_size);
}

bool CopyHeader(const ReadAt& read, const TableLayout& layout, BufferedWriter& out) {
  std::vector<std::uint8_t> header(layout.header_size);
  return read(0, header) && out.Put(header);
}

bool PutEndMark(BufferedWriter& out) {
  const std::uint8_t zero = 0;
  return out.Put(std::span(&zero, 1));
}

}  // namespace tables
