// The dialogs over the condition list and the pick tables: the condition
// builder with its preview, the find with confirmation, and the two field
// choices. All work on the work file's structure.
#pragma once

#include <cstdint>
#include <vector>

#include "tables/workfile.h"

namespace dialogs {

// Builds the condition list clause by clause: a field (ChooseField), an
// operator (pop-up menu), a value read with `prompt` as the field's type
// allows (numbers come back right-aligned in the field's width, a date
// starts from "  /  /  " and is normalised), a connective (pop-up menu).
// The clauses so far are shown in a preview window at the bottom of the
// screen. Returns 27 when the user pressed ESC at any step (the caller
// abandons its command), 1 when the list is complete: ended by
// "더이상 조건없음", or after the fourteenth clause, whose connective is
// then taken as the end. The line editor's switches are put back on every
// way out, and the screen is left as it was found.
int BuildConditions(const char* prompt);

// Looks a record up with the user's confirmation. In mode 1 the condition
// is built first (BuildConditions with `prompt`; ESC ends the find). From
// `start` on, each matching record is shown field by field with `question`
// under it in the question box: 예 accepts it, 아니오 goes on after it, 중지
// stops. Returns the accepted record or null. `scan_state` (set to 0 by the
// caller before the call) ends as 0 still searching, 1 nothing matched,
// 2 at least one match refused, 3 stopped by the user. Adds 1 to
// Work().current_record for every record passed over, as FindNextMatch.
tables::RecordNode* FindWithConfirmation(int mode, const char* prompt, const char* question,
                                         tables::RecordNode* start, int& scan_state);
// The scan states after which a lookup found nothing to show.
inline constexpr int kScanNothingMatched = 1, kScanRefused = 2, kScanStopped = 3;
// The box "자료 없음", shown when `scan_state` is 1 or 2 (else nothing).
void ShowRecordNotFound(int scan_state);

// The field chooser "필드 선택" over every field of the work file:
// the chosen index, or 27 on ESC.
int ChooseField();

// What the user picked: the fields in the order picked, and one flag per
// field offered (0 picked, 1 not), as the listing keeps them.
struct FieldPick {
  bool cancelled = false;  // ESC: the fields picked so far are still given
  std::vector<int> order;
  std::vector<std::int16_t> flags;
};
// The ordered pick of the first `count` fields in a box titled `title` at
// text column `column`, row `row`: Up and Down move to the next unpicked
// field (wrapping), Enter picks the field under the bar, Right (or the last
// field picked) ends the pick, ESC cancels it.
FieldPick PickFields(int column, int row, int count, const char* title);

}  // namespace dialogs
