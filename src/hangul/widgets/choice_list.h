// Vertical choice lists: a raised box of up to 15 items with a highlight
// frame moved by Up and Down (wrapping) and ended by Enter or Esc; and the
// same list drawn without interaction.
#pragma once

#include "hangul/widgets/string_list.h"

namespace hangul {

// Lists of fields hold at most 14; the formula builder's operand list can
// hold 15 (13 earlier number fields, the number and the record count), and
// its last item must stay reachable.
inline constexpr int kMaxListItems = 15;

// The list in (x1, y1)-(x2, y2) starting on item `initial` (callers keep it
// inside the list). With the background slot on, the list saves the screen
// under itself and puts it back before returning. Returns the chosen index,
// or -1 for Esc.
int ChooseFromList(int x1, int y1, int x2, int y2, StringList items, int initial);
// Sized to the items: right edge x + width + 12, bottom y + height x 20 / 16 + 3.
int ChooseFromListAt(int x, int y, StringList items, int initial);
int ChooseFromListCentred(StringList items, int initial);

// The same boxes, drawn only; with the background slot on the screen under
// them is saved into the slot.
void DrawListBox(int x1, int y1, int x2, int y2, StringList items);
void DrawListBoxAt(int x, int y, StringList items);
void DrawListBoxCentred(StringList items);

}  // namespace hangul
