// Merge and split of tables without a screen. Both write the work table's
// header unchanged, then records (each with its own deletion mark), then
// the zero mark slot behind the last; the caller then stores the count of
// records written as the new file's record count.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "tables/sort_engine.h"
#include "tables/structure.h"
#include "tables/table_stream.h"

namespace tables {

// Whether a record slot (mark, then value bytes) is taken.
using SlotMatches = std::function<bool(std::span<const std::uint8_t> slot)>;
// Called after each record written with the count so far.
using CountShown = std::function<void(std::uint32_t written)>;

// The condition list as a test of record slots of a table laid out by
// `structure` (which must outlive the test): none at all for the empty
// condition, which every record meets.
SlotMatches ConditionListTest(const Structure& structure);

// The result of a merge or split: the records written; 0 when nothing was
// written because a file (for the merge, either file) has no matching
// record; one of the two failures below otherwise.
using RecordsWritten = long long;
// Writing the output failed.
constexpr RecordsWritten kOutputWriteFailed = -1;
// Reading an input failed (an input error, or a table shorter than its count).
constexpr RecordsWritten kInputReadFailed = -2;

// Merges the matching records of P (the work table) and Q (a table of the
// same record layout; its header is not copied) on the text of the first
// field, `first_field` of the structure: P's record goes first only when its
// text is less, so on equal texts Q's goes first.
RecordsWritten MergeTables(const TableLayout& p_layout, const ReadAt& p,
                           const TableLayout& q_layout, const ReadAt& q, const SortKey& first_field,
                           const SlotMatches& matches, const WriteBytes& output,
                           const CountShown& shown = {});

// Copies the matching records of the table in file order.
RecordsWritten SplitTable(const TableLayout& layout, const ReadAt& input,
                          const SlotMatches& matches, const WriteBytes& output,
                          const CountShown& shown = {});

}  // namespace tables
