#include "commands/editing/delete_recall.h"

#include <cstdint>
#include <string>

#include "dialogs/conditions_dialogs.h"
#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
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
  const char* done_title;
  const char* done_line;  // after the count
  const char* none_title;
  const char* none_line;
};

const MarkCommand kDelete = {"삭제할 레코드 입력"_jb, &tables::MarkDeleted,
                             "자료삭제 완료"_jb,      "개의 레코드를 삭제했습니다."_jb,
                             "삭제 레코드없음"_jb,    "삭제 할 레코드가 없습니다."_jb};
const MarkCommand kRecall = {"되살릴 레코드 입력"_jb, &tables::Recall,
                             "되살리기 완료"_jb,      "개의 레코드를 되살렸습니다."_jb,
                             "되살릴 레코드없음"_jb,  "되살릴 레코드가 없습니다."_jb};

int RunMarkCommand(const MarkCommand& command) {
  tables::WorkFile& w = tables::Work();
  if (dialogs::RefuseReadOnlyChange()) return status::kDone;
  if (dialogs::BuildConditions(command.prompt) == status::kCancelled) return status::kCancelled;
  std::uint32_t count = 0;
  bool failed = false;
  w.current_record = 1;
  for (tables::RecordNode* node = FindNextMatch(tables::WindowFirst()); node != nullptr;
       node = FindNextMatch(tables::WindowNext(node))) {
    const int marked = command.mark(node->record);
    if (marked == tables::kMarkWriteFailed) {
      failed = true;
      break;
    }
    if (marked == 1) ++count;
    ++w.current_record;
  }
  w.current_record = 1;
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
