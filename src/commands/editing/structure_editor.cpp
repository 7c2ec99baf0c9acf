/*
 * Runs the interactive editing of a data file's field list, from the name prompt of a new file to
 * saving or giving up. `EditStructure` keeps the screen area and calls `Step` until it returns
 * something other than `kGoOn`; a step prepares the cursor slot, lets its name be edited and acts
 * on the key that ended the edit. Enter leads on through type, length and attribute. The editor
 * state points into the work file's own structure, so edits change it in memory at once, and
 * giving up has to reload or reset the work file.
 */
#include "commands/editing/structure_editor.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands/editing/entry_form.h"
#include "commands/editing/formula_dialogs.h"
#include "commands/editing/recalculate.h"
#include "commands/editing/record_rewrite_file.h"
#include "commands/editing/structure_editor_screen.h"
#include "commands/editing/structure_editor_state.h"
#include "dialogs/dialogs.h"
#include "dialogs/new_file_name.h"
#include "dialogs/workfile_dialogs.h"
#include "hangul/input/keys.h"
#include "hangul/input/line_editor.h"
#include "hangul/input/refusal_beep.h"
#include "hangul/text/text.h"
#include "hangul/widgets/screen_stack.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/formula.h"
#include "tables/record_rewrite.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace commands {

