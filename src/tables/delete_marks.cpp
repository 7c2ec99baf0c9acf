#include "tables/delete_marks.h"

#include <algorithm>

#include "platform/dos.h"
#include "tables/mox_format.h"
#include "tables/workfile.h"

namespace tables {

namespace {

namespace dos = platform::dos;

// A cleared mark: NUL in a .MOX file, the blank that marks a valid record
// in a dBASE file.
char ClearMark() {
  return Work().dbase ? ' ' : '\0';
}

// Writes `mark` as record k's deletion mark and hands it to the disk (or,
// while rewrites are batched, leaves that to the batch's end).
bool WriteMark(std::uint32_t k, char mark) {
  WorkFile& w = Work();
  if (!w.open || w.read_only || w.file < 0 || k < 1 || k > w.record_count) return false;
  if (w.format != nullptr && w.format->write_mark != nullptr)
    return w.format->write_mark(w, k, mark) == 1;
  const std::uint64_t position = RecordPosition(w.data_start, w.stride, k) - 1;
  return dos::SeekTo(w.file, position) && dos::Write(w.file, &mark, 1) == 1 &&
         (w.rewrites_batched || dos::Flush(w.file));
}

std::uint32_t* SlotOf(std::uint32_t k) {
  auto& table = Work().deleted;
  const auto it = std::find(table.begin(), table.end(), k);
  return it == table.end() ? nullptr : &*it;
}

}  // namespace

int MarkDeleted(std::uint32_t k) {
  if (SlotOf(k) != nullptr) return 0;
  if (!WriteMark(k, kDeletedMark)) return kMarkWriteFailed;
  Work().deleted[0] = k;
  return 1;
}

int Recall(std::uint32_t k) {
  std::uint32_t* slot = SlotOf(k);
  if (k == 0 || slot == nullptr) return 0;
  if (!WriteMark(k, ClearMark())) return kMarkWriteFailed;
  *slot = 0;
  return 1;
}

int ToggleDeleted(std::uint32_t k) {
  if (k == 0) return kMarkWriteFailed;
  if (std::uint32_t* slot = SlotOf(k)) {
    if (!WriteMark(k, ClearMark())) return kMarkWriteFailed;
    *slot = 0;
    return 1;
  }
  if (!WriteMark(k, kDeletedMark)) return kMarkWriteFailed;
  std::uint32_t* empty = SlotOf(0);
  *(empty != nullptr ? empty : &Work().deleted[0]) = k;
  return 1;
}

}  // namespace tables
