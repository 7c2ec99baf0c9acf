/*
 * Passes fixed Johab texts for file, disk and memory failures and for refused file names to
 * MessageBox, so each call holds the program until ESC is pressed. Nothing is returned and no
 * state is kept. A caller therefore shows the box and then ends or undoes its own work, since the
 * box itself cancels nothing.
 */
#include "dialogs/failure_boxes.h"

#include "dialogs/dialogs.h"
#include "platform/johab.h"

namespace dialogs {

void ShowWriteFailure() {
  MessageBox("쓰기 실패"_jb, {"디스크에 이상이 있어서 쓰기작업을 할 수 없습니다."_jb,
                              "디스크 남은 용량이나 FORMAT여부등 디스크 상태를  "_jb,
                              "점검해 주셔요. <ESC>키를 누르세요.               "_jb});
}

void ShowReadFailure() {
  MessageBox("화일읽기 에러"_jb,
             {"화일읽기 장애가 발생햇습니다."_jb, "ESC키를 누르시면 계속됩니다."_jb});
}

// The caller's text becomes the middle line of three and must be Johab like the others. Only
// nullptr selects the two-line box; an empty text still takes the three-line branch.
void ShowOpenFailure(const char* what_is_cancelled) {
  if (what_is_cancelled != nullptr)
    MessageBox("화일열기 에러"_jb,
               {"화일을 열 수 없습니다."_jb, what_is_cancelled, "<ESC>키를 누르세요."_jb});
  else
    MessageBox("화일열기 에러"_jb, {"화일을 열 수 없습니다."_jb, "<ESC>키를 누르세요."_jb});
}

void ShowFileNameFailure() {
  MessageBox("화일을 열기 에러"_jb,
             {"디스크나 화일이름이 잘못됐는지"_jb, "다시 한번 확인하세요."_jb,
              "ESC키를 누르시면 계속됩니다."_jb});
}

void ShowNewFileFailure() {
  MessageBox("화일 열기실패"_jb,
             {"화일을 열수 없습니다. 현재의 작업은 취소됩니다."_jb, "<ESC>키를 누르세요."_jb});
}

void ShowLoadReadFailure() {
  MessageBox("불러오기 에러"_jb, {"화일읽기 에러가"_jb, "발생했습니다. 불러오기 중지 합니다."_jb,
                                  "ESC키를 누르시면 계속됩니다."_jb});
}

void ShowNameWithExtension() {
  MessageBox("화일이름이 잘못되었음"_jb, {"화일 이름에 확장자명이 포함되어 있습니다."_jb,
                                          "확장자명은 기입하지 마셔요.. 기입하신 "_jb,
                                          "화일이름은 취소됩니다. ESC키를 누르셔요."_jb});
}

void ShowNameNotPlain() {
  MessageBox("화일이름이 잘못되었음"_jb,
             {"화일 이름에 경로나 드라이브, 장치이름은"_jb, "쓸 수 없습니다.  기입하신 "_jb,
              "화일이름은 취소됩니다. ESC키를 누르셔요."_jb});
}

// JudgeNewFileName reports a colon as kNotPlain, so ShowRefusal answers a typed "A:" with
// ShowNameNotPlain and comes here for kWildcard only.
void ShowNameWithRefusedCharacter() {
  MessageBox("화일이름이 잘못되었음"_jb,
             {"화일 이름에  * ? | \" < > :  글자나"_jb, "조절문자는 쓸 수 없습니다.  기입하신 "_jb,
              "화일이름은 취소됩니다. ESC키를 누르셔요."_jb});
}

void ShowMemoryShortage() {
  MessageBox("메모리 부족"_jb, {"메모리가 부족합니다."_jb, "<ESC>키를 누르세요."_jb});
}

}  // namespace dialogs
