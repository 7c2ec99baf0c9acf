/*
 * Holds the main menu's commands in one constant array and finds rows in it by menu position or by
 * shortcut key. For a shortcut, the bar looks the key up with FindShortcut and stores the row's
 * menu position as the current item; Dispatch then fetches the row again with FindCommand, so a
 * key and a pull-down choice end at the same run function. Commands whose own form does not fit
 * the table are wrapped here, by Done or by a small function. The array is not changed after it is
 * built, so callers may keep the pointers and the span they get.
 */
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
  // F is a template argument, not a run-time one, so each command wrapped this way becomes a
  // separate plain function whose address fits CommandFunction. Anything F learns about success or
  // failure has to be shown to the user by F itself, because the menu gets kDone either way.
  F();
  return status::kDone;
}

// Does no work of its own: the result alone ends the program. Dispatch passes kLeave on, an open
// pull-down closes itself on it, and RunMainMenu returns.
int Leave() {
  return status::kLeave;
}

// Needs its own function, not Done, because the shell takes over the screen and leaves the
// redrawing to its caller.
int DosShell() {
  RunDosShell();
  // Must come before the return. The row's frame has put the pull-down's area and the bar aside,
  // and Dispatch restores them once this function is over, on top of the fresh main screen. Drawn
  // later, the main screen would cover them. It is also drawn when the shell could not be started,
  // since RunDosShell does not tell the two cases apart.
  DrawMainScreen();
  return status::kDone;
}

