// Formulas over the work file: one field of the record under the cursor,
// and the recalculation walk over every record.
#include <algorithm>
#include <utility>

#include "datafile/record_window.h"
#include "dialogs/dialogs.h"
#include "editing/formula.h"
#include "platform/johab.h"

namespace editing {
namespace {

using datafile::RecordBuffer;
using datafile::RecordNode;
using datafile::WorkFile;

// Record k's buffer from the window when it holds it; otherwise read from
// the file into `spare` with the caller's window set aside meanwhile, so
// that its nodes and deleted-record slots stay as they were. Null when the
// record cannot be read.
const RecordBuffer* RecordFromWindowOrFile(std::uint32_t k, RecordBuffer& spare) {
  WorkFile& w = datafile::Work();
  for (const auto& node : w.window.nodes)
    if (node->record == k) return &node->buffer;
  if (!w.open || w.file < 0 || w.format == nullptr || w.stride == 0) return nullptr;
  datafile::RecordWindow held = std::exchange(w.window, {});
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
  const WorkFile& w = datafile::Work();
  const int field = w.current_field;
  const std::uint32_t number = w.current_record;
  if (field < 0 || field >= std::min<int>(w.structure.count, datafile::kMaxFields)) return false;
  const RecordBuffer* previous = nullptr;
  RecordBuffer spare;
  if (number > 1 && ReadFormula(w.structure.fields[static_cast<std::size_t>(field)]).accumulating)
    previous = RecordFromWindowOrFile(number - 1, spare);
  return EvaluateFormula(w.structure, field, record, number, previous);
}

int RecalculateAll() {
  WorkFile& w = datafile::Work();
  const int cursor = w.current_field;
  if (!HasComputedField(w.structure)) {
    dialogs::MessageBox("계산형 없음"_jb, {"현재 화일에는 계산형 필드가 하나도 없습니다."_jb,
                                           "재계산 명령은 취소 됩니다. ESC키를 누르셔요."_jb});
    return cursor;
  }
  const std::uint32_t current = w.current_record;
  RecordBuffer previous;
  bool have_previous = false;
  bool written = true;
  datafile::BatchedRewrites batch;
  for (RecordNode* node = datafile::WindowFirst(); node != nullptr && written;
       node = datafile::WindowNext(node)) {
    w.current_record = node->record;
    written = !RecalculateRecord(w.structure, node->buffer, node->record,
                                 have_previous ? &previous : nullptr) ||
              datafile::RewriteCurrentRecord(node->buffer) == 1;
    previous = node->buffer;
    have_previous = true;
  }
  if (!batch.Finish() || !written)
    dialogs::MessageBox("화일쓰기 에러"_jb,
                        {"디스크에 이상이 있어서 화일을"_jb, "읽고 쓸 수가 없습니다."_jb,
                         "재계산 명령은 취소 됩니다. ESC키를 누르셔요."_jb});
  w.current_record = current;
  return cursor;
}

}  // namespace editing
