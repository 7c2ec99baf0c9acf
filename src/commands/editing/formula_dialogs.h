// The formula builder the structure editor opens for a computed field, and
// the panel that shows a field's formula below the field rows.
#pragma once

#include "tables/structure.h"

namespace commands {

// Builds the formula of slot `slot` of `structure` (the structure editor's
// cursor slot), whose type is computed while it runs: operands are chosen
// from the numeric and computed fields of the earlier slots, "숫  자" (a
// constant typed in a number box) and "레코드 수"; operators from a row of
// buttons. 누적 is taken only as the first operator (later it beeps), and
// after the ninth operand the formula ends without asking for more.
// Returns non-zero when the formula is complete. Returns 0 when no earlier
// field is numeric or computed (after a beep), on ESC in an operand list
// and on 중지 among the operators; the caller then gives the slot another
// type (the lists keep what was written, and are ignored). The panel it
// draws stays on the screen when the formula is complete and is taken away
// on every cancel.
int BuildFormula(tables::Structure& structure, int slot);

// Draws the formula of slot `slot` in the panel "선택된 계산식" in the strip
// below the structure editor's field rows (read safely whatever the lists
// hold).
void ShowFormula(const tables::Structure& structure, int slot);

}  // namespace commands
