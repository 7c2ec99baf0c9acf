// The dialog steps of the dBASE load command: the drive's readiness, the
// chooser and the boxes around the work done in dbase_load.cpp.
#include "commands/files/dbase_load_command.h"

#include <string>

#include "dialogs/colour_scheme.h"
#include "dialogs/dialogs.h"
#include "dialogs/failure_boxes.h"
#include "dialogs/workfile_dialogs.h"
#include "hangul/text/text.h"
#include "hangul/widgets/file_chooser.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/dbase_load.h"
#include "tables/dbase_records.h"
#include "tables/file_names.h"
#include "tables/workfile.h"

namespace commands {

namespace {

namespace dos = platform::dos;

// Turns the load's failure code into one box. It only tells the user; LoadDbaseInteractive returns
// the failed status afterwards.
void ShowLoadFailure(const tables::DbaseLoadResult& result) {
  switch (result.failure) {
    case tables::DbaseLoadFailure::kOpen:
      dialogs::ShowFileNameFailure();
      break;
    case tables::DbaseLoadFailure::kRead:
      dialogs::ShowLoadReadFailure();
      break;
    case tables::DbaseLoadFailure::kMemo:
      dialogs::MessageBox("메모필드가 있음"_jb, {"메모필드를 포함하고 있기 때문에"_jb,
                                                 "불러올 수 없습니다. ESC키를 누르셔요."_jb});
      break;
    case tables::DbaseLoadFailure::kTooManyFields:
      dialogs::MessageBox("필드수 초과"_jb,
                          {"필드가 14개를 넘으면 모다온으로 불러올 수 없습니다."_jb,
                           "dBASE에서 필드를 14개 이하로 줄여주셔요. ESC키를 누르셔요."_jb});
      break;
    case tables::DbaseLoadFailure::kTooWide:
      dialogs::MessageBox("필드길이 초과"_jb,
                          {"필드길이가 60이상이면 모다온으로 불러올 수 없습니다."_jb,
                           "dBSAE에서 길이를 60이하로 수정해주셔요. ESC키를 누세요."_jb});
      break;
    // The braces give `type` and `field` a scope of their own, since C++ lets no later case label
    // jump over their initialisation.
    case tables::DbaseLoadFailure::kFieldType: {
      // Only a printable type byte goes into the message: 'M' shows as itself, while a blank, a
      // control byte or one from 0x7F up shows as '?'.
      const char type =
          result.field_type > ' ' && result.field_type < 0x7F ? result.field_type : '?';
      // A named string, because the box gets a pointer into it through c_str() and it must live
      // until the box returns.
      const std::string field = "필드 "_jb + result.field_name + " ("_jb + "형 "_jb + type + ")";
      dialogs::MessageBox("필드형 에러"_jb,
                          {field.c_str(), "모다온에서 다룰 수 없는 형이라 불러올 수 없습니다."_jb,
                           "ESC키를 누르셔요."_jb});
      break;
    }
    case tables::DbaseLoadFailure::kText:
      dialogs::MessageBox("한글 코드 에러"_jb, {"화일의 글자가 CP949나 UTF-8의 한글이 아니라서"_jb,
                                                "불러올 수 없습니다. ESC키를 누르셔요."_jb});
      break;
    case tables::DbaseLoadFailure::kNone:
      break;
  }
}

}  // namespace

// Takes the drive first, then the file name, then loads. Each early return comes before
// LoadDbaseFile, so cancelling never starts a load.
int LoadDbaseInteractive() {
  hangul::SetTextColour(dialogs::Colours().dialog_text);
  const int drive = dos::GetCurrentDrive();
  // Only drives A and B are asked for readiness; other drives go straight to the chooser.
  if ((drive == dos::kDriveA || drive == dos::kDriveB) && dialogs::FloppyReady(drive) == 0)
    return status::kCancelled;
  std::string chosen;
  hangul::ChooseFileCentred("*.DBF", chosen);
  // The chooser gives a lone backslash when it is left with ESC.
  if (chosen.size() < 2 || chosen[1] == '\0') return status::kCancelled;
  // Shortened before the load, so that the path opened and the name kept for the work file come
  // from the same string.
  if (chosen.starts_with("\\\\")) chosen = std::string(tables::FromLastBackslash(chosen));
  const tables::DbaseLoadResult result = tables::LoadDbaseFile(chosen);
  if (result.failure != tables::DbaseLoadFailure::kNone) {
    ShowLoadFailure(result);
    return status::kFailed;
  }
  // Set only after a successful load, with the drive read at the start.
  tables::Work().name = tables::WithDrivePrefix(chosen, drive);
  // Loaded read only because another instance holds it: said at once.
  if (tables::Work().held_elsewhere) dialogs::ShowReadOnlyBox();
  return status::kDone;
}

}  // namespace commands
