/*
 * Draws the structure editor's window and slot rows and clears the formula strip, keeping no state
 * of its own. Row positions come from `RowOf`, to which the column offsets are added. A value is
 * drawn by clearing its cells in the box colour and then putting the text, so a shorter value
 * leaves nothing of a longer one behind. `DrawStructureScreen` fills the whole box, so rows have
 * to be drawn after it.
 */
#include "commands/editing/structure_editor_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "dialogs/dialogs.h"
#include "dialogs/help_line.h"
#include "hangul/text/text.h"
#include "hangul/widgets/button_dialog.h"
#include "hangul/widgets/window.h"
#include "platform/johab.h"

namespace commands {

namespace {

constexpr int kFirstRowY = 63, kRowPitch = 24;
constexpr int kLeftX = 43, kRightX = 355;
constexpr int kRowsLeft = 8;
// The box the rows are drawn on, in its colour, and the text on it.
constexpr int kBoxColour = 15, kTextColour = 13;
constexpr int kRowHeight = 16;
constexpr int kBoxLeft = 13;

const char* TypeName(tables::FieldType type) {
  static const std::array<const char*, 5> names = {"문자형"_jb, "숫자형"_jb, "논리형"_jb,
                                                   "날짜형"_jb, "계산형"_jb};
  const int t = static_cast<int>(type);
  // A type outside 1-5 shows as blank instead of reading past the array.
  return t >= 1 && t <= 5 ? names[static_cast<std::size_t>(t - 1)] : "";
}

void ClearCells(int x, int y, int width) {
  // The far edges are inclusive, hence the - 1: 40 pixels from x = 147 end at 186.
  dialogs::FillRect(x, y, x + width - 1, y + kRowHeight - 1, kBoxColour);
}

void PutRowText(int x, int y, const char* text) {
  hangul::PutTextColoured(x, y, text, kTextColour, kBoxColour);
}

}  // namespace

RowPosition RowOf(int slot) {
  if (slot < kRowsLeft) return {kLeftX, kFirstRowY + kRowPitch * slot};
  // Slot 9 is the second row of the right column: x = 355, y = 63 + 24 = 87.
  return {kRightX, kFirstRowY + kRowPitch * (slot - kRowsLeft)};
}

hangul::StringList TypeItems() {
  // Static, so the span made from it stays valid after the return.
  static const std::array<const char*, 5> items = {" 문 자 형"_jb, " 숫 자 형"_jb, " 논 리 형"_jb,
                                                   " 날 짜 형"_jb, " 계 산 형"_jb};
  return std::span<const char* const>(items);
}

void DrawStructureScreen(int mode) {
  hangul::OpenWindow(0, 0, 639, dialogs::BottomY(479),
                     mode == 0 ? "< 자료틀 만들기 >"_jb : "< 자료틀 수정 >"_jb, {});
  dialogs::FillRect(kBoxLeft, 32, 628, dialogs::BottomY(447), kBoxColour);
  const char* heading = "  필드 이름   형  태   길 이  속성"_jb;
  hangul::DrawButton(25, 35, heading, true);
  hangul::DrawButton(330, 35, heading, true);
}

void DrawSlotNumber(int slot) {
  const RowPosition row = RowOf(slot);
  const std::string number = std::to_string(slot + 1);
  // The button widens to the left: slot 8 shows "9" from x - 24, slot 9 shows "10" from x - 32.
  hangul::DrawButton(row.x - (slot + 1 < 10 ? 24 : 32), row.y - 3, number.c_str(), true);
}

void DrawName(int slot, const tables::FieldDef& field) {
  const RowPosition row = RowOf(slot);
  ClearCells(row.x, row.y, 8 * tables::kMaxFieldNameLength);
  PutRowText(row.x, row.y, std::string(tables::FieldName(field)).c_str());
}

void DrawTypeName(int slot, tables::FieldType type) {
  const RowPosition row = RowOf(slot);
  ClearCells(row.x + kTypeColumn, row.y, 40);
  PutRowText(row.x + kTypeColumn, row.y, TypeName(type));
}

void DrawLength(int slot, int length) {
  const RowPosition row = RowOf(slot);
  // Both forms are five characters, 40 pixels, with the units aligned: "   8 " and "  20 ".
  const std::string text = (length < 10 ? "   " : "  ") + std::to_string(length) + " ";
  ClearCells(row.x + kLengthColumn, row.y, 40);
  PutRowText(row.x + kLengthColumn, row.y, text.c_str());
}

void DrawAttribute(int slot, int attribute) {
  const RowPosition row = RowOf(slot);
  ClearCells(row.x + kAttributeColumn, row.y, 32);
  PutRowText(row.x + kAttributeColumn, row.y, attribute == 0 ? "보통"_jb : "숨김"_jb);
}

// From the left of the widest number button (x - 32) to the attribute's
// end, never past the box's left edge.
void ClearSlotRow(int slot) {
  const RowPosition row = RowOf(slot);
  // In the left column x - 32 is 11, so the fill starts at 13; in the right one it starts at 323.
  dialogs::FillRect(std::max(row.x - 32, kBoxLeft), row.y - 3, row.x + kAttributeColumn + 31,
                    row.y + 18, kBoxColour);
}

void DrawSlotRow(int slot, const tables::FieldDef& field) {
  ClearSlotRow(slot);
  DrawSlotNumber(slot);
  DrawName(slot, field);
  if (field.width == 0) return;
  DrawTypeName(slot, field.type);
  DrawLength(slot, field.width);
  DrawAttribute(slot, field.attribute);
}

void ClearFormulaStrip() {
  dialogs::FillRect(32, dialogs::BottomY(368), 608, dialogs::BottomY(432), kBoxColour);
}

}  // namespace commands
