// How the reorganising commands (sort, merge, split) see a data file: its
// header, then N record slots of L bytes each (the deletion mark, then the
// L - 1 value bytes), then the zero mark slot behind the last record. They
// read the input through a positioned read and write the output in one
// sequential stream, so the same engines serve the menu commands (DOS
// handles) and the command-line companion (host files).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tables {

struct TableLayout {
  std::uint32_t header_size = 0;   // D - 1: everything before record 1's mark
  std::uint32_t slot_size = 0;     // L
  std::uint32_t record_count = 0;  // N, as the header counts them
};

// Reads exactly out.size() bytes at the position → false when it cannot.
using ReadAt = std::function<bool(std::uint64_t position, std::span<std::uint8_t> out)>;
// Appends all the bytes to the output → false on any failure.
using WriteBytes = std::function<bool(std::span<const std::uint8_t> bytes)>;

// Where slot k (from 0) starts.
inline std::uint64_t SlotPosition(const TableLayout& t, std::uint64_t k) {
  return t.header_size + k * t.slot_size;
}

// Collects output bytes and hands them on in large pieces.
class BufferedWriter {
 public:
  explicit BufferedWriter(const WriteBytes& write, std::size_t capacity = 1 << 20);
  bool Put(std::span<const std::uint8_t> bytes);
  bool Flush();

 private:
  const WriteBytes& write_;
  std::vector<std::uint8_t> buffer_;
  std::size_t capacity_;
};

// Reads the slots of a table in order, a large piece at a time.
class SlotReader {
 public:
  SlotReader(const ReadAt& read, const TableLayout& layout, std::size_t capacity = 1 << 20);
  // The next slot, or an empty span at the end; `failed()` tells a read error from the end.
  std::span<const std::uint8_t> Next();
  bool failed() const { return failed_; }

 private:
  const ReadAt& read_;
  TableLayout layout_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t next_slot_ = 0;     // the slot Next returns next
  std::uint64_t buffer_first_ = 0;  // the slot at the buffer's start
  std::uint64_t buffer_slots_ = 0;
  std::size_t slots_per_fill_;
  bool failed_ = false;
};

// The header bytes, the slots of `records` and the zero mark slot behind
// them: the fixed frame of every output.
bool CopyHeader(const ReadAt& read, const TableLayout& layout, BufferedWriter& out);
bool PutEndMark(BufferedWriter& out);

}  // namespace tables
