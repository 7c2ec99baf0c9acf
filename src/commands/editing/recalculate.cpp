/*
 * Runs the recalculation of the whole work file and turns its outcome into message boxes, then
 * hands back the field index that was current beforehand.
 */
#include "commands/editing/recalculate.h"

#include "dialogs/dialogs.h"
#include "dialogs/workfile_dialogs.h"
#include "platform/johab.h"
#include "tables/formula.h"
#include "tables/workfile.h"

namespace commands {

int RecalculateAll() {
  // Read before the walk, so the returned index doesn't depend on what the recalculation does to
  // the work file.
  const int cursor = tables::Work().current_field;
  switch (tables::RecalculateWorkFile()) {
    case tables::Recalculation::kDone:
      break;
    case tables::Recalculation::kNoComputedField:
      dialogs::MessageBox("계산형 없음"_jb, {"현재 화일에는 계산형 필드가 하나도 없습니다."_jb,
                                             "재계산 명령은 취소 됩니다. ESC키를 누르셔요."_jb});
      break;
    case tables::Recalculation::kWriteFailed:
      // The first record to change stopped the walk on a read-only file.
      if (tables::WorkFileReadOnly()) dialogs::ShowReadOnlyBox();
      // On a read-only file this box follows the read-only one, so the user sees two in turn.
      dialogs::MessageBox("화일쓰기 에러"_jb,
                          {"디스크에 이상이 있어서 화일을"_jb, "읽고 쓸 수가 없습니다."_jb,
                           "재계산 명령은 취소 됩니다. ESC키를 누르셔요."_jb});
      break;
  }
  return cursor;
}

}  // namespace commands
