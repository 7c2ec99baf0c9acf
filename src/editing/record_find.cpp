/*
 * Runs a confirmed search from the window's first record and pairs the record found with the field
 * of the last search condition.
 */
#include "editing/record_find.h"

#include "datafile/record_window.h"
#include "datafile/workfile.h"
#include "platform/johab.h"
#include "query/conditions.h"
#include "query/conditions_dialogs.h"

namespace editing {

namespace {

// The field of the last clause of the list in force.
int LastClauseField() {
  const query::ConditionTable& list = query::ConditionList();
  // Ends at the clause marked kConditionEnd or at the last entry, so i stays in range without a
  // mark; the list must not be empty.
  std::size_t i = 0;
  while (i + 1 < list.size() && list[i].connective != query::kConditionEnd) ++i;
  return list[i].field;
}

}  // namespace

std::optional<FoundRecord> FindRecordAsked() {
  datafile::Work().current_record = 1;
  int scan_state = 0;
  const datafile::RecordNode* found = query::FindWithConfirmation(
      1, "찾고자 하는 자료를 입력셔요."_jb, "찾고자 하시는 자료가 맞습니까 ?"_jb,
      datafile::WindowFirst(), scan_state);
  if (found == nullptr) {
    query::ShowRecordNotFound(scan_state);
    return std::nullopt;
  }
  return FoundRecord{found->record, LastClauseField()};
}

}  // namespace editing
