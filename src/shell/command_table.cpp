#include "shell/command_table.h"

#include <array>

#include "commands/editing/browse.h"
#include "commands/editing/delete_recall.h"
#include "commands/editing/entry_form.h"
#include "commands/files/conversion_command.h"
#include "commands/files/dictionary_command.h"
#include "commands/output/table_export.h"
#include "commands/query/merge_command.h"
#include "commands/query/search_list.h"
#include "commands/query/sort_command.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "shell/child_programs.h"
#include "shell/info_screens.h"
#include "shell/load_command.h"
#include "shell/main_screen.h"
#include "shell/print_commands.h"
#include "shell/structure_commands.h"
#include "shell/structure_view.h"
#include "tables/workfile.h"

namespace shell {
namespace {

namespace key = hangul::key;

// Adapts a command that reports nothing to the table's form.
template <void (*F)()>
int Done() {
  F();
  return status::kDone;
}

int Leave() {
  return status::kLeave;
}

int DosShell() {
  RunDosShell();
  DrawMainScreen();
  return status::kDone;
}

// clang-format off
const std::array kCommands = {
    Command{0, 0, "모다온이란"_jb, "                        모다온에 대한 소개 "_jb,
            0, false, false, Frame::kNone, After::kNothing, &Done<ShowAboutScreen>},
    Command{0, 1, "도스로   @G"_jb,
            "모다온을 끝내지 않고 잠시 다른 작업을 위해 도스로 빠져 나갑니다."_jb,
            key::kAltG, false, false, Frame::kPullDownAndBar, After::kNothing, &DosShell},
    Command{0, 2, "   끝    @X"_jb, "                           모다온을 끝냄"_jb,
            key::kAltX, false, false, Frame::kNone, After::kNothing, &Leave},

    Command{1, 0, "    불러오기     @O"_jb,
            "    자료틀을 불러와서 작업을 할 수 있게 준비합니다.< SET UP > "_jb,
            key::kAltO, false, false, Frame::kNone, After::kNothing, &LoadCommand},
    Command{1, 1, "   자료틀 사전   @L"_jb,
            " 등록된 자료틀을 선택해서 새로운 자료틀을 만들수 있게 합니다."_jb,
            key::kAltL, false, false, Frame::kNone, After::kNothing, &commands::DictionaryCommand},
    Command{1, 2, "  자료틀 만들기  @C"_jb,
            "                  새로운 자료틀을 만듭니다.< CREATE >"_jb,
            key::kAltC, false, false, Frame::kNone, After::kNothing, &CreateStructureRow},
    Command{1, 3, "dBASE화일 부르기 ^O"_jb,
            "dBASE의 데이타화일을 불러와서 모다온에서 사용할 수 있게 해줍니다"_jb,
            key::kCtrlO, false, false, Frame::kNone, After::kNothing, &DbaseLoadCommand},

    Command{2, 0, "자 료 추 가 @A"_jb,
            "           새로운 자료를 추가하거나 수정합니다. < APPEND, EDIT >"_jb,
            key::kAltA, true, false, Frame::kPullDownAndBar, After::kMainScreen, &commands::RunEntryForm},
    Command{2, 1, "자 료 요 약 @B"_jb,
            "        10개정도의 레코드를 한꺼번에 보면서 편집합니다. < BROWSE >"_jb,
            key::kAltB, true, false, Frame::kPullDownAndBar, After::kMainScreen, &commands::RunBrowse},
    Command{2, 2, "자 료 삭 제 @D"_jb,
            "           원하시는 자료를 논리적으로 삭제합니다. < DELETE >"_jb,
            key::kAltD, true, false, Frame::kNone, After::kNothing, &commands::DeleteByCondition},
    Command{2, 3, "자료틀 수정 @E"_jb,
            "         현재 작업중인 자료틀을 수정합니다.  < STRUCTURE MODIFY >"_jb,
            key::kAltE, true, true, Frame::kPullDown, After::kNothing, &ModifyStructureRow},
    Command{2, 4, "되 살 리 기 @R"_jb,
            "           논리적으로 지우신 자료를 복구합니다.  < RECALL >"_jb,
            key::kAltR, true, false, Frame::kNone, After::kNothing, &commands::RecallByCondition},
    Command{2, 5, "완전히 삭제 ^D"_jb,
            "원하시는 자료를 물리적으로 삭제합니다. 복구는 불가능함 < PACK >"_jb,
            key::kCtrlD, true, false, Frame::kNone, After::kRecordCounter, &PackRow},

    Command{3, 0, "자료  검 색 @F"_jb,
            "원하시는 자료를 찾아서 보여주고 프린터로 인쇄도 합니다. < LIST >"_jb,
            // The listing clears the work area and the help box: the main
            // screen is drawn again under the bar kept aside.
            key::kAltF, true, false, Frame::kPullDownAndBar, After::kMainScreen,
            &commands::SearchAndList},
    Command{3, 1, "자료틀 보기 @V"_jb,
            "현재 작업중인 화일을 자료틀을 보여줍니다. < STRUCTURE VIEW >"_jb,
            key::kAltV, true, false, Frame::kNone, After::kNothing, &Done<ShowStructureView>},

    Command{4, 0, "도표로  출력 @P"_jb,
            "       아래아한글(HWP) 화일형식의 도표나 테이블을 그려줍니다."_jb,
            key::kAltP, true, false, Frame::kExportAreas, After::kNothing, &commands::ExportTable},
    Command{4, 1, "아래아한글로 @H"_jb,
            "       그린 도표를 볼 수 있게 아래아한글(HWP)을 실행시킵니다."_jb,
            key::kAltH, true, false, Frame::kPullDown, After::kNothing, &LaunchWordProcessor},
    Command{4, 2, "인쇄   옵션  ^F"_jb,
            "          줄간격, 왼쪽띄기등 원하는 인쇄사양을 선택합니다."_jb,
            key::kCtrlF, true, false, Frame::kNone, After::kNothing, &Done<PrintOptionsCommand>},
    Command{4, 3, "프린터  선택 ^P"_jb,
            "                       프린터를 선택합니다.      "_jb,
            key::kCtrlP, true, false, Frame::kNone, After::kNothing, &Done<PrinterChoiceCommand>},

    Command{5, 0, "정      렬 @S"_jb,
            "원하는 필드를 중심으로 정렬을 수행합니다.  < SORT >"_jb,
            key::kAltS, true, false, Frame::kNone, After::kNothing, &commands::SortWorkFile},
    // The index file was never made: Alt-I has no row of its own.
    Command{5, 1, "색인  화일 @I"_jb,
            "색인화 기능은 아직 지원되고 있지 않습니다. 현재 만들고 있습니다."_jb,
            0, true, false, Frame::kNone, After::kNothing, nullptr},
    Command{5, 2, "병      합 @M"_jb,
            "두개의 동일한 구조의 화일을 하나의 화일로 병합합니다. < MERSE >"_jb,
            key::kAltM, true, false, Frame::kNone, After::kNothing, &commands::MergeFiles},
    // Ctrl-S runs split, as the label shows.
    Command{5, 3, "분      리 ^S"_jb,
            "      원하시는 자료만 뽑아 새로운 화일로 만듭니다. < SHARE >"_jb,
            key::kCtrlS, true, false, Frame::kNone, After::kNothing, &commands::SplitFile},

    // Ctrl-H has the code of Backspace, so Backspace on the bar runs it too.
    Command{6, 0, "자료  변환 ^H"_jb,
            "                dBASE화일을 모다온화일로 변환합니다."_jb,
            key::kCtrlH, true, false, Frame::kNone, After::kNothing, &commands::ConvertCommand},
    Command{6, 1, "자판  상태"_jb,
            "        2벌식자판 또는 3벌식자판을 선택하실 수 있습니다.    "_jb,
            0, true, false, Frame::kNone, After::kNothing, &Done<KeyboardLayoutCommand>},
};
// clang-format on

}  // namespace

std::span<const Command> Commands() {
  return kCommands;
}

const Command* FindCommand(int menu, int item) {
  for (const Command& c : kCommands)
    if (c.menu == menu && c.item == item) return &c;
  return nullptr;
}

const Command* FindShortcut(hangul::KeyCode key) {
  if (key == 0) return nullptr;
  for (const Command& c : kCommands)
    if (c.shortcut == key) return &c;
  return nullptr;
}

}  // namespace shell
