/*
 * Shows the credits and asks for the drive to load from. LoadWith calls ChooseDrive before any
 * loading and stops if it reports a cancel.
 */
#include "shell/info_screens.h"

#include <algorithm>

#include "dialogs/dialogs.h"
#include "dialogs/help_line.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "shell/main_screen.h"

namespace shell {

void ShowAboutScreen() {
  static const char* const kCredits[] = {
      " 만든이   : 모다온 개발진 일곱 사람"_jb,
      " 목  적   : 누구나 한글로 쉽게 쓰는 자료관리 풀그림"_jb,
      " 개발기간 : 2026년 12월, 하루 동안"_jb,
      " 도운이   : 화면, 글자판, 자료화일을 함께 만든 동료들"_jb,
      " 고마움   : 공개 글꼴을 만들어 나눠 주신 분들께 드립니다"_jb,
      " 연락처   : 모다온 저장소의 이슈 게시판"_jb,
  };
  dialogs::InfoBox("모다온 1.54판을 내면서..."_jb, kCredits);
}

int ChooseDrive() {
  static const char* const kDrives[] = {"A 드라이버 "_jb, "B 드라이버 "_jb, "C 드라이버 "_jb,
                                        "D 드라이버 "_jb, "E 드라이버 "_jb};
  dialogs::ShowHelpLine("불러올 화일이 있는 드라이버로 바아를 이동후에 Enter키를 누르세요."_jb);
  // The list needs a valid starting row, so a current drive beyond the last one offered starts on
  // the last.
  const int current =
      std::clamp(platform::dos::GetCurrentDrive(), 0, platform::dos::kDriveCount - 1);
  const int chosen =
      dialogs::ChooseTitled(current, platform::dos::kDriveCount, "선 택"_jb, kDrives);
  // Leaves before SelectDrive, so cancelling changes nothing.
  if (chosen < 0) return status::kCancelled;
  platform::dos::SelectDrive(chosen);
  return 0;
}

}  // namespace shell
