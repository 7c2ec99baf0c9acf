// The rewrite of the whole work file, with its progress box and its
// question about values that no longer fit.
#include "commands/editing/record_rewrite_file.h"

#include <cstdint>
#include <string>

#include "commands/editing/rewrite_progress.h"
#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "dialogs/workfile_dialogs.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/mox_format.h"
#include "tables/mox_load.h"
#include "tables/rebuild.h"
#include "tables/record_rewrite.h"
#include "tables/record_rewrite_work.h"
#include "tables/workfile.h"

namespace commands {

namespace {

// → true to go on with the change.
bool KeepDespiteOverflow(std::uint64_t count) {
  // Nothing is lost when the count is zero, so no question is asked. Otherwise any answer but yes
  // drops the change.
  if (count == 0) return true;
  const std::string first = std::to_string(count) + "개의 값이 줄어든 필드에 들어가지 않습니다."_jb;
  return dialogs::QuestionBox({first.c_str(), "들어가지 않는 값은 * 로 채워집니다."_jb,
                               "그래도 자료틀을 바꾸시겠습니까 ?"_jb}) == dialogs::kAnswerYes;
}

}  // namespace

// Everything that can be declined comes before the rewrite: values are counted, the loss is
// confirmed, then the header texts are asked for. Each exit up to that point returns kCancelled
// without having called RewriteWorkFile.
int RewriteRecords(const tables::RewritePlan& plan) {
  const std::optional<std::uint64_t> overflow = tables::CountValuesThatDoNotFit(plan);
  // An empty optional means the count itself failed, which differs from a count of 0.
  if (!overflow) {
    dialogs::ShowWriteFailure();
    return status::kCancelled;
  }
  if (!KeepDespiteOverflow(*overflow)) return status::kCancelled;
  const std::optional<tables::HeaderTexts> texts =
      dialogs::AskHeaderTexts(tables::WorkHeaderTexts());
  if (!texts) return status::kCancelled;
  // Drawn after the last question, just before the progress object starts on the work file's
  // current record count.
  ShowRewriteProgressBox();
  const tables::RebuildResult result =
      RewriteWorkFile(plan, *texts, RewriteProgress(tables::Work().record_count));
  switch (result.failure) {
    case tables::RebuildFailure::kNone:
      return status::kDone;
    // Kept apart from the other failures because it returns kFailed, while the default branch
    // reports a write failure and returns kCancelled.
    case tables::RebuildFailure::kCreate:
      dialogs::ShowNewFileFailure();
      return status::kFailed;
    default:
      dialogs::ShowWriteFailure();
      return status::kCancelled;
  }
}

}  // namespace commands
