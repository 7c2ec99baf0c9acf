#include "datafile/deletion_mark.h"

#include <algorithm>

#include "datafile/mox_format.h"
#include "datafile/workfile.h"
#include "platform/dos.h"

namespace datafile {

namespace {

namespace dos = platform::dos;

// A cleared mark: NUL in a .MOX file, the blank that marks a valid record
// in a dBASE file.
char ClearMark(const WorkFile& w) {
  return w.dbase ? ' ' : '\0';
}

}  // namespace

int ToggleDeletionMark(std::uint32_t k) {
  WorkFile& w = Work();
  if (!w.open || w.file < 0 || k < 1 || k > w.record_count) return 0;
  auto slot = std::find(w.deleted.begin(), w.deleted.end(), k);
  const bool listed = slot != w.deleted.end();
  const char mark = listed ? ClearMark(w) : kDeletedMark;
  const long position = static_cast<long>(RecordPosition(w.data_start, w.stride, k)) - 1;
  if (dos::Seek(w.file, position, dos::kSeekSet) != position || dos::Write(w.file, &mark, 1) != 1 ||
      !dos::Flush(w.file))
    return 0;
  if (listed) {
    *slot = 0;
  } else {
    slot = std::find(w.deleted.begin(), w.deleted.end(), 0u);
    *(slot != w.deleted.end() ? slot : w.deleted.begin()) = k;
  }
  return 1;
}

}  // namespace datafile
