// Buttons and the message box with a row of buttons that is left only with
// Enter on the focused button.
#pragma once

#include "hangul/widgets/string_list.h"

namespace hangul {

// A button 8 x length x 2^(h-1) + 10 wide and 16 v + 4 high with its label
// in black; raised, or pressed (black top-left edges).
void DrawButton(int x, int y, const char* label, bool raised);

// Draws the box with the lines over an etched line and the buttons under
// it, then moves the focus with Right/Tab and Left (wrapping) until Enter.
// Other keys, Esc included, are ignored. The chosen button is left drawn
// pressed; with the background slot on, the screen under (x1, y1)-(x2, y2)
// is saved there first. Returns the chosen button's index.
int ButtonDialog(int x1, int y1, int x2, int y2, StringList lines, StringList buttons);
int ButtonDialogAt(int x, int y, StringList lines, StringList buttons);
int ButtonDialogCentred(StringList lines, StringList buttons);

}  // namespace hangul
