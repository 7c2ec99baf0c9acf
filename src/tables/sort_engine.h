// The sort of a table into a new file, without a screen. The output is the
// input's header unchanged, every counted record (its deletion mark with it)
// in ascending order of the keys, and the zero mark slot behind the last.
//
// Keys compare as their stored texts, NUL-terminated, byte by byte as
// unsigned values; the first key on which two records differ decides.
// Records with equal keys come in the order the run-wise external merge
// sort of the original program gave them: the table is cut into runs of
// RunLength(L) records; within a run the later record comes first, and the
// runs come in the order 2, 1, 3, 4, 5, ... So the whole order is the
// composite key (keys, run rank, position from the back), which this engine
// sorts in O(n log n): in memory when the records fit in the budget, else
// as sorted pieces in scratch files merged in one pass, range by range of
// the key on several threads. Both give the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/structure.h"
#include "tables/table_stream.h"

namespace tables {

// A key field: where its text starts in a record's value bytes and the most
// bytes it can have there.
struct SortKey {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// The key a field gives: its offset and its width + 4 bytes.
SortKey KeyOf(const FieldDef& field);

// The keys of the fields picked, in order; indices that are not fields of
// the structure are passed over.
std::vector<SortKey> SortKeysFor(const Structure& structure, std::span<const int> fields);

// Records in one run for a record length L: R + 2, with R = 102400 / (L + 36),
// or 200000 / (L + 36) when that is below 700.
std::uint32_t RunLength(std::uint32_t slot_size);

struct SortOptions {
  // Bytes the records and their keys may take in memory.
  std::uint64_t memory_budget = std::uint64_t{1} << 30;
  // Host directory for the scratch files of a table larger than the budget.
  std::string scratch_dir = ".";
  // 0: as many as the machine has (at most 8) for a large table, one for a
  // small one.
  unsigned threads = 0;
  // Called now and then with the number of records written so far.
  std::function<void(std::uint32_t written)> progress;
};

// A memory budget as written by hand: a number of bytes, or of KiB, MiB or
// GiB with the suffix K, M or G (either case, an optional trailing B or
// iB) → nullopt for anything else, a budget under 64 KiB included.
std::optional<std::uint64_t> ParseMemorySize(std::string_view text);

// The budget for the menu's sort: the machine's setting MODAON_SORT_MEMORY
// when it is set and reads as a size, else the default.
std::uint64_t MachineSortMemory();

enum class SortResult { kDone, kReadFailed, kWriteFailed, kNoScratchSpace };

SortResult SortTable(const TableLayout& layout, std::span<const SortKey> keys, const ReadAt& input,
                     const WriteBytes& output, const SortOptions& options = {});

}  // namespace tables