namespace {

namespace key = hangul::key;
using tables::FieldType;

// The editing menu behind F10: an item stands for its key.
constexpr std::array<hangul::KeyCode, 6> kMenuKeys = {key::kUp,   key::kDown,  key::kAltS,
                                                      key::kAltI, key::kCtrlD, key::kEsc};

void ShowMaximumFields() {
  dialogs::MessageBox("최대 필드"_jb, {"생성할 수 있는 최대의 필드는 14개로 제한되어 있습니다."_jb,
                                       "ESC키를 누르시면 계속됩니다."_jb});
}

// Edits the cursor slot's name (ten bytes and the fresh flag) at its row.
hangul::KeyCode EditName(StructureEditor& e) {
  tables::FieldDef& f = e.Cursor();
  std::array<char, tables::kFieldNameSize + 1> buffer{};
  std::memcpy(buffer.data(), f.name.data(), f.name.size());
  // The flag travels in the byte after the name, so the line editor can change it along with the
  // text. Both are copied back whatever key ended the edit, so a typed name is kept even when the
  // key is then refused.
  buffer.back() = static_cast<char>(f.name_untouched);
  const RowPosition row = RowOf(e.cursor);
  DrawName(e.cursor, f);
  const hangul::KeyCode k = hangul::EditField(row.x, row.y, buffer, tables::kMaxFieldNameLength);
  std::memcpy(f.name.data(), buffer.data(), f.name.size());
  f.name_untouched = static_cast<std::uint8_t>(buffer.back());
  return k;
}

// F10 is handled here and does not reach `Step`: a menu choice comes back as the key it stands
// for, and a menu closed without a choice returns to editing the same name.
hangul::KeyCode ReadStep(StructureEditor& e) {
  while (true) {
    const hangul::KeyCode k = EditName(e);
    if (k != key::kF10) return k;
    const int item = dialogs::ChooseTitled(
        0, 6, "편집기능 선택"_jb,
        {" 위로 이동         "_jb, " 아래로 이동       "_jb, " 저장하고끝내기 @S "_jb,
         " 필드 삽입      @I "_jb, " 필드 삭제      ^D "_jb, " 작업포기      ESC "_jb});
    // The items and `kMenuKeys` must stay in the same order: item 2, the save line, gives Alt-S.
    if (item >= 0) return kMenuKeys[static_cast<std::size_t>(item)];
  }
}

// The name check of Enter and Down → true when the name is taken.
bool NameAccepted(const StructureEditor& e) {
  switch (CheckName(e)) {
    case NameCheck::kAccepted:
      return true;
    // An empty name is refused without a box; the next step simply edits it again.
    case NameCheck::kEmpty:
      return false;
    case NameCheck::kDuplicate:
      dialogs::MessageBox("동일한 필드이름"_jb, {"이미 정의되어 있는 필드 이름입니다."_jb,
                                                 "동일한 이름의 필드를 정의할 수 없습니다."_jb,
                                                 "ESC키를 누르시면 계속됩니다."_jb});
      return false;
  }
  return false;
}

// Offers the type list until a type is settled. The list closes without a change when it is
// cancelled or the change is refused, and `CompleteField` then goes on with the type the field
// has.
void ChooseType(StructureEditor& e) {
  tables::FieldDef& f = e.Cursor();
  const RowPosition row = RowOf(e.cursor);
  while (true) {
    // Types count from 1 and list items from 0: type 3 opens the list on item 2, and item 2 gives
    // type 3 back. The clamp keeps a type outside 1-5 on a valid item.
    const int initial = std::clamp(static_cast<int>(f.type) - 1, 0, 4);
    // The list is placed in cells of 8 by 16 pixels: for slot 0 that is column (43 + 104 - 32) / 8
    // = 14 and row (63 + 64) / 16 = 7.
    const int item = dialogs::ChooseAt((row.x + kTypeColumn - 32) / 8, (row.y + 64) / 16, initial,
                                       5, "형태"_jb, TypeItems());
    if (item < 0) break;  // a character field stays one, any other keeps its type
    const auto chosen = static_cast<FieldType>(item + 1);
    if (chosen == FieldType::kComputed) {
      f.type = FieldType::kComputed;
      if (BuildFormula(*e.structure, e.cursor) != 0) break;
      f.type = FieldType::kCharacter;
      continue;
    }
    // Choosing the type the field already has passes even when a formula uses the field; only a
    // real change is refused.
    if (chosen != f.type && UsedByFormula(e, e.cursor)) {
      dialogs::MessageBox("필드의 형태를 바꿀 수 가 없습니다."_jb,
                          {"필드의 형태를 바꾸시려는 필드를 다른 계산형 필드에서"_jb,
                           "계산식에 사용하고 있기 때분에  필드형태를 바꿀 수"_jb,
                           "없습니다.  <ESC>키를 누르시면 계속됩니다."_jb});
      break;
    }
    f.type = chosen;
    break;
  }
  DrawTypeName(e.cursor, f.type);
}

void ShowTooLong(FieldType type) {
  switch (type) {
    case FieldType::kCharacter:
      dialogs::MessageBox("문자형 길이초과"_jb,
                          {"문자형 길이의 범위를 초과 기입하셨습니다."_jb,
                           "문자형의 최대길이는 60입니다.ESC키를 누르셔요."_jb});
      break;
    case FieldType::kNumeric:
      dialogs::MessageBox("숫자형 길이초과"_jb,
                          {"숫자형 길이의 범위를 초과 기입하셨습니다."_jb,
                           "숫자형의 최대길이는 8입니다. ESC키를 누르셔요."_jb});
      break;
    // Only computed fields come here: `AskLength` does not prompt for logical and date fields,
    // whose maximum is 0.
    default:
      dialogs::MessageBox("계산형 길이초과"_jb,
                          {"계산형 길이의 범위를 초과 기입하셨습니다."_jb,
                           "계산형의 최대길이는 10입니다.ESC키를 누르셔요."_jb});
      break;
  }
}

// Settles the length after the type is known, since the type decides the limit, the title and the
// number of digits. It leaves a length above 0 on each path, which matters because length 0 marks
// a slot as not completed.
void AskLength(StructureEditor& e) {
  tables::FieldDef& f = e.Cursor();
  const int maximum = MaximumLength(f.type);
  if (maximum == 0) {
    f.width = static_cast<std::int16_t>(DefaultLength(f.type));
  } else {
    const RowPosition row = RowOf(e.cursor);
    const char* title = f.type == FieldType::kCharacter ? "길이기입(1 - 60)"_jb
                        : f.type == FieldType::kNumeric ? "길이기입(1 - 8)"_jb
                                                        : "길이기입(1 - 10)"_jb;
    // A maximum of 8 needs one digit, 10 and 60 need two, so 9 or 99 can still be typed and is
    // caught below.
    const int digits = maximum < 10 ? 1 : 2;
    // A length the type cannot have (kept from another type) counts as none.
    const bool has_length = f.width > 0 && f.width <= maximum;
    while (true) {
      std::array<char, 6> buffer{};
      // The prompt is filled afresh each round from the stored length, so after a refused entry
      // the old length shows again. A length of 20 left from a character field is over the numeric
      // maximum of 8, so the prompt starts empty.
      if (has_length) {
        const std::string text = std::to_string(f.width);
        std::copy(text.begin(), text.end(), buffer.begin());
      }
      const hangul::KeyCode k = dialogs::PromptAt(row.x + kLengthColumn - 90, row.y + 16, title,
                                                  buffer, digits, dialogs::kDigits);
      // Leaving the prompt keeps a valid length; without one the type's default is taken, for
      // example 4 for a numeric field.
      if (k == key::kEsc || k == 0) {
        if (!has_length) f.width = static_cast<std::int16_t>(DefaultLength(f.type));
        break;
      }
      const int typed = std::atoi(buffer.data());
      if (typed > maximum) {
        ShowTooLong(f.type);
        continue;
      }
      // An empty entry or 0 reads as 0 and gives the default length.
      f.width = static_cast<std::int16_t>(typed > 0 ? typed : DefaultLength(f.type));
      break;
    }
  }
  DrawLength(e.cursor, f.width);
}

void ChooseAttribute(StructureEditor& e) {
  tables::FieldDef& f = e.Cursor();
  // Cleared first, so a field that is not computed always ends with 0; for a computed field,
  // cancelling the list gives 0 too.
  f.attribute = 0;
  if (f.type == FieldType::kComputed) {
    const RowPosition row = RowOf(e.cursor);
    const int item = dialogs::ChooseAt((row.x + kAttributeColumn - 56) / 8, (row.y + 64) / 16, 0, 2,
                                       "속성"_jb, {"보통"_jb, "숨김"_jb});
    f.attribute = static_cast<std::int16_t>(item == 1 ? 1 : 0);
  }
  DrawAttribute(e.cursor, f.attribute);
}

// Carries a field through all its entries once its name is accepted. Type comes first because
// length and attribute both depend on it.
void CompleteField(StructureEditor& e) {
  if (!NameAccepted(e)) return;
  ChooseType(e);
  AskLength(e);
  ChooseAttribute(e);
  // The inserted field now has its own entries, so Up and Down work again.
  e.insert_pending = false;
  // Slot 13 has no slot below it: the cursor stays there, and the field just completed remains in
  // use.
  if (e.cursor >= kLastSlot) {
    ShowMaximumFields();
    e.cursor = e.last = kLastSlot;
    e.new_slot = false;
    return;
  }
  MoveDown(e);
}

// Rows past `last` are cleared as well, so the row freed by a deletion does not stay on the
// screen.
void RedrawRowsFrom(const StructureEditor& e, int slot) {
  for (int s = slot; s < tables::kMaxFields; ++s) {
    if (s <= e.last)
      DrawSlotRow(s, e.Slot(s));
    else
      ClearSlotRow(s);
  }
}

void Insert(StructureEditor& e) {
  if (tables::FieldName(e.Cursor()).empty()) {
    hangul::Beep();
    return;
  }
  if (e.last >= kLastSlot) {
    ShowMaximumFields();
    return;
  }
  // A name typed on the open slot gets past the first test, but without a length there is no field
  // yet to insert before.
  if (e.OnOpenSlot()) {
    hangul::Beep();
    return;
  }
  InsertField(e);
  // Slots above the cursor are unchanged, so their rows are left alone.
  RedrawRowsFrom(e, e.cursor);
}

void Delete(StructureEditor& e) {
  // `last` counts the open slot too: a lone field with the open slot below it has `last` 1 and can
  // be deleted, while one without it is refused.
  if (e.last == 0 || e.OnOpenSlot() || e.Cursor().width == 0) {
    hangul::Beep();
    return;
  }
  // This must come before `DeleteField`, which renumbers operands on the understanding that none
  // names the cursor slot.
  if (UsedByFormula(e, e.cursor)) {
    dialogs::MessageBox("삭제를 할 수 없습니다."_jb,
                        {"지금 삭제하시려는 필드는 다른 계산형필드의 계산식에"_jb,
                         "사용하고 있는 필드이므로 삭제를 할 수 없습니다."_jb,
                         "삭제명령은 취소됩니다.  <ESC>키를 누르세요."_jb});
    return;
  }
  DeleteField(e);
  RedrawRowsFrom(e, e.cursor);
}

// What ends the editor's loop.
enum class Ending { kGoOn, kSaved, kAbandoned, kFailed };

// The structure has already been closed up by `FinishStructure`. If the file cannot be created,
// the work file is reset, so no half-made one stays open.
Ending SaveNew() {
  if (dialogs::CreateWorkFile() != status::kDone) {
    tables::ResetWorkFile();
    return Ending::kFailed;
  }
  if (dialogs::QuestionBox({"지금 자료 입력을 하시겠습니까 ?"_jb}) == dialogs::kAnswerYes)
    RunEntryForm();
  return Ending::kSaved;
}

Ending SaveChange(StructureEditor& e) {
  const int rewritten = commands::RewriteRecords(e.plan);
  if (rewritten == status::kFailed) {
    // No new file could be made and nothing has changed: the edit stays on
    // the screen, to be saved again or given up.
    DrawStructureScreen(kModifyStructure);
    // `FinishStructure` may have dropped the last slot and filled in lengths, so the rows are
    // drawn again from slot 0.
    RedrawRowsFrom(e, 0);
    return Ending::kGoOn;
  }
  if (rewritten != status::kDone) {
    dialogs::LoadMoxByName(true);
    return Ending::kSaved;
  }
  // The window goes back to the first record of the rewritten file before computed fields are
  // worked out again; a structure without such a field skips that pass.
  tables::WindowFirst();
  if (HasComputedField(tables::Work().structure)) commands::RecalculateAll();
  return Ending::kSaved;
}

Ending Save(StructureEditor& e, int mode) {
  // This comes before either way of saving, as it sets the count, the offsets and any lengths left
  // out. When it fails, the editor goes on with its one unfinished slot.
  if (!FinishStructure(e)) {
    dialogs::MessageBox("필드 없음"_jb, {"완성된 필드가 하나도 없어서 저장할 수 없습니다."_jb,
                                         "필드 이름과 형태, 길이를 기입하신 후 저장하세요."_jb,
                                         "ESC키를 누르시면 계속됩니다."_jb});
    return Ending::kGoOn;
  }
  return mode == kCreateStructure ? SaveNew() : SaveChange(e);
}

// The edits were made directly in the work file's structure, so a changed file is loaded again by
// name and a new one is reset.
Ending Abandon(int mode) {
  if (dialogs::QuestionBox({"지금까지의 작업을 포기 하시겠습니까 ?"_jb}) != dialogs::kAnswerYes)
    return Ending::kGoOn;
  if (mode == kModifyStructure)
    dialogs::LoadMoxByName(true);
  else
    tables::ResetWorkFile();
  return Ending::kAbandoned;
}

// One round of the editor: brings the cursor slot up to date, waits for a key and carries it out.
// Anything but `kGoOn` ends the loop in `EditStructure`.
Ending Step(StructureEditor& e, int mode) {
  // The formula builder and panel see the slots in use as the fields.
  e.structure->count = static_cast<std::int16_t>(e.last + 1);
  tables::FieldDef& f = e.Cursor();
  // Widths of earlier slots may have changed since the last round, so the offset is worked out
  // again each time.
  f.offset = static_cast<std::uint16_t>(OffsetOf(e, e.cursor));
  // Only a slot newly reached is emptied; without the flag, coming back to a field would wipe it.
  if (e.new_slot) {
    PrepareOpenSlot(f);
    e.new_slot = false;
  }
  DrawSlotNumber(e.cursor);
  ClearFormulaStrip();
  if (f.type == FieldType::kComputed && f.width > 0) ShowFormula(*e.structure, e.cursor);

  switch (ReadStep(e)) {
    case key::kUp:
      // While an inserted field is pending, Up and Down only beep: Enter has to complete it or
      // Ctrl-D remove it.
      if (e.cursor == 0 || e.insert_pending)
        hangul::Beep();
      else
        MoveUp(e);
      return Ending::kGoOn;
    case key::kDown:
      // Down asks for neither type nor length. A named open slot left this way keeps length 0
      // until it is completed or `FinishStructure` gives it the default.
      if (e.cursor >= kLastSlot || e.insert_pending)
        hangul::Beep();
      else if (NameAccepted(e))
        MoveDown(e);
      return Ending::kGoOn;
    case key::kEnter:
      CompleteField(e);
      return Ending::kGoOn;
    case key::kAltS:
      return Save(e, mode);
    case key::kAltI:
      Insert(e);
      return Ending::kGoOn;
    case key::kCtrlD:
      Delete(e);
      return Ending::kGoOn;
    case key::kEsc:
      return Abandon(mode);
    // Any other key that ends the name edit just starts another round with the name as typed.
    default:
      return Ending::kGoOn;
  }
}

}  // namespace

