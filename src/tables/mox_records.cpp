#include "tables/mox_records.h"

#include <algorithm>
#include <vector>

#include "platform/dos.h"
#include "tables/mox_format.h"

namespace tables {

namespace {

namespace dos = platform::dos;

// While rewrites are batched, the slots are read ahead a large piece
// (kHeldBytes) at a time and held: windows inside the piece come from it, a
// rewrite or a mark of one of its records changes it there, and the changed
// span goes to the file in one write (the bytes in between as the file had
// them) when a window outside it is read, a record outside it is written or
// the batch ends. So a walk through the file reads and writes in large
// pieces and sees what it changed.
struct HeldSlots {
  std::uint64_t position = 0;  // of the first slot's mark
  std::uint32_t first = 0;     // its record
  // The piece's whole slots: the first `size` bytes of `room`, which keeps
  // its length from piece to piece (so no piece has its memory cleared first).
  std::vector<char> room;
  std::size_t size = 0;
  bool to_end = false;         // the piece ran to the end of the file
  std::size_t low = 0, high = 0;  // the changed span
  bool failed = false;            // a held write that could not be made
};

constexpr std::size_t kHeldBytes = std::size_t{1} << 20;

HeldSlots& Held() {
  static HeldSlots held;
  return held;
}

// Writes the changed span and has the system start putting it on the disk,
// so that the batch's one sync at the end finds most of the walk written;
// the piece is let go (its room kept for the next).
int WriteHeld(WorkFile& w) {
  HeldSlots& h = Held();
  bool ok = !h.failed;
  if (h.high > h.low) {
    ok = ok && dos::SeekTo(w.file, h.position + h.low) &&
         dos::Write(w.file, h.room.data() + h.low, static_cast<long>(h.high - h.low)) ==
             static_cast<long>(h.high - h.low);
    if (ok) dos::StartWriting(w.file, h.position + h.low, h.high - h.low);
  }
  h.size = 0;
  h.position = h.first = 0;
  h.to_end = false;
  h.low = h.high = 0;
  h.failed = false;
  return ok ? 1 : 0;
}

// The nodes of the window from `whole` slots; a record found marked goes
// into slot i of the deleted table.
void FillWindow(WorkFile& w, std::uint32_t first, const char* slots, std::size_t whole) {
  const std::size_t length = w.record_length;
  for (std::size_t i = 0; i < whole; ++i) {
    const char* slot = slots + i * length;
    const RecordNode& node =
        w.window.AppendValues(first + static_cast<std::uint32_t>(i), {slot + 1, length - 1});
    if (slot[0] == kDeletedMark) w.deleted[i] = node.record;
  }
}

// The window from the held piece, reading the piece that starts at the
// window's first record when the window does not lie in the held one.
void ReadHeldWindow(WorkFile& w, std::uint32_t first, std::uint64_t mark_position) {
  HeldSlots& h = Held();
  const std::size_t length = w.record_length;
  const bool inside = h.size != 0 && first >= h.first && (first - h.first) * length < h.size &&
                      (h.to_end || (first - h.first + kWindowSize) * length <= h.size);
  if (!inside) {
    if (WriteHeld(w) != 1) h.failed = true;
    const std::size_t want = std::max<std::size_t>(kHeldBytes / length, kWindowSize) * length;
    if (h.room.size() < want) h.room.resize(want);
    const long got = dos::SeekTo(w.file, mark_position)
                         ? dos::Read(w.file, h.room.data(), static_cast<long>(want))
                         : -1;
    const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / length : 0;
    h.size = whole * length;
    if (whole == 0) return;
    h.position = mark_position;
    h.first = first;
    h.to_end = static_cast<std::size_t>(got) < want;
  }
  const std::size_t at = (first - h.first) * length;
  FillWindow(w, first, h.room.data() + at,
             std::min<std::size_t>(kWindowSize, (h.size - at) / length));
}

// The ten slots are read in one go from the mark of the first record on:
// each slot is a mark byte and then L - 1 value bytes. A slot the file does
// not hold completely ends the window.
void ReadWindow(WorkFile& w, std::uint32_t first) {
  w.window.Clear();
  const std::size_t length = w.record_length;
  const std::uint64_t position = RecordPosition(w.data_start, w.stride, first);
  if (length == 0 || position == 0) return;
  if (w.rewrites_batched) {
    ReadHeldWindow(w, first, position - 1);
    return;
  }
  if (!dos::SeekTo(w.file, position - 1)) return;
  std::vector<char> slots(length * kWindowSize);
  const long got = dos::Read(w.file, slots.data(), static_cast<long>(slots.size()));
  FillWindow(w, first, slots.data(), got > 0 ? static_cast<std::size_t>(got) / length : 0);
}

// The value bytes only: the byte after them is the next record's mark.
int Rewrite(WorkFile& w, std::uint32_t record, const RecordBuffer& buffer) {
  const long size = static_cast<long>(w.record_length) - 1;
  HeldSlots& h = Held();
  const std::size_t length = w.record_length;
  if (w.rewrites_batched && record >= h.first && h.size != 0 &&
      (record - h.first + 1) * length <= h.size) {
    const std::size_t at = (record - h.first) * length + 1;
    std::copy(buffer.begin(), buffer.begin() + size,
              h.room.begin() + static_cast<std::ptrdiff_t>(at));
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

// The mark is the first byte of the record's slot: one in the held window
// changes the held slots, any other is written in place.
int WriteMark(WorkFile& w, std::uint32_t record, char mark) {
  HeldSlots& h = Held();
  const std::size_t length = w.record_length;
  if (w.rewrites_batched && record >= h.first && h.size != 0 &&
      (record - h.first + 1) * length <= h.size) {
    const std::size_t at = (record - h.first) * length;
    h.room[at] = mark;
    h.low = h.high > h.low ? std::min(h.low, at) : at;
    h.high = std::max(h.high, at + 1);
    return 1;
  }
  if (w.rewrites_batched && WriteHeld(w) != 1) return 0;
  const std::uint64_t position = RecordPosition(w.data_start, w.stride, record) - 1;
  return dos::SeekTo(w.file, position) && dos::Write(w.file, &mark, 1) == 1 &&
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

const RecordFormat kMoxRecords = {&ReadWindow, &Rewrite, &Append, &WriteHeld, &WriteMark};

}  // namespace tables
