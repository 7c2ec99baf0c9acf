// Formulas over the work file: one field of the record under the cursor,
// and the recalculation walk over every record.
#include <algorithm>
#include <utility>

#include "tables/formula.h"
#include "tables/record_window.h"

namespace tables {
namespace {

// Record k's buffer from the window when it holds it; otherwise read from
// the file into `spare` with the caller's window set aside meanwhile, so
// that its nodes and deleted-record slots stay as they were. Null when the
// record cannot be read.
const RecordBuffer* RecordFromWindowOrFile(std::uint32_t k, RecordBuffer& spare) {
  WorkFile& w = Work();
  for (const auto& node : w.window.nodes)
    if (node->record == k) return &node->buffer;
  if (!w.open || w.file < 0 || w.format == nullptr || w.stride == 0) return nullptr;
  RecordWindow held = std::exchange(w.window, {});
  const auto deleted = w.deleted;
  w.format->read_window(w, k);
  const RecordNode* first = w.window.First();
  const bool found = first != nullptr && first->record == k;
  if (found) spare = first->buffer;
  w.window = std::move(held);
  w.deleted = deleted;
  return found ? &spare : nullptr;
}

}  // namespace

bool EvaluateFormula(RecordBuffer& record) {
  const WorkFile& w = Work();
  const int field = w.current_field;
  const std::uint32_t number = w.current_record;
  if (field < 0 || field >= std::min<int>(w.structure.count, kMaxFields)) return false;
  const RecordBuffer* previous = nullptr;
  RecordBuffer spare;
  if (number > 1 && ReadFormula(w.structure.fields[static_cast<std::size_t>(field)]).accumulating)
    previous = RecordFromWindowOrFile(number - 1, spare);
  return EvaluateFormula(w.structure, field, record, number, previous);
}

Recalculation RecalculateWorkFile() {
  WorkFile& w = Work();
  if (!HasComputedField(w.structure)) return Recalculation::kNoComputedField;
  const std::uint32_t current = w.current_record;
  RecordBuffer previous;
  bool have_previous = false;
  bool written = true;
  BatchedRewrites batch;
  for (RecordNode* node = WindowFirst(); node != nullptr && written; node = WindowNext(node)) {
    w.current_record = node->record;
    written = !RecalculateRecord(w.structure, node->buffer, node->record,
                                 have_previous ? &previous : nullptr) ||
              RewriteCurrentRecord(node->buffer) == 1;
    previous = node->buffer;
    have_previous = true;
  }
  const bool finished = batch.Finish();
  w.current_record = current;
  return finished && written ? Recalculation::kDone : Recalculation::kWriteFailed;
}

}  // namespace tables
