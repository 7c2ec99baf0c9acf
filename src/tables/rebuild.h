// Rebuilding the work file: a new file, written record by record from the
// work file's records, put in the place of the work file, the old file kept
// as the backup (same name, extension BAK). Pack and the record rewrite
// after a structure change both go through it.
//
// The new file is written completely through the platform's file
// replacement (every write checked, synced, renamed over the name), so at
// every instant the work file's name holds either the whole old file or the
// whole new one; on any failure the work file and its old backup are as
// they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tables {

// Bytes of records a copy of the work file reads or writes in one go: large
// reads and writes keep the copy near the speed of the disk.
inline constexpr std::size_t kCopyChunkBytes = std::size_t{1} << 22;

// The new file's layout.
struct RebuildLayout {
  // The new file's first D bytes; the last of them is record 1's mark, which
  // the rebuild sets from the first record kept.
  std::vector<std::uint8_t> header;
  std::uint16_t record_length = 0;  // new L
  std::uint32_t count_offset = 0;   // where the number of records kept goes
};

// Called for every record of the work file in order: its number, whether
// it is marked deleted, its L - 1 old value bytes; writes the first L - 1
// bytes of `new_record` (the new L bytes: the last one is where the next
// record's mark goes, and is never written out) and answers whether the
// record goes into the new file.
using RecordCopier =
    std::function<bool(std::uint32_t record, bool deleted, std::span<const char> old_values,
                       std::span<char> new_record)>;

// Reads the work file's records in order, in large chunks: calls `visit`
// with each record's number, whether it is marked deleted and its L - 1
// value bytes. → false when a record cannot be read (or memory runs out).
using RecordVisitor =
    std::function<void(std::uint32_t record, bool deleted, std::span<const char> values)>;
bool ScanRecords(const RecordVisitor& visit);

enum class RebuildFailure {
  kNone,
  kCreate,  // the new file cannot be created
  kMemory,  // no memory for the copy buffers
  kRead,    // a record of the work file cannot be read
  kWrite,   // a write, the sync, the backup or the rename failed
  kReopen,  // the new file is in place but cannot be opened: no work file
};

struct RebuildResult {
  RebuildFailure failure = RebuildFailure::kNone;
  std::uint32_t kept = 0;
};

// Builds the new file, replaces the work file with it and reopens it as the
// work file (new L, stride, D, count offset and count; the window and the
// deleted table emptied). Only for a .MOX work file.
RebuildResult RebuildWorkFile(const RebuildLayout& layout, const RecordCopier& copy);

}  // namespace tables
