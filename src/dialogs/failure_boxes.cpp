#include "dialogs/failure_boxes.h"

#include "dialogs/dialogs.h"
#include "platform/johab.h"

namespace dialogs {

void ShowWriteFailure() {
  MessageBox("쓰기 실패"_jb, {"디스크에 이상이 있어서 쓰기작업을 할 수 없습니다."_jb,
                              "디스크 남은 용량이나 FORMAT여부등 디스크 상태를  "_jb,
                              "점검해 주셔요. <ESC>키를 누르세요.               "_jb});
}

void ShowOpenFailure(const char* what_is_cancelled) {
  if (what_is_cancelled != nullptr)
    MessageBox("화일열기 에러"_jb,
               {"화일을 열 수 없습니다."_jb, what_is_cancelled, "<ESC>키를 누르세요."_jb});
  else
    MessageBox("화일열기 에러"_jb, {"화일을 열 수 없습니다."_jb, "<ESC>키를 누르세요."_jb});
}

}  // namespace dialogs
