/*
 * Holds the one MenuState of the program and supplies the menu texts. Callers read and change
 * positions and flags through the reference from Menus(), while labels and help lines come from
 * the command table through FindCommand. The work menus are switched as a group from
 * kFirstWorkMenu up, so the first two menus keep their flags.
 */
#include "shell/menu_state.h"

#include "platform/johab.h"
#include "shell/command_table.h"

namespace shell {

namespace {

MenuState state;

const std::array<const char*, kMenuCount> kTitles = {"모 다 온"_jb, "작업선택"_jb, "자료편집"_jb,
                                                     "자료보기"_jb, "자료출력"_jb, "조 직 화"_jb,
                                                     "특수기능"_jb};

std::array<std::array<const char*, kMaxItems + 1>, kMenuCount> BuildLabelLists() {
  std::array<std::array<const char*, kMaxItems + 1>, kMenuCount> lists{};
  const MenuState initial;
  for (int m = 0; m < kMenuCount; ++m) {
    // Every slot starts as an empty text, so the list is ended even for menu 2, whose six items
    // fill slots 0 to 5 and leave slot 6.
    for (auto& p : lists[m]) p = "";
    for (int i = 0; i < initial.item_count[m]; ++i) lists[m][i] = ItemLabel(m, i);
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
  const Command* command = FindCommand(menu, item);
  return command != nullptr ? command->label : "";
}

const char* ItemHelp(int menu, int item) {
  const Command* command = FindCommand(menu, item);
  return command != nullptr ? command->help : "";
}

hangul::StringList ItemLabels(int menu) {
  // The lists are static because the returned span points into them.
  static const auto lists = BuildLabelLists();
  return std::span<const char* const>(lists[menu]);
}

int LongestLabel(int menu) {
  return hangul::LongestTextLength(ItemLabels(menu));
}

}  // namespace shell