StructureEditEnd EditStructure(int mode, void (*redraw_main_screen)()) {
  tables::WorkFile& w = tables::Work();
  if (mode == kCreateStructure) {
    std::optional<std::string> path =
        dialogs::AskNewDataFileName("자료틀을 저장할 화일 이름은 ?"_jb);
    // Nothing has been changed yet, so giving up the prompt leaves the work file as it was.
    if (!path) return StructureEditEnd::kNotStarted;
    tables::FreeWindow();
    w.name = *path;
    w.open = true;
  }
  if (hangul::PushScreenArea(8, 31, 628, 162) != 1) {
    dialogs::MessageBox("메모리 부족"_jb, {"메모리가 부족합니다."_jb, "ESC키를 누르세요."_jb});
    return StructureEditEnd::kNotStarted;
  }
  Ending ending = Ending::kGoOn;
  {
    // The rows are black on white, the names edited in place among them.
    const hangul::ScopedTextStyle colours(13, 15);
    DrawStructureScreen(mode);
    StructureEditor e = mode == kCreateStructure ? StartNewStructure(w.structure)
                                                 : StartStructureChange(w.structure);
    // `last` is 0 even when there is no field, so the count is tested too; with no fields no row
    // is drawn here, and `Step` shows the first slot number.
    for (int s = 0; s <= e.last && s < w.structure.count; ++s) DrawSlotRow(s, e.Slot(s));
    while (ending == Ending::kGoOn) ending = Step(e, mode);
  }
  redraw_main_screen();
  hangul::PopScreenArea();
  // A file that could not be created and an abandoned edit are reported alike.
  return ending == Ending::kSaved ? StructureEditEnd::kSaved : StructureEditEnd::kNotSaved;
}

}  // namespace commands
