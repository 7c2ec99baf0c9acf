/*
 * Packs the dBASE work file by streaming it into a replacement file: old header bytes, unflagged
 * records in chunks, end byte, then the new count. The open handle and the work file's fields stay
 * as they were until the commit succeeds, so an earlier failure returns with the old table still
 * in use. After the commit the file is reopened by name and the in-memory state brought in line
 * with it.
 */
#include "tables/dbase_pack.h"

#include <optional>
#include <vector>

#include "platform/byte_order.h"
#include "platform/dos.h"
#include "platform/file_replacement.h"
#include "tables/dbase_records.h"
#include "tables/file_names.h"
#include "tables/mox_format.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace tables {

namespace dos = platform::dos;

RebuildResult PackDbaseWorkFile() {
  WorkFile& w = Work();
  if (!DbaseWorkFile() || w.file < 0 || w.data_start == 0) return {RebuildFailure::kRead, 0};
  // The header: everything before record 1's flag.
  std::vector<std::uint8_t> header(w.data_start - 1);
  const long size = static_cast<long>(header.size());
  if (dos::Seek(w.file, 0, dos::kSeekSet) != 0 || dos::Read(w.file, header.data(), size) != size)
    return {RebuildFailure::kRead, 0};
  std::optional<platform::FileReplacement> file = platform::FileReplacement::Begin(w.name);
  if (!file) return {RebuildFailure::kCreate, 0};
  if (!file->Write(header)) return {RebuildFailure::kWrite, 0};

  std::vector<char> out;
  std::uint32_t kept = 0;
  bool written = true;
  const bool read = ScanRecords([&](std::uint32_t, bool deleted, std::span<const char> values) {
    // Once a chunk fails to write, the rest of the scan adds nothing, and the failure is reported
    // after it.
    if (deleted || !written) return;
    out.push_back(kDbaseValidFlag);
    out.insert(out.end(), values.begin(), values.end());
    ++kept;
    if (out.size() >= kCopyChunkBytes) {
      written = file->Write(platform::AsBytes(out));
      out.clear();
    }
  });
  if (!read) return {RebuildFailure::kRead, 0};
  out.push_back(static_cast<char>(kDbaseEndByte));
  // The header went out with the old count, since the number kept is known only after the scan.
  if (!written || !file->Write(platform::AsBytes(out)) ||
      !file->WriteAt(kDbaseCountOffset, EncodeRecordCount(kDbaseCountOffset, kept)) ||
      !file->Commit(WithExtension(w.name, "BAK")))
    return {RebuildFailure::kWrite, 0};

  FreeWindow();
  dos::Close(w.file);
  w.file = dos::Open(w.name, kWorkFileMode);
  if (w.file < 0) {
    ResetWorkFile();
    return {RebuildFailure::kReopen, kept};
  }
  w.record_count = kept;
  // With H = 97, S = 20 and 3 records kept: 98 + 60 = 158, which is header, records and end byte.
  w.file_length = w.data_start + kept * static_cast<std::uint32_t>(w.stride);
  // The slots hold record numbers, which the pack has shifted.
  w.deleted.fill(0);
  TheDbaseTable().header.record_count = kept;
  return {RebuildFailure::kNone, kept};
}

}  // namespace tables
