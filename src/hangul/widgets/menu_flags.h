// Whether a menu of the main menu bar is enabled. The pull-down item boxes
// draw the items of a disabled menu in the disabled colour. The shell sets
// the query from its menu state; until it does, every menu is enabled.
#pragma once

namespace hangul {

using MenuEnabledQuery = bool (*)(int menu);
// nullptr: every menu enabled.
void SetMenuEnabledQuery(MenuEnabledQuery query);
bool MenuEnabled(int menu);

// The colour of the items of a disabled pull-down.
inline constexpr int kDisabledItemColour = 8;

}  // namespace hangul
