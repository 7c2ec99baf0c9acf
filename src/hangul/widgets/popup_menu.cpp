/*
 * Draws framed item boxes and runs a highlight loop over them. Drawing and the loop each convert
 * the caller's coordinates, so both must be given the same unconverted x and y. The loop hands
 * Enter to a callback: the plain menu ends with the index, while the action menu runs a handler
 * and goes on.
 */
#include "hangul/widgets/popup_menu.h"

#include <algorithm>

#include "hangul/input/keys.h"
#include "hangul/text/text.h"
#include "hangul/widgets/frame.h"
#include "hangul/widgets/menu_flags.h"
#include "hangul/widgets/screen_stack.h"
#include "platform/status.h"

namespace hangul {
namespace {

// Item boxes whose top lies in the first 26 rows are placed in text cells
// of 8 by 20 pixels.
void ConvertCells(int& x, int& y) {
  // Cell (5, 1) becomes pixel (40, 20). That y is still below 26, so converting it a second time
  // would scale it again.
  if (y >= 26) return;
  x *= 8;
  y *= 20;
}

// The highlight loop shared by both pop-up menus: returns the index chosen
// with Enter, or 27 for ESC. on_enter(k) runs with the bar shown and tells
// whether the menu ends.
template <typename OnEnter>
int RunMenu(int x, int y, int k, hangul::StringList items, OnEnter on_enter) {
  ConvertCells(x, y);
  const int n = static_cast<int>(items.size());
  hangul::HighlightBar bar =
      hangul::MakeHighlightBar(8 * hangul::LongestTextLength(items) + 13, 20);
  for (;;) {
    hangul::ShowHighlight(bar, x + 6, y + 20 * k + 8, true);
    const hangul::KeyCode key = hangul::GetKey(0);
    hangul::ShowHighlight(bar, 0, 0, false);
    switch (key) {
      case hangul::key::kEnter:
        if (on_enter(bar, x + 6, y + 20 * k + 8, k)) return k;
        break;
      case hangul::key::kEsc:
        return status::kCancelled;
      case hangul::key::kHome:
        k = 0;
        break;
      case hangul::key::kUp:
      case hangul::key::kLeft:
        --k;
        break;
      case hangul::key::kDown:
      case hangul::key::kRight:
        ++k;
        break;
      case hangul::key::kEnd:
        k = n - 1;
        break;
      default:
        break;
    }
    // Sends End in an empty menu, where k is -1, back to 0; in a filled menu the -1 from Up passes
    // this test and wraps to the last item below.
    if (n == 0 || k > n - 1) k = 0;
    if (k < 0) k = n - 1;
  }
}

}  // namespace

int MenuItemsBox(int x, int y, int fg, int bg, hangul::StringList items) {
  ConvertCells(x, y);
  const int n = static_cast<int>(items.size()), w = hangul::LongestTextLength(items);
  // For 3 items at y = 40 the bottom is 115, and the last text row starts at 92.
  const int pushed = MenuFrame(x, y, 8 * w + x + 24, 20 * (n + 1) + y - 5, bg);
  if (pushed != 1) return pushed;
  const hangul::ScopedTextStyle style(fg, bg);
  for (int j = 0; j < n; ++j)
    hangul::PutText(x + 14, 20 * j + y + 12, items[static_cast<std::size_t>(j)]);
  return pushed;
}

int PullDownItemsBox(int menu, int x, int y, int fg, int bg, hangul::StringList items) {
  return MenuItemsBox(x, y, MenuEnabled(menu) ? fg : kDisabledItemColour, bg, items);
}

int PopupMenu(int x, int y, int initial, int fg, int bg, hangul::StringList items) {
  MenuItemsBox(x, y, fg, bg, items);
  return RunMenu(x, y, initial, items, [](hangul::HighlightBar&, int, int, int) { return true; });
}

int PopupActionMenu(int x, int y, int initial, int draw, int fg, hangul::StringList items,
                    std::span<const MenuHandler> handlers) {
  if (draw == 1) MenuItemsBox(x, y, fg, 7, items);
  return RunMenu(x, y, initial, items, [&](hangul::HighlightBar& bar, int bx, int by, int k) {
    // The loop has already hidden the bar, so it is shown again while the handler runs. Hiding it
    // afterwards puts back the pixels saved before the handler, over whatever the handler drew
    // there.
    hangul::ShowHighlight(bar, bx, by, true);
    if (static_cast<std::size_t>(k) < handlers.size() && handlers[k]) handlers[k]();
    hangul::ShowHighlight(bar, 0, 0, false);
    // Keeps the menu open after Enter, with or without a handler, so Esc is the one way out.
    return false;
  });
}

}  // namespace hangul
