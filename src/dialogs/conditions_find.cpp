// The find with confirmation and its box for a lookup that found nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/conditions_dialogs.h"
#include "dialogs/dialogs.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/conditions.h"
#include "tables/record_window.h"

namespace dialogs {
namespace {

// One line per field, "name : text", then the question.
int ConfirmRecord(const tables::RecordNode& node, const char* question) {
  const tables::Structure& s = tables::Work().structure;
  std::vector<std::string> texts;
  const int n = std::min<int>(s.count, tables::kMaxFields);
  for (int i = 0; i < n; ++i)
    texts.push_back(std::string(tables::FieldName(s.fields[static_cast<std::size_t>(i)])) + " : " +
                    std::string(tables::FieldText(node.buffer, i)));
  std::vector<const char*> lines;
  // Runs after texts is complete, since adding to it could move the strings these pointers refer
  // to.
  for (const std::string& t : texts) lines.push_back(t.c_str());
  lines.push_back(question);
  return dialogs::QuestionBox(lines);
}

}  // namespace

tables::RecordNode* FindWithConfirmation(int mode, const char* prompt, const char* question,
                                         tables::RecordNode* start, int& scan_state) {
  // ESC in the builder leaves scan_state untouched, so with the caller's 0 ShowRecordNotFound
  // stays silent.
  if (mode == 1 && BuildConditions(prompt) == status::kCancelled) return nullptr;
  for (tables::RecordNode* node = start;;) {
    node = tables::FindNextMatch(node);
    if (node == nullptr) {
      // Set only from 0: if an earlier match was refused, the state stays kScanRefused when the
      // records run out.
      if (scan_state == 0) scan_state = kScanNothingMatched;
      return nullptr;
    }
    switch (ConfirmRecord(*node, question)) {
      case dialogs::kAnswerYes:
        // scan_state isn't changed here, so it may still be kScanRefused from an earlier match;
        // success shows in the returned pointer, not in the state.
        return node;
      case dialogs::kAnswerNo:
        scan_state = kScanRefused;
        // The refused record is counted here, and the search then resumes from the one after it,
        // because FindNextMatch also tests the record it is given and would offer the same one
        // again.
        ++tables::Work().current_record;
        node = tables::WindowNext(node);
        break;
      // Any answer other than yes or no counts as a stop.
      default:
        scan_state = kScanStopped;
        return nullptr;
    }
  }
}

void ShowRecordNotFound(int scan_state) {
  // A search stopped by the user or still at 0 gets no box.
  if (scan_state != kScanNothingMatched && scan_state != kScanRefused) return;
  dialogs::MessageBox("자료 없음"_jb, {"입력하신 자료는 현재의 화일에는"_jb,
                                       "존재하고 있지않습니다. 다시한번 확인"_jb,
                                       "하셔요. ESC키를 누르시면 계속됩니다."_jb});
}

}  // namespace dialogs
