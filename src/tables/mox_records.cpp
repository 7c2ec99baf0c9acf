#include "tables/mox_records.h"

#include <algorithm>
#include <vector>

#include "platform/dos.h"
#include "tables/mox_format.h"

namespace tables {

namespace {

namespace dos = platform::dos;

// While rewrites are batched, the slots of the last window read are held:
// a rewrite of one of its records changes them there, and the changed span
// goes to the file in one write (marks in between as the file had them)
// when another window is read, another record is written or the batch ends.
struct HeldSlots {
  std::uint64_t position = 0;  // of the first slot's mark
  std::uint32_t first = 0;     // its record
  std::vector<char> slots;
  std::size_t low = 0, high = 0;  // the changed span
  bool failed = false;            // a held write that could not be made
};

HeldSlots& Held() {
  static HeldSlots held;
  return held;
}

int WriteHeld(WorkFile& w) {
  HeldSlots& h = Held();
  bool ok = !h.failed;
  if (h.high > h.low)
    ok = ok && dos::SeekTo(w.file, h.position + h.low) &&
         dos::Write(w.file, h.slots.data() + h.low, static_cast<long>(h.high - h.low)) ==
             static_cast<long>(h.high - h.low);
  h = HeldSlots{};
  return ok ? 1 : 0;
}

// The ten slots are read in one go from the mark of the first record on:
// each slot is a mark byte and then L - 1 value bytes. A slot the file does
// not hold completely ends the window. A record found marked goes into slot
// i of the deleted table.
void ReadWindow(WorkFile& w, std::uint32_t first) {
  if (w.rewrites_batched && WriteHeld(w) != 1) Held().failed = true;
  w.window.nodes.clear();
  const std::size_t length = w.record_length;
  const std::uint64_t position = RecordPosition(w.data_start, w.stride, first);
  if (length == 0 || position == 0 || !dos::SeekTo(w.file, position - 1)) return;
  std::vector<char> slots(length * kWindowSize);
  const long got = dos::Read(w.file, slots.data(), static_cast<long>(slots.size()));
  const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / length : 0;
  for (std::size_t i = 0; i < whole; ++i) {
    const char* slot = slots.data() + i * length;
    RecordNode& node = w.window.Append(first + static_cast<std::uint32_t>(i), length);
    std::copy(slot + 1, slot + length, node.buffer.begin());
    if (slot[0] == kDeletedMark) w.deleted[i] = node.record;
  }
  if (w.rewrites_batched && whole > 0) {
    HeldSlots& h = Held();
    h.position = position - 1;
    h.first = first;
    h.slots.assign(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(whole * length));
  }
}

// The value bytes only: the byte after them is the next record's mark.
int Rewrite(WorkFile& w, std::uint32_t record, const RecordBuffer& buffer) {
  const long size = static_cast<long>(w.record_length) - 1;
  HeldSlots& h = Held();
  const std::size_t length = w.record_length;
  if (w.rewrites_batched && record >= h.first && !h.slots.empty() &&
      (record - h.first + 1) * length <= h.slots.size()) {
    const std::size_t at = (record - h.first) * length + 1;
    std::copy(buffer.begin(), buffer.begin() + size,
              h.slots.begin() + static_cast<std::ptrdiff_t>(at));
    h.low = h.high > h.low ? std::min(h.low, at) : at;
    h.high = std::max(h.high, at + static_cast<std::size_t>(size));
    return 1;
  }
  if (w.rewrites_batched && WriteHeld(w) != 1) return 0;
  if (!dos::SeekTo(w.file, RecordPosition(w.data_start, w.stride, record))) return 0;
  return dos::Write(w.file, buffer.data(), size) == size &&
                 (w.rewrites_batched || dos::Flush(w.file))
             ? 1
             : 0;
}

// The whole L bytes in the slot after the last whole record (over whatever
// a torn earlier write left there): the buffer's last byte (NUL) becomes the
// clear mark of the next slot. The record is on disk before the count that
// covers it.
int Append(WorkFile& w, const RecordBuffer& buffer) {
  if (w.rewrites_batched && WriteHeld(w) != 1) return 0;
  const long size = static_cast<long>(w.record_length);
  const std::uint64_t position = RecordPosition(w.data_start, w.stride, w.record_count);
  if (!dos::SeekTo(w.file, position)) return 0;
  if (dos::Write(w.file, buffer.data(), size) != size || !dos::Flush(w.file)) return 0;
  w.file_length = static_cast<std::uint32_t>(position + static_cast<std::uint64_t>(size));
  return WriteRecordCount(w.file, w.count_offset, w.record_count) == 1 ? 1 : 0;
}

}  // namespace

const RecordFormat kMoxRecords = {&ReadWindow, &Rewrite, &Append, &WriteHeld};

}  // namespace tables
