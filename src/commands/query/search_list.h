// 자료 검색: the records of the work file that meet a condition, listed on
// the screen (scrolling, pausing page by page) or on the printer (with a
// heading line for each band and a form feed at the end).
#pragma once

namespace commands {

// The whole command: the optional pick of fields to leave out, the
// condition, the choice of screen or printer, the listing.
int SearchAndList();

// Screen or printer, as the question "프린터로 출력을 원하십니까 ?" is answered.
enum class ListTarget { kPrinter, kScreen };

// The listing of the records that meet the condition list in force, from
// record 1 on, with the include flags in force: no match shows its box and
// lists nothing. Returns status::kDone, or kCancelled when the user chose
// 중지 at the question.
int ListMatchingRecords();

}  // namespace commands
