// The dialog steps of 자료 변환: the name of the new file and the boxes
// around the work done in conversion.cpp.
#include "commands/files/conversion_command.h"

#include <cstdint>
#include <string>

#include "dialogs/dialogs.h"
#include "dialogs/new_file_name.h"
#include "dialogs/workfile_dialogs.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/conversion.h"
#include "tables/file_names.h"
#include "tables/workfile.h"

namespace commands {

int ConvertCommand() {
  if (!tables::Work().dbase) {
    dialogs::MessageBox("dBASE화일이 아닙니다."_jb,
                        {"현재 작업중인 화일이 dBASE의 자료화일이 아닙니다."_jb,
                         "dBASE화일 부르기를 실행해서 작업화일을 dBASE의"_jb,
                         "자료화일로 설정하신후 자료변환을 실행해 주세요."_jb});
    return status::kDone;
  }
  std::string name = tables::WithExtension(tables::Work().name, "MOX");
  if (platform::dos::Exists(name)) {
    const std::optional<std::string> other =
        dialogs::AskNewDataFileName("변환해서 저장할 화일이름은 ?"_jb);
    if (!other) return status::kDone;
    name = *other;
  }
  // Dates outside 1950-2049 would come back in another century from the
  // new file's two-digit years: asked before anything is written.
  const auto go_on = [](std::uint32_t dates) {
    const std::string count = std::to_string(dates) + "개의 날짜가 1950년부터 2049년 밖이라서"_jb;
    return dialogs::QuestionBox({count.c_str(), "변환하면 다른 세기의 날짜가 됩니다."_jb,
                                 "그래도 변환하시겠습니까 ?"_jb}) == dialogs::kAnswerYes;
  };
  switch (tables::ConvertToMox(
      name, [] { return dialogs::AskHeaderTexts(); }, go_on)) {
    case tables::ConversionFailure::kOpen:
      dialogs::MessageBox("화일을 열 수 없습니다."_jb,
                          {"디스크에 이상이 있어서 화일을 열 수 없습니다."_jb,
                           "자료변환 작업은 취소됩니다. <ESC>키를 누르세요."_jb});
      break;
    case tables::ConversionFailure::kWrite:
      dialogs::MessageBox("화일 쓰기 에러가 발생했습니다."_jb,
                          {"디스크에 이상이 있어서 화일을 저장할 수 없습니다."_jb,
                           "자료변환 작업은 취소됩니다. <ESC>키를 누르세요."_jb});
      break;
    case tables::ConversionFailure::kNone:
    case tables::ConversionFailure::kNotDbase:
    case tables::ConversionFailure::kCancelled:
      break;
  }
  return status::kDone;
}

}  // namespace commands
