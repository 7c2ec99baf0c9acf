/*
 * Packs the open .MOX work file by taking its header bytes as they stand and giving
 * RebuildWorkFile a callback that picks the records to keep.
 */
#include "tables/pack.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "tables/workfile.h"

namespace tables {

namespace dos = platform::dos;

RebuildResult PackWorkFile() {
  const WorkFile& w = Work();
  if (!w.open || w.dbase || w.file < 0 || w.data_start == 0) return {RebuildFailure::kRead, 0};
  RebuildLayout layout;
  layout.header.resize(w.data_start);
  if (dos::Seek(w.file, 0, dos::kSeekSet) != 0 ||
      dos::Read(w.file, layout.header.data(), static_cast<long>(w.data_start)) !=
          static_cast<long>(w.data_start))
    return {RebuildFailure::kRead, 0};
  layout.record_length = w.record_length;
  layout.count_offset = w.count_offset;
  // One byte of each slot is the deletion mark, so a record length of 50 leaves 49 value bytes to
  // copy.
  const std::size_t values = w.record_length - 1u;
  return RebuildWorkFile(layout,
                         [values](std::uint32_t, bool deleted, std::span<const char> old_values,
                                  std::span<char> new_record) {
                           // Returning false leaves the record out of the new file.
                           if (deleted) return false;
                           std::memcpy(new_record.data(), old_values.data(), values);
                           return true;
                         });
}

}  // namespace tables
