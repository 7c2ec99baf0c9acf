/*
 * Gives the record screens their shared steps for editing, checking, storing and reaching records.
 * A RecordEditingSettings object sets the line editor's switches and date hook for its lifetime,
 * and EditRecordField runs the editor on the bytes of a record buffer under those settings. The
 * buffer reaches the file through RewriteRecord or AppendNewRecord, which clear the editor's
 * modified flag only on success. The current field, record count and record window all live in the
 * one work file, so these functions change state that their callers also see.
 */
#include "commands/editing/record_editing.h"

#include <algorithm>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialogs/workfile_dialogs.h"
#include "hangul/input/editor_hooks.h"
#include "hangul/input/line_editor.h"
#include "hangul/input/refusal_beep.h"
#include "hangul/screen/screen.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/window.h"
#include "platform/bios_keyboard.h"
#include "platform/johab.h"
#include "tables/dbase_records.h"
#include "tables/delete_marks.h"
#include "tables/field_rules.h"
#include "tables/record_window.h"

namespace commands {

namespace {

// When CanStoreFieldText refuses the text: shows the box that says why and
// yields true.
bool RefuseUnstorableFieldText(int field, std::string_view text) {
  // The two refusals differ in what the user can do: replace a character the file's code lacks, or
  // shorten the text.
  switch (tables::CanStoreFieldText(field, text)) {
    case tables::FieldStore::kFits:
      return false;
    case tables::FieldStore::kUnencodable:
      dialogs::MessageBox("저장할 수 없는 글자"_jb,
                          {"이 dBASE화일의 문자 코드로는 저장할 수 없는"_jb,
                           "글자가 있습니다. ESC키를 누르셔요."_jb});
      return true;
    case tables::FieldStore::kTooLong:
      dialogs::MessageBox("필드길이 초과"_jb, {"dBASE화일에 저장하면 필드의 길이를 넘습니다."_jb,
                                               "글자수를 줄여 주셔요. ESC키를 누르셔요."_jb});
      return true;
  }
  // Reached only by a value outside the three cases, which counts as no refusal.
  return false;
}

void ShowWriteFailure() {
  dialogs::MessageBox("쓰기 실패"_jb, {"레코드를 화일에 쓰지 못했습니다."_jb,
                                       "입력하신 내용은 화면에 그대로 있습니다."_jb,
                                       "ESC키를 누르시면 계속됩니다."_jb});
}

// The four switches move together, so constructor and destructor can't leave the editor with only
// some of them on.
void SetRecordSwitches(std::int16_t on) {
  hangul::LineEditorSwitches& s = hangul::EditorSwitches();
  s.typed_field_mode = on;
  s.right_align_numbers = on;
  s.track_changes = on;
  s.validate_date_on_exit = on;
}

}  // namespace

// The hook in force is saved in the initializer, before the body installs the new one; reading it
// later would save CheckDateWithMessage itself and the destructor would restore the wrong check.
RecordEditingSettings::RecordEditingSettings() : previous_date_check_(hangul::DateCheckInForce()) {
  SetRecordSwitches(1);
  hangul::SetDateCheckHook(&CheckDateWithMessage);
}

RecordEditingSettings::~RecordEditingSettings() {
  SetRecordSwitches(0);
  hangul::SetDateCheckHook(previous_date_check_);
}

// Only a result of exactly 1 from IsValidDateText passes; anything else shows the expected form
// and yields 0.
int CheckDateWithMessage(const char* text) {
  if (tables::IsValidDateText(text) == 1) return 1;
  dialogs::MessageBox("기입양식에 어긋남"_jb,
                      {"날짜형 기입양식에 어긋남니다."_jb, "기입양식은 <yy/mm/dd/>입니다."_jb,
                       "예>1971년 10월 21일<71/10/21>"_jb, "ESC키를 누르시면 계속됩니다. "_jb});
  return 0;
}

void DrawEditingWindow(const char* title, int fill) {
  const bool save = hangul::SaveBackgroundOn();
  // Background saving is off just while the panel is drawn and then returns to its earlier
  // setting, so other windows keep their behaviour.
  hangul::SetSaveBackground(0);
  hangul::Panel window;
  window.title = title;
  window.width = hangul::ScreenRight();
  window.height = hangul::ScreenBottom();
  hangul::DrawPanel(window, 0, 0);
  hangul::SetSaveBackground(save ? 1 : 0);
  // The lower edge follows the screen height: with a screen bottom of 479 the inner box ends at
  // 467.
  hangul::FillBox(15, 34, 626, hangul::ScreenBottom() - 12, fill);
}

hangul::KeyCode EditRecordField(int x, int y, tables::RecordBuffer& record, int field) {
  // A stop asked for while the field is edited ends it as a key would, so
  // the screen can keep what was typed.
  const platform::StopAsKey stop_as_key;
  tables::WorkFile& w = tables::Work();
  w.current_field = field;
  const auto& def = w.structure.fields[static_cast<std::size_t>(field)];
  const bool date = def.type == tables::FieldType::kDate;
  // Remembered before switching, because afterwards the mode no longer shows what the user had.
  // The same pair of conditions guards the switch back, so a user already in English input stays
  // there.
  const bool was_hangul = hangul::IsHangulInput() != 0;
  if (date && was_hangul) {
    hangul::SetEnglishInput();
    hangul::RedrawIndicator(hangul::Indicator::kInputMode);
  }
  // The editor works on the record's own bytes, so the typed text is already in the buffer when
  // the check below refuses it, and the next edit starts from that text.
  const hangul::KeyCode key = hangul::EditField(x, y, tables::FieldBytes(record, field), def.width);
  if (date && was_hangul) {
    hangul::SetHangulInput();
    hangul::RedrawIndicator(hangul::Indicator::kInputMode);
  }
  // A dBASE file may not hold the text: the field is edited again.
  if (RefuseUnstorableFieldText(field, tables::FieldText(record, field))) return 0;
  return key;
}

hangul::KeyCode ChooseEditingFunction(std::span<const EditingMenuItem> items) {
  std::vector<const char*> labels;
  for (const EditingMenuItem& item : items) labels.push_back(item.label);
  const int chosen =
      dialogs::ChooseTitled(0, static_cast<int>(labels.size()), "   편집기능 선택   "_jb, labels);
  // With three items the valid answers are 0 to 2; a negative or larger one becomes key 0 instead
  // of indexing past the span.
  if (chosen < 0 || chosen >= static_cast<int>(items.size())) return 0;
  return items[static_cast<std::size_t>(chosen)].key;
}

void ToggleAutoCalculation(bool& auto_calculation) {
  // The box comes before the flip, so the text is chosen from the old value: while the flag is
  // true it announces that calculation will stop.
  dialogs::InfoBox("동작상태"_jb,
                   {auto_calculation ? "자동계산을 하지 않습니다."_jb : "자동계산을 합니다."_jb,
                    "아무키나 누르세요."_jb});
  auto_calculation = !auto_calculation;
}

void Refuse() {
  hangul::Beep();
}

void ShowNoRecalculationAtEnd() {
  dialogs::MessageBox("레코드의 끝입니다."_jb, {"레코드의 끝에서는 재계산을 할 수 없습니다."_jb,
                                                "ESC키를 누르시면 계속됩니다."_jb});
}

bool RewriteRecord(const tables::RecordBuffer& record) {
  dialogs::RefuseReadOnlyChange();  // a read-only file: says why the write fails
  if (tables::RewriteCurrentRecord(record) != 1) {
    ShowWriteFailure();
    return false;
  }
  // Cleared only after a successful write, so a failed one leaves the record marked as it was.
  hangul::EditorSwitches().record_modified = 0;
  return true;
}

bool AppendNewRecord(const tables::RecordBuffer& record) {
  tables::WorkFile& w = tables::Work();
  ++w.record_count;
  dialogs::RefuseReadOnlyChange();  // a read-only file: says why the append fails
  if (tables::AppendRecord(record) < 0) {
    ShowWriteFailure();
    return false;
  }
  hangul::EditorSwitches().record_modified = 0;
  return true;
}

void ToggleRecordDeletion(std::uint32_t k) {
  // The status line is redrawn after a failure too, once the message has been shown.
  if (tables::ToggleDeleted(k) != 1) ShowWriteFailure();
  RedrawStatusLine();
}

tables::RecordNode* RecordNodeAt(std::uint32_t k) {
  const tables::WorkFile& w = tables::Work();
  // Record numbers start at 1: in a table of 10 records, 0 and 11 both give null, and an empty
  // table gives null for every k.
  if (k < 1 || k > w.record_count) return nullptr;
  // The nodes already loaded are searched first, so the window moves only when k is outside it.
  for (const auto& node : w.window.nodes)
    if (node->record == k) return node.get();
  tables::RecordNode* node = tables::WindowEndingAt(k);
  // The node's number is compared again, so a window that ends at another record gives null and
  // not the wrong record.
  return node != nullptr && node->record == k ? node : nullptr;
}

// Stricter than HasTypedText: computed text or a bare date mask already makes the record
// non-empty. A table without fields counts as empty.
bool AllFieldsEmpty(const tables::RecordBuffer& record) {
  const int n = tables::Work().structure.count;
  for (int i = 0; i < n; ++i)
    if (!tables::FieldText(record, i).empty()) return false;
  return true;
}

bool HasTypedText(const tables::RecordBuffer& record) {
  const tables::Structure& s = tables::Work().structure;
  for (int i = 0; i < s.count; ++i) {
    const tables::FieldType type = s.fields[static_cast<std::size_t>(i)].type;
    // Computed text comes from a formula, so it says nothing about whether the user entered data.
    if (type == tables::FieldType::kComputed) continue;
    const std::string_view text = tables::FieldText(record, i);
    // The mask "  /  /  " is ignored only in a date field; the same characters in a text field
    // count as typed.
    if (!text.empty() && !(type == tables::FieldType::kDate && text == "  /  /  ")) return true;
  }
  return false;
}

void RedrawStatusLine() {
  hangul::RedrawIndicator(hangul::Indicator::kStatusLine);
}

}  // namespace commands