// clang-format off
const std::array kCommands = {
    Command{.menu = 0, .item = 0, .label = "모다온이란"_jb,
            .help = "                        모다온에 대한 소개 "_jb,
            .run = &Done<ShowAboutScreen>},
    Command{.menu = 0, .item = 1, .label = "도스로   @G"_jb,
            .help = "모다온을 끝내지 않고 잠시 다른 작업을 위해 도스로 빠져 나갑니다."_jb,
            .shortcut = key::kAltG, .frame = Frame::kPullDownAndBar, .run = &DosShell},
    Command{.menu = 0, .item = 2, .label = "   끝    @X"_jb,
            .help = "                           모다온을 끝냄"_jb,
            .shortcut = key::kAltX, .run = &Leave},

    Command{.menu = 1, .item = 0, .label = "    불러오기     @O"_jb,
            .help = "    자료틀을 불러와서 작업을 할 수 있게 준비합니다.< SET UP > "_jb,
            .shortcut = key::kAltO, .run = &LoadCommand},
    Command{.menu = 1, .item = 1, .label = "   자료틀 사전   @L"_jb,
            .help = " 등록된 자료틀을 선택해서 새로운 자료틀을 만들수 있게 합니다."_jb,
            .shortcut = key::kAltL, .run = &commands::DictionaryCommand},
    Command{.menu = 1, .item = 2, .label = "  자료틀 만들기  @C"_jb,
            .help = "                  새로운 자료틀을 만듭니다.< CREATE >"_jb,
            .shortcut = key::kAltC, .run = &CreateStructureRow},
    Command{.menu = 1, .item = 3, .label = "dBASE화일 부르기 ^O"_jb,
            .help = "dBASE의 데이타화일을 불러와서 모다온에서 사용할 수 있게 해줍니다"_jb,
            .shortcut = key::kCtrlO, .run = &DbaseLoadCommand},

    Command{.menu = 2, .item = 0, .label = "자 료 추 가 @A"_jb,
            .help = "           새로운 자료를 추가하거나 수정합니다. < APPEND, EDIT >"_jb,
            .shortcut = key::kAltA, .needs_workfile = true, .frame = Frame::kPullDownAndBar,
            .after = After::kMainScreen, .run = &commands::RunEntryForm},
    Command{.menu = 2, .item = 1, .label = "자 료 요 약 @B"_jb,
            .help = "        10개정도의 레코드를 한꺼번에 보면서 편집합니다. < BROWSE >"_jb,
            .shortcut = key::kAltB, .needs_workfile = true, .frame = Frame::kPullDownAndBar,
            .after = After::kMainScreen, .run = &commands::RunBrowse},
    Command{.menu = 2, .item = 2, .label = "자 료 삭 제 @D"_jb,
            .help = "           원하시는 자료를 논리적으로 삭제합니다. < DELETE >"_jb,
            .shortcut = key::kAltD, .needs_workfile = true, .run = &commands::DeleteByCondition},
    Command{.menu = 2, .item = 3, .label = "자료틀 수정 @E"_jb,
            .help = "         현재 작업중인 자료틀을 수정합니다.  < STRUCTURE MODIFY >"_jb,
            .shortcut = key::kAltE, .needs_workfile = true, .needs_mox_file = true,
            .frame = Frame::kPullDown, .run = &ModifyStructureRow},
    Command{.menu = 2, .item = 4, .label = "되 살 리 기 @R"_jb,
            .help = "           논리적으로 지우신 자료를 복구합니다.  < RECALL >"_jb,
            .shortcut = key::kAltR, .needs_workfile = true, .run = &commands::RecallByCondition},
    Command{.menu = 2, .item = 5, .label = "완전히 삭제 ^D"_jb,
            .help = "원하시는 자료를 물리적으로 삭제합니다. 복구는 불가능함 < PACK >"_jb,
            .shortcut = key::kCtrlD, .needs_workfile = true, .after = After::kRecordCounter,
            .run = &PackRow},

    // The listing clears the work area and the help box: the main
    // screen is drawn again under the bar kept aside.
    Command{.menu = 3, .item = 0, .label = "자료  검 색 @F"_jb,
            .help = "원하시는 자료를 찾아서 보여주고 프린터로 인쇄도 합니다. < LIST >"_jb,
            .shortcut = key::kAltF, .needs_workfile = true, .frame = Frame::kPullDownAndBar,
            .after = After::kMainScreen, .run = &commands::SearchAndList},
    Command{.menu = 3, .item = 1, .label = "자료틀 보기 @V"_jb,
            .help = "현재 작업중인 화일을 자료틀을 보여줍니다. < STRUCTURE VIEW >"_jb,
            .shortcut = key::kAltV, .needs_workfile = true, .run = &Done<ShowStructureView>},

    Command{.menu = 4, .item = 0, .label = "도표로  출력 @P"_jb,
            .help = "       아래아한글(HWP) 화일형식의 도표나 테이블을 그려줍니다."_jb,
            .shortcut = key::kAltP, .needs_workfile = true, .frame = Frame::kExportAreas,
            .run = &commands::ExportTable},
    Command{.menu = 4, .item = 1, .label = "아래아한글로 @H"_jb,
            .help = "       그린 도표를 볼 수 있게 아래아한글(HWP)을 실행시킵니다."_jb,
            .shortcut = key::kAltH, .needs_workfile = true, .frame = Frame::kPullDown,
            .run = &LaunchWordProcessor},
    Command{.menu = 4, .item = 2, .label = "인쇄   옵션  ^F"_jb,
            .help = "          줄간격, 왼쪽띄기등 원하는 인쇄사양을 선택합니다."_jb,
            .shortcut = key::kCtrlF, .needs_workfile = true, .run = &Done<PrintOptionsCommand>},
    Command{.menu = 4, .item = 3, .label = "프린터  선택 ^P"_jb,
            .help = "                       프린터를 선택합니다.      "_jb,
            .shortcut = key::kCtrlP, .needs_workfile = true, .run = &Done<PrinterChoiceCommand>},

    Command{.menu = 5, .item = 0, .label = "정      렬 @S"_jb,
            .help = "원하는 필드를 중심으로 정렬을 수행합니다.  < SORT >"_jb,
            .shortcut = key::kAltS, .needs_workfile = true, .run = &commands::SortWorkFile},
    // The index file was never made: Alt-I has no row of its own.
    Command{.menu = 5, .item = 1, .label = "색인  화일 @I"_jb,
            .help = "색인화 기능은 아직 지원되고 있지 않습니다. 현재 만들고 있습니다."_jb,
            .needs_workfile = true},
    Command{.menu = 5, .item = 2, .label = "병      합 @M"_jb,
            .help = "두개의 동일한 구조의 화일을 하나의 화일로 병합합니다. < MERSE >"_jb,
            .shortcut = key::kAltM, .needs_workfile = true, .run = &commands::MergeFiles},
    // Ctrl-S runs split, as the label shows.
    Command{.menu = 5, .item = 3, .label = "분      리 ^S"_jb,
            .help = "      원하시는 자료만 뽑아 새로운 화일로 만듭니다. < SHARE >"_jb,
            .shortcut = key::kCtrlS, .needs_workfile = true, .run = &commands::SplitFile},

    // Ctrl-H has the code of Backspace, so Backspace on the bar runs it too.
    Command{.menu = 6, .item = 0, .label = "자료  변환 ^H"_jb,
            .help = "                dBASE화일을 모다온화일로 변환합니다."_jb,
            .shortcut = key::kCtrlH, .needs_workfile = true, .run = &commands::ConvertCommand},
    Command{.menu = 6, .item = 1, .label = "자판  상태"_jb,
            .help = "        2벌식자판 또는 3벌식자판을 선택하실 수 있습니다.    "_jb,
            .needs_workfile = true, .run = &Done<KeyboardLayoutCommand>},
};
// clang-format on

}  // namespace

// The span refers to the array itself and copies no rows, so its size follows the table when a row
// is added.
std::span<const Command> Commands() {
  return kCommands;
}

// Compares the menu and item fields, not the row's place in the array, so the lookup does not
// depend on the order of the rows. For example (5, 3) finds split, while (6, 2) matches nothing,
// as menu 6 has items 0 and 1. If two rows had the same pair, the first would win and the second
// could not be reached from the menu.
const Command* FindCommand(int menu, int item) {
  for (const Command& c : kCommands)
    if (c.menu == menu && c.item == item) return &c;
  // A row without a run function is still found, as (5, 1) shows, so callers have to test both the
  // pointer and its run field.
  return nullptr;
}

// Looks only at the key. Whether the command needs a work file, or a .MOX one, is left to the
// caller and to Dispatch, so a row returned here may still be refused.
const Command* FindShortcut(hangul::KeyCode key) {
  // Zero marks a row with no shortcut, so it must not be searched for: the first row, the about
  // screen, has none, and a key code of 0 would open it.
  if (key == 0) return nullptr;
  // The first row with the key wins, so a shortcut given to two rows would run only the earlier
  // one.
  for (const Command& c : kCommands)
    if (c.shortcut == key) return &c;
  return nullptr;
}

}  // namespace shell
