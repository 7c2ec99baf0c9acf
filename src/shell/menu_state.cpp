#include "shell/menu_state.h"

#include "platform/johab.h"

namespace shell {

namespace {

MenuState state;

struct ItemText {
  const char* label;
  const char* help;
};

// clang-format off
const std::array<std::array<ItemText, kMaxItems>, kMenuCount> kItems = {{
    {{  // menu 0
        {"모다온이란"_jb,
         "                        모다온에 대한 소개 "_jb},
        {"도스로   @G"_jb,
         "모다온을 끝내지 않고 잠시 다른 작업을 위해 도스로 빠져 나갑니다."_jb},
        {"   끝    @X"_jb,
         "                           모다온을 끝냄"_jb},
    }},
    {{  // menu 1
        {"    불러오기     @O"_jb,
         "    자료틀을 불러와서 작업을 할 수 있게 준비합니다.< SET UP > "_jb},
        {"   자료틀 사전   @L"_jb,
         " 등록된 자료틀을 선택해서 새로운 자료틀을 만들수 있게 합니다."_jb},
        {"  자료틀 만들기  @C"_jb,
         "                  새로운 자료틀을 만듭니다.< CREATE >"_jb},
        {"dBASE화일 부르기 ^O"_jb,
         "dBASE의 데이타화일을 불러와서 모다온에서 사용할 수 있게 해줍니다"_jb},
    }},
    {{  // menu 2
        {"자 료 추 가 @A"_jb,
         "           새로운 자료를 추가하거나 수정합니다. < APPEND, EDIT >"_jb},
        {"자 료 요 약 @B"_jb,
         "        10개정도의 레코드를 한꺼번에 보면서 편집합니다. < BROWSE >"_jb},
        {"자 료 삭 제 @D"_jb,
         "           원하시는 자료를 논리적으로 삭제합니다. < DELETE >"_jb},
        {"자료틀 수정 @E"_jb,
         "         현재 작업중인 자료틀을 수정합니다.  < STRUCTURE MODIFY >"_jb},
        {"되 살 리 기 @R"_jb,
         "           논리적으로 지우신 자료를 복구합니다.  < RECALL >"_jb},
        {"완전히 삭제 ^D"_jb,
         "원하시는 자료를 물리적으로 삭제합니다. 복구는 불가능함 < PACK >"_jb},
    }},
    {{  // menu 3
        {"자료  검 색 @F"_jb,
         "원하시는 자료를 찾아서 보여주고 프린터로 인쇄도 합니다. < LIST >"_jb},
        {"자료틀 보기 @V"_jb,
         "현재 작업중인 화일을 자료틀을 보여줍니다. < STRUCTURE VIEW >"_jb},
    }},
    {{  // menu 4
        {"도표로  출력 @P"_jb,
         "       아래아한글(HWP) 화일형식의 도표나 테이블을 그려줍니다."_jb},
        {"아래아한글로 @H"_jb,
         "       그린 도표를 볼 수 있게 아래아한글(HWP)을 실행시킵니다."_jb},
        {"인쇄   옵션  ^F"_jb,
         "          줄간격, 왼쪽띄기등 원하는 인쇄사양을 선택합니다."_jb},
        {"프린터  선택 ^P"_jb,
         "                       프린터를 선택합니다.      "_jb},
    }},
    {{  // menu 5
        {"정      렬 @S"_jb,
         "원하는 필드를 중심으로 정렬을 수행합니다.  < SORT >"_jb},
        {"색인  화일 @I"_jb,
         "색인화 기능은 아직 지원되고 있지 않습니다. 현재 만들고 있습니다."_jb},
        {"병      합 @M"_jb,
         "두개의 동일한 구조의 화일을 하나의 화일로 병합합니다. < MERSE >"_jb},
        {"분      리 ^S"_jb,
         "      원하시는 자료만 뽑아 새로운 화일로 만듭니다. < SHARE >"_jb},
    }},
    {{  // menu 6
        {"자료  변환 ^H"_jb,
         "                dBASE화일을 모다온화일로 변환합니다."_jb},
        {"자판  상태"_jb,
         "        2벌식자판 또는 3벌식자판을 선택하실 수 있습니다.    "_jb},
    }},
}};
// clang-format on

const std::array<const char*, kMenuCount> kTitles = {"모 다 온"_jb, "작업선택"_jb, "자료편집"_jb,
                                                     "자료보기"_jb, "자료출력"_jb, "조 직 화"_jb,
                                                     "특수기능"_jb};

// Alt-letter = 256 + the letter key's scan code, Ctrl-letter = 1 to 26.
// Ctrl-S runs split, as the split item's label shows.
struct Shortcut {
  int key;
  MenuChoice choice;
};
constexpr std::array<Shortcut, 22> kShortcuts = {{
    {290, {0, 1, false}},  // Alt-G  DOS shell
    {301, {0, 2, false}},  // Alt-X  leave
    {280, {1, 0, false}},  // Alt-O  load
    {294, {1, 1, false}},  // Alt-L  structure dictionary
    {302, {1, 2, false}},  // Alt-C  new structure
    {15, {1, 3, false}},   // Ctrl-O dBASE load
    {286, {2, 0, true}},   // Alt-A  entry form
    {304, {2, 1, true}},   // Alt-B  browse
    {288, {2, 2, true}},   // Alt-D  delete
    {274, {2, 3, true}},   // Alt-E  modify structure
    {275, {2, 4, true}},   // Alt-R  recall
    {4, {2, 5, true}},     // Ctrl-D pack
    {289, {3, 0, true}},   // Alt-F  search and list
    {303, {3, 1, true}},   // Alt-V  structure view
    {281, {4, 0, true}},   // Alt-P  table export
    {291, {4, 1, true}},   // Alt-H  launch the word processor
    {6, {4, 2, true}},     // Ctrl-F print options
    {16, {4, 3, true}},    // Ctrl-P printer choice
    {287, {5, 0, true}},   // Alt-S  sort
    {306, {5, 2, true}},   // Alt-M  merge
    {19, {5, 3, true}},    // Ctrl-S split
    {8, {6, 0, true}},     // Ctrl-H (also Backspace) dBASE conversion
}};

std::array<std::array<const char*, kMaxItems + 1>, kMenuCount> BuildLabelLists() {
  std::array<std::array<const char*, kMaxItems + 1>, kMenuCount> lists{};
  const MenuState initial;
  for (int m = 0; m < kMenuCount; ++m) {
    for (auto& p : lists[m]) p = "";
    for (int i = 0; i < initial.item_count[m]; ++i) lists[m][i] = kItems[m][i].label;
  }
  return lists;
}

void SetWorkMenus(std::int16_t flag) {
  for (int m = kFirstWorkMenu; m < kMenuCount; ++m) {
    for (int i = 0; i < state.item_count[m]; ++i) state.item_enabled[m][i] = flag;
    state.menu_enabled[m] = flag;
  }
}

}  // namespace

MenuState& Menus() {
  return state;
}

void ResetMenuState() {
  state = MenuState{};
}

void EnableWorkMenus() {
  SetWorkMenus(1);
}

void DisableWorkMenus() {
  SetWorkMenus(0);
}

const char* MenuTitle(int menu) {
  return kTitles[menu];
}

const char* ItemLabel(int menu, int item) {
  return kItems[menu][item].label;
}

const char* ItemHelp(int menu, int item) {
  return kItems[menu][item].help;
}

hangul::StringList ItemLabels(int menu) {
  static const auto lists = BuildLabelLists();
  return std::span<const char* const>(lists[menu]);
}

int LongestLabel(int menu) {
  return hangul::LongestTextLength(ItemLabels(menu));
}

std::optional<MenuChoice> FindShortcut(int key) {
  for (const auto& s : kShortcuts)
    if (s.key == key) return s.choice;
  return std::nullopt;
}

}  // namespace shell
