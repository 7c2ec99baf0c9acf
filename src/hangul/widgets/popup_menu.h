// Boxes of menu items over saved screen areas, and the two pop-up option
// menus built on them. Each box pushes the area under it on the screen-area
// stack; the caller pops it when done with the menu, also after ESC.
#pragma once

#include <functional>
#include <span>

#include "hangul/widgets/string_list.h"

namespace hangul {

// Pushes the area and draws a framed box sized to the items, with item j at
// (x + 14, y + 20 j + 12) in fg on bg. The box runs from (x, y) to
// (x + 8 w + 24, y + 20 (n + 1) - 5), w the longest item's length; with
// y < 26 the corner is in text cells (x by 8, y by 20). Returns the push's
// result; nothing is drawn when it failed.
int MenuItemsBox(int x, int y, int fg, int bg, hangul::StringList items);
// The same for a pull-down of main menu `menu`: the items are drawn in fg
// when the menu is enabled and in the disabled colour otherwise.
int PullDownItemsBox(int menu, int x, int y, int fg, int bg, hangul::StringList items);

// Draws the item box and moves a highlight over the items (Up/Left and
// Down/Right wrap, Home and End) until Enter (the item's index) or ESC (27).
// The box stays on the screen, its area pushed.
int PopupMenu(int x, int y, int initial, int fg, int bg, hangul::StringList items);

// Like PopupMenu, but Enter runs handlers[k] for the chosen item and the
// menu stays open; only ESC ends it (27). With draw = 0 the box is taken to
// be on the screen already (and nothing is pushed); with draw = 1 it is drawn
// on light grey.
using MenuHandler = std::function<void()>;
int PopupActionMenu(int x, int y, int initial, int draw, int fg, hangul::StringList items,
                    std::span<const MenuHandler> handlers);

}  // namespace hangul
