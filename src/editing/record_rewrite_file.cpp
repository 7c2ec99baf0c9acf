// The rewrite of the whole work file, with its progress box and its
// question about values that no longer fit.
#include <cstdint>
#include <string>

#include "datafile/mox_format.h"
#include "datafile/rebuild.h"
#include "datafile/workfile.h"
#include "dialogs/dialogs.h"
#include "dialogs/help_line.h"
#include "dialogs/failure_boxes.h"
#include "editing/record_rewrite.h"
#include "editing/record_rewrite_work.h"
#include "hangul/text/text.h"
#include "hangul/widgets/window.h"
#include "platform/johab.h"
#include "platform/status.h"

namespace editing {

namespace {

// Right edge of the count; the digits extend leftwards from it.
constexpr int kCountRight = 260;

void ShowProgressBox() {
  // The text's leading blanks leave room for the number ShowCount draws.
  hangul::OpenWindowAt(180, dialogs::BottomY(200), "자료틀을 수정하고 있습니다."_jb,
                       {"        개의 레코드를 수정했습니다."_jb});
}

void ShowCount(std::uint32_t record) {
  const std::string digits = std::to_string(record);
  const int n = static_cast<int>(digits.size());
  const int y = dialogs::BottomY(237);
  // Eight pixels a digit: record 125 starts at 260 - 24 = 236. The filled box is only as wide as
  // the number, so a shorter number would not erase a longer one.
  dialogs::FillRect(kCountRight - 8 * n, y, kCountRight, dialogs::BottomY(253), 15);
  hangul::PutTextColoured(kCountRight - 8 * n, y, digits.c_str(), 13, 15);
}

// → true to go on with the change.
bool KeepDespiteOverflow(std::uint64_t count) {
  if (count == 0) return true;
  const std::string first = std::to_string(count) + "개의 값이 줄어든 필드에 들어가지 않습니다."_jb;
  return dialogs::QuestionBox({first.c_str(), "들어가지 않는 값은 * 로 채워집니다."_jb,
                               "그래도 자료틀을 바꾸시겠습니까 ?"_jb}) == dialogs::kAnswerYes;
}

}  // namespace

// The scan and both questions come before RewriteWorkFile, so cancelling at either question leaves
// the records as they were.
int RewriteRecords(const RewritePlan& plan) {
  const std::optional<std::uint64_t> overflow = CountValuesThatDoNotFit(plan);
  // No value means the scan failed, which differs from a count of 0.
  if (!overflow) {
    dialogs::ShowWriteFailure();
    return status::kCancelled;
  }
  if (!KeepDespiteOverflow(*overflow)) return status::kCancelled;
  const std::optional<datafile::HeaderTexts> texts = datafile::AskHeaderTexts();
  if (!texts) return status::kCancelled;
  ShowProgressBox();
  const datafile::RebuildResult result = RewriteWorkFile(plan, *texts, &ShowCount);
  switch (result.failure) {
    case datafile::RebuildFailure::kNone:
      return status::kDone;
    // A failed creation ends without a box from here; the remaining failures show one.
    case datafile::RebuildFailure::kCreate:
      return status::kCancelled;
    default:
      dialogs::ShowWriteFailure();
      return status::kCancelled;
  }
}

}  // namespace editing
