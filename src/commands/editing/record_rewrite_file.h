// The record rewrite after a structure change, with its progress box and
// questions.
#pragma once

#include "tables/record_rewrite.h"

namespace commands {

// The whole work file through the progress box "자료틀을 수정하고
// 있습니다.": asks for the new header's title and password, counts first
// the values that would not fit (a question lets the user keep or drop the
// change), then writes every record, deleted ones keeping their mark, into
// a new file that replaces the work file, the old one kept as .BAK. → 1
// replaced (the work file is the new one, reopened), 0 when the new file
// cannot be created (after the "화일 열기실패" box; nothing has changed, so
// the change can be saved again), 27 not carried out (the work file on disk
// is untouched; a failed write has shown "쓰기 실패").
int RewriteRecords(const tables::RewritePlan& plan);

}  // namespace commands
