#include "commands/editing/delete_recall.h"

#include <cstdint>
#include <string>

#include "commands/editing/rewrite_progress.h"
#include "dialogs/conditions_dialogs.h"
#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "dialogs/progress_window.h"
#include "dialogs/workfile_dialogs.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/conditions.h"
#include "tables/delete_marks.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace commands {

namespace {

// What tells the two commands apart.
struct MarkCommand {
  const char* prompt;
  int (*mark)(std::uint32_t record);
  const char* progress_title;
  const char* progress_line;  // room for the count in front
  const char* done_title;
  const char* done_line;  // after the count
  const char* none_title;
  const char* none_line;
};

const MarkCommand kDelete = {.prompt = "삭제할 레코드 입력"_jb,
                             .mark = &tables::MarkDeleted,
                             .progress_title = "자료를 삭제하고 있습니다."_jb,
                             .progress_line = "        개의 레코드를 삭제했습니다."_jb,
                             .done_title = "자료삭제 완료"_jb,
                             .done_line = "개의 레코드를 삭제했습니다."_jb,
                             .none_title = "삭제 레코드없음"_jb,
                             .none_line = "삭제 할 레코드가 없습니다."_jb};
const MarkCommand kRecall = {.prompt = "되살릴 레코드 입력"_jb,
                             .mark = &tables::Recall,
                             .progress_title = "자료를 되살리고 있습니다."_jb,
                             .progress_line = "        개의 레코드를 되살렸습니다."_jb,
                             .done_title = "되살리기 완료"_jb,
                             .done_line = "개의 레코드를 되살렸습니다."_jb,
                             .none_title = "되살릴 레코드없음"_jb,
                             .none_line = "되살릴 레코드가 없습니다."_jb};

// One pass over the file, the marks batched: each window's changed marks
// go to the file in one write, and one sync ends the pass. → false when a
// mark or the sync could not be written (the marks before it stand).
bool MarkMatchingRecords(const MarkCommand& command, std::uint32_t& count) {
  tables::WorkFile& w = tables::Work();
  const dialogs::ProgressWindow window(180, 200, command.progress_title, command.progress_line,
                                       "");
  RewriteProgress progress(w.record_count);
  tables::BatchedRewrites batch;
  bool written = true;
  w.current_record = 1;
  for (tables::RecordNode* node = FindNextMatch(tables::WindowFirst()); node != nullptr;
       node = FindNextMatch(tables::WindowFollowing(node))) {
    const int marked = command.mark(node->record);
    if (marked == tables::kMarkWriteFailed) {
      written = false;
      break;
    }
    if (marked == 1) progress(++count);
    ++w.current_record;
  }
  w.current_record = 1;
  return batch.Finish() && written;
}

int RunMarkCommand(const MarkCommand& command) {
  if (dialogs::RefuseReadOnlyChange()) return status::kDone;
  if (dialogs::BuildConditions(command.prompt) == status::kCancelled) return status::kCancelled;
  std::uint32_t count = 0;
  const bool failed = !MarkMatchingRecords(command, count);
  if (failed) dialogs::ShowWriteFailure();
  if (count > 0) {
    const std::string line = std::to_string(count) + command.done_line;
    dialogs::MessageBox(command.done_title, {line.c_str(), "<ESC>키를 누르시면 계속됩니다."_jb});
  } else if (!failed) {
    dialogs::MessageBox(command.none_title,
                        {command.none_line, "<ESC>키를 누르시면 계속됩니다."_jb});
  }
  return status::kDone;
}

}  // namespace

int DeleteByCondition() {
  return RunMarkCommand(kDelete);
}

int RecallByCondition() {
  return RunMarkCommand(kRecall);
}

}  // namespace commands
