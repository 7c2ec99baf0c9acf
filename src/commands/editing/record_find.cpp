/*
 * Asks for a condition, offers the matching records from the first one on, and returns the
 * accepted record with the field its last clause tests.
 */
#include "commands/editing/record_find.h"

#include "dialogs/conditions_dialogs.h"
#include "platform/johab.h"
#include "tables/conditions.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace commands {

namespace {

// The field of the last clause of the list in force.
int LastClauseField() {
  // Stops at the clause marked kConditionEnd: if the second clause carries it, i ends at 1. The
  // size test keeps i on the last entry when no mark is found.
  const tables::ConditionTable& list = tables::ConditionList();
  std::size_t i = 0;
  while (i + 1 < list.size() && list[i].connective != tables::kConditionEnd) ++i;
  return list[i].field;
}

}  // namespace

std::optional<FoundRecord> FindRecordAsked() {
  tables::Work().current_record = 1;
  int scan_state = 0;
  const tables::RecordNode* found = dialogs::FindWithConfirmation(
      1, "찾고자 하는 자료를 입력셔요."_jb, "찾고자 하시는 자료가 맞습니까 ?"_jb,
      tables::WindowFirst(), scan_state);
  if (found == nullptr) {
    // The scan state left by the search is passed on, so the box can depend on how the search
    // ended.
    dialogs::ShowRecordNotFound(scan_state);
    return std::nullopt;
  }
  return FoundRecord{found->record, LastClauseField()};
}

}  // namespace commands
