// The dialog steps of 자료 변환: the name of the new file and the boxes
// around the work done in conversion.cpp.
#include <string>

#include "datafile/conversion.h"
#include "datafile/file_names.h"
#include "datafile/workfile.h"
#include "dialogs/dialogs.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/status.h"

namespace datafile {

// Returns kDone on every path, so the caller can't tell a refusal, a cancelled question or a
// failed write from success.
int ConvertCommand(NewNameQuestion ask_name) {
  if (!Work().dbase) {
    dialogs::MessageBox("dBASE화일이 아닙니다."_jb,
                        {"현재 작업중인 화일이 dBASE의 자료화일이 아닙니다."_jb,
                         "dBASE화일 부르기를 실행해서 작업화일을 dBASE의"_jb,
                         "자료화일로 설정하신후 자료변환을 실행해 주세요."_jb});
    return status::kDone;
  }
  std::string name = WithExtension(Work().name, "MOX");
  // The name is asked for only when the default .MOX name is taken; any answer but 1 ends the
  // command before a file is begun.
  if (platform::dos::Exists(name) && ask_name("변환해서 저장할 화일이름은 ?"_jb, name) != 1)
    return status::kDone;
  // The header question goes in as a callback because ConvertToMox asks it only after the new file
  // has been opened, so a failed open costs the user no typing.
  switch (ConvertToMox(name, &AskHeaderTexts)) {
    case ConversionFailure::kOpen:
      dialogs::MessageBox("화일을 열 수 없습니다."_jb,
                          {"디스크에 이상이 있어서 화일을 열 수 없습니다."_jb,
                           "자료변환 작업은 취소됩니다. <ESC>키를 누르세요."_jb});
      break;
    case ConversionFailure::kWrite:
      dialogs::MessageBox("화일 쓰기 에러가 발생했습니다."_jb,
                          {"디스크에 이상이 있어서 화일을 저장할 수 없습니다."_jb,
                           "자료변환 작업은 취소됩니다. <ESC>키를 누르세요."_jb});
      break;
    // Success and a cancelled header question end without a box.
    case ConversionFailure::kNone:
    case ConversionFailure::kNotDbase:
    case ConversionFailure::kCancelled:
      break;
  }
  return status::kDone;
}

}  // namespace datafile
