// The structure editor's screen: the window with its two columns of slot
// rows, the slot-number buttons, the headings and the formula strip.
//
// Rows are 24 pixels apart from y = 63: slots 0-7 in the left column at
// x = 43, slots 8-13 in the right one at x = 355. A row shows the name at
// x, the type at x + 104, the length at x + 168 and the attribute at
// x + 224.
#pragma once

#include "hangul/widgets/string_list.h"
#include "tables/structure.h"

namespace commands {

struct RowPosition {
  int x, y;
};
RowPosition RowOf(int slot);

inline constexpr int kTypeColumn = 104, kLengthColumn = 168, kAttributeColumn = 224;

// The whole-screen window titled for the mode, the box and both headings.
void DrawStructureScreen(int mode);
// The slot's number button and its field (nothing but the number for a
// field without length, such as the open slot).
void DrawSlotRow(int slot, const tables::FieldDef& field);
// The empty row of a slot not in use.
void ClearSlotRow(int slot);
void DrawSlotNumber(int slot);
void DrawName(int slot, const tables::FieldDef& field);
void DrawTypeName(int slot, tables::FieldType type);
void DrawLength(int slot, int length);
void DrawAttribute(int slot, int attribute);
void ClearFormulaStrip();

// " 문 자 형" ... " 계 산 형", the items of the type list.
hangul::StringList TypeItems();

}  // namespace commands
