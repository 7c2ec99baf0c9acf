#include "tables/rebuild.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "platform/byte_order.h"
#include "platform/dos.h"
#include "platform/file_replacement.h"
#include "tables/file_names.h"
#include "tables/mox_format.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace tables {

namespace {

namespace dos = platform::dos;

std::optional<std::vector<char>> Allocate(std::size_t size) {
  try {
    return std::vector<char>(size);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// The old file's slots, a chunk at a time: slot r is record r's mark and
// then its L - 1 value bytes, from D - 1 on. The visitor gets each chunk.
enum class ScanFailure { kNone, kMemory, kRead };
using ChunkVisitor = std::function<bool(std::uint32_t first, std::uint32_t n, const char* slots)>;
ScanFailure ScanChunks(const ChunkVisitor& visit) {
  const WorkFile& w = Work();
  const std::size_t length = w.stride;
  if (!w.open || w.file < 0 || length == 0) return ScanFailure::kRead;
  const std::size_t per_chunk = std::max<std::size_t>(1, kCopyChunkBytes / length);
  std::optional<std::vector<char>> in = Allocate(length * per_chunk);
  if (!in) return ScanFailure::kMemory;
  for (std::uint32_t first = 1; first <= w.record_count;) {
    const std::uint32_t n =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(per_chunk, w.record_count - first + 1));
    const std::uint64_t position = RecordPosition(w.data_start, w.stride, first) - 1;
    if (!dos::ReadAt(w.file, position, in->data(), n * length)) return ScanFailure::kRead;
    if (!visit(first, n, in->data())) return ScanFailure::kNone;
    first += n;
  }
  return ScanFailure::kNone;
}

RebuildFailure Reopen(const RebuildLayout& layout, std::uint32_t kept) {
  WorkFile& w = Work();
  FreeWindow();
  dos::Close(w.file);
  w.file = dos::Open(w.name, kWorkFileMode);
  if (w.file < 0) {
    ResetWorkFile();
    return RebuildFailure::kReopen;
  }
  w.record_length = layout.record_length;
  w.stride = layout.record_length;
  w.data_start = static_cast<std::uint32_t>(layout.header.size());
  w.count_offset = layout.count_offset;
  w.record_count = kept;
  w.file_length = w.data_start + kept * static_cast<std::uint32_t>(w.stride);
  w.deleted.fill(0);
  return RebuildFailure::kNone;
}

}  // namespace

bool ScanRecords(const RecordVisitor& visit) {
  const std::size_t length = Work().stride;
  return ScanChunks([&](std::uint32_t first, std::uint32_t n, const char* slots) {
           for (std::uint32_t i = 0; i < n; ++i) {
             const char* slot = slots + i * length;
             visit(first + i, slot[0] == kDeletedMark, std::span(slot + 1, length - 1));
           }
           return true;
         }) == ScanFailure::kNone;
}

RebuildResult RebuildWorkFile(const RebuildLayout& layout, const RecordCopier& copy) {
  const WorkFile& w = Work();
  const std::size_t old_length = w.stride, new_length = layout.record_length;
  if (!w.open || w.file < 0 || old_length == 0 || new_length == 0 || layout.header.empty())
    return {RebuildFailure::kRead, 0};
  std::optional<platform::FileReplacement> file = platform::FileReplacement::Begin(w.name);
  if (!file) return {RebuildFailure::kCreate, 0};
  // Record r goes out as its mark and its first L - 1 bytes; its last byte
  // (always 0) is where the next mark goes, so the copier writes straight
  // into the output, one byte more than a chunk's records take.
  const std::size_t per_chunk = std::max<std::size_t>(1, kCopyChunkBytes / old_length);
  std::optional<std::vector<char>> out = Allocate(per_chunk * new_length + 1);
  if (!out) return {RebuildFailure::kMemory, 0};

  // The header without its last byte, which is record 1's mark.
  if (!file->Write(std::span(layout.header).first(layout.header.size() - 1)))
    return {RebuildFailure::kWrite, 0};
  std::uint32_t kept = 0;
  bool written = true;
  const ScanFailure scan = ScanChunks([&](std::uint32_t first, std::uint32_t n, const char* slots) {
    std::size_t end = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      const char* slot = slots + i * old_length;
      const bool deleted = slot[0] == kDeletedMark;
      char* place = out->data() + end;
      if (!copy(first + i, deleted, std::span(slot + 1, old_length - 1),
                std::span(place + 1, new_length)))
        continue;
      place[0] = deleted ? kDeletedMark : '\0';
      end += new_length;
      ++kept;
    }
    written = file->Write(platform::AsBytes(std::span(out->data(), end)));
    return written;
  });
  if (scan == ScanFailure::kMemory) return {RebuildFailure::kMemory, 0};
  if (scan == ScanFailure::kRead) return {RebuildFailure::kRead, 0};
  // The clear mark of the slot after the last record.
  const std::uint8_t end_mark = 0;
  if (!written || !file->Write(std::span(&end_mark, 1)) ||
      !file->WriteAt(layout.count_offset, EncodeRecordCount(layout.count_offset, kept)) ||
      !file->Commit(WithExtension(w.name, "BAK")))
    return {RebuildFailure::kWrite, 0};
  return {Reopen(layout, kept), kept};
}

}  // namespace tables
