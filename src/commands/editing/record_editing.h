// What the record entry form and the browse grid share: the line-editor
// settings they run with, the date check that tells the user, the editing
// of one field of a record, the menu of editing functions, the automatic
// calculation switch, record writes that report a failure, and reaching a
// record through the ten-record window.
#pragma once

#include <cstdint>
#include <span>

#include "hangul/input/editor_hooks.h"
#include "hangul/input/keys.h"
#include "tables/field_rules.h"
#include "tables/workfile.h"

namespace commands {

// While it lives, the line editor takes the keys a field's type allows,
// right-aligns numbers, tracks changes and checks a date field when it is
// left, with the date check below; everything is switched off again (and the
// previous date check put back) when it goes.
class RecordEditingSettings {
 public:
  RecordEditingSettings();
  ~RecordEditingSettings();
  RecordEditingSettings(const RecordEditingSettings&) = delete;
  RecordEditingSettings& operator=(const RecordEditingSettings&) = delete;

 private:
  hangul::DateCheckHook previous_date_check_;
};

// The date check of a "yy/mm/dd" text → 1 valid, 0 invalid after the
// message "기입양식에 어긋남".
int CheckDateWithMessage(const char* text);

// The full-screen window of an editing screen with its inner box in `fill`.
void DrawEditingWindow(const char* title, int fill);

// Edits field `field` of `record` with the line editor at (x, y): the field
// becomes the work file's current field, and a date field is edited with
// Hangul input off (back on afterwards when it was on). → the ending key, or
// 0 (edit it again) after the box that says a dBASE work file cannot hold
// the text.
hangul::KeyCode EditRecordField(int x, int y, tables::RecordBuffer& record, int field);

// One item of the menu of editing functions: its label and the key it
// stands for.
struct EditingMenuItem {
  const char* label;
  hangul::KeyCode key;
};
// The menu "   편집기능 선택   " over the items → the chosen item's key, or 0
// (edit the field again) for ESC.
hangul::KeyCode ChooseEditingFunction(std::span<const EditingMenuItem> items);

// The box "동작상태" saying what automatic calculation does from now on,
// closed by any key; the flag flips.
void ToggleAutoCalculation(bool& auto_calculation);

// The refusal beep.
void Refuse();

// The box "레코드의 끝입니다." refusing a recalculation on the new record
// after the last one.
void ShowNoRecalculationAtEnd();

// Rewrites the current record (the work file's current record) from
// `record`, or appends it as record N + 1 → true written, false after the
// message "쓰기 실패" (the file and the record count as they were). A
// written record clears the line editor's record-modified flag.
bool RewriteRecord(const tables::RecordBuffer& record);
bool AppendNewRecord(const tables::RecordBuffer& record);

// Toggles the deletion mark of record k and redraws the status line; a
// mark that could not be written gives the message "쓰기 실패".
void ToggleRecordDeletion(std::uint32_t k);

// The node of record k: from the window when it holds k, else from the
// window read so that it ends at k. Null when there is no record k.
tables::RecordNode* RecordNodeAt(std::uint32_t k);

// Whether every field of the record is empty.
bool AllFieldsEmpty(const tables::RecordBuffer& record);
// Whether a field the user types into holds text (a date's empty mask and
// the computed fields do not count).
bool HasTypedText(const tables::RecordBuffer& record);

// The status line with the current record's number and deletion state.
void RedrawStatusLine();

}  // namespace commands
