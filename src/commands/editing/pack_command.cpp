// The pack command's dialogs: the warning question, the count and the
// failure boxes around the pack of pack.cpp.
#include "commands/editing/pack_command.h"

#include <string>

#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "dialogs/workfile_dialogs.h"
#include "hangul/input/refusal_beep.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/dbase_pack.h"
#include "tables/pack.h"
#include "tables/workfile.h"

namespace commands {

namespace {

// The switch has no default, and kNone is listed so that each failure kind shown has its own
// branch. Reading and writing share one box, so the user isn't told which of the two failed.
void ShowFailure(tables::RebuildFailure failure) {
  switch (failure) {
    case tables::RebuildFailure::kCreate:
      dialogs::ShowNewFileFailure();
      break;
    case tables::RebuildFailure::kMemory:
      dialogs::ShowMemoryShortage();
      break;
    case tables::RebuildFailure::kRead:
    case tables::RebuildFailure::kWrite:
      dialogs::ShowWriteFailure();
      break;
    case tables::RebuildFailure::kReopen:
      dialogs::ShowFileNameFailure();
      break;
    case tables::RebuildFailure::kNone:
      break;
  }
}

}  // namespace

// The checks run from cheapest to last resort: an empty table only beeps, a file that refuses
// changes stops next, and the question comes after both, so nobody confirms a pack that cannot
// start.
int PackCommand() {
  const tables::WorkFile& w = tables::Work();
  if (w.record_count == 0) {
    hangul::Beep();
    return status::kDone;
  }
  if (dialogs::RefuseReadOnlyChange()) return status::kDone;
  const int answer = dialogs::QuestionBox(
      {"           < 경    고 >            "_jb, "                                   "_jb,
       "완전히 지우기 작업을 하시면  지워진"_jb, "자료를 되살릴 수 없습니다. "_jb,
       "자료를 완전히 지우시겠습니까  ?    "_jb});
  if (answer != dialogs::kAnswerYes) return status::kDone;
  const tables::RebuildResult result =
      w.dbase ? tables::PackDbaseWorkFile() : tables::PackWorkFile();
  if (result.failure != tables::RebuildFailure::kNone) {
    ShowFailure(result.failure);
    // The record count can't tell whether a table is still open after a failure, so the work file
    // itself is asked; kFailed goes back only when none is set.
    return tables::WorkFileSet() ? status::kDone : status::kFailed;
  }
  // With 12 records kept the text starts "12개의". The string is a named local because the box gets
  // its c_str() pointer.
  const std::string line = std::to_string(result.kept) + "개의 레코드를 복사했습니다."_jb;
  dialogs::MessageBox("완전히 지우기 완료"_jb, {line.c_str(), "<ESC>키를 누르시면 계속됩니다."_jb});
  return status::kDone;
}

}  // namespace commands
