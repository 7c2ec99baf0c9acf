// The main menu's state: where the bar and pull-downs stand and which menus
// and items may run; the titles, and the labels and help lines of the
// command table as lists.
#pragma once

#include <array>
#include <cstdint>

#include "hangul/widgets/string_list.h"

namespace shell {

inline constexpr int kMenuCount = 7;
inline constexpr int kMaxItems = 6;
inline constexpr int kFirstWorkMenu = 2;

struct MenuState {
  std::array<std::int16_t, kMenuCount> bar_x = {30, 112, 194, 276, 358, 440, 522};
  std::int16_t current_menu = 0;
  std::array<std::int16_t, kMenuCount> current_item{};
  std::array<std::array<std::int16_t, kMaxItems>, kMenuCount> item_enabled = {{
      {1, 1, 1, 0, 0, 0},
      {1, 1, 1, 1, 0, 0},
  }};
  std::array<std::int16_t, kMenuCount> menu_enabled = {1, 1, 0, 0, 0, 0, 0};
  std::array<std::int16_t, kMenuCount> item_count = {3, 4, 6, 2, 4, 4, 2};
};

MenuState& Menus();
void ResetMenuState();

// Menus 2 to 6 follow the work file: enabling sets every item flag below the
// item count and the menu flag; disabling clears them.
void EnableWorkMenus();
void DisableWorkMenus();

const char* MenuTitle(int menu);
const char* ItemLabel(int menu, int item);
const char* ItemHelp(int menu, int item);
// The labels of one menu as a list ended by an empty text.
hangul::StringList ItemLabels(int menu);
// Length in bytes of the menu's longest label.
int LongestLabel(int menu);

}  // namespace shell
