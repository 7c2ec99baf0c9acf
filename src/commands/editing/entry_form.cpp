#include "commands/editing/entry_form.h"

#include <algorithm>
#include <optional>
#include <string>

#include "commands/editing/batch_totals.h"
#include "commands/editing/recalculate.h"
#include "commands/editing/record_editing.h"
#include "commands/editing/record_find.h"
#include "commands/editing/record_screen.h"
#include "dialogs/colour_scheme.h"
#include "dialogs/dialogs.h"
#include "hangul/input/line_editor.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/button_dialog.h"
#include "hangul/widgets/frame.h"
#include "platform/bios_keyboard.h"
#include "platform/johab.h"
#include "platform/memory.h"
#include "platform/status.h"
#include "tables/formula.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace commands {

namespace {

namespace key = hangul::key;
using tables::FieldType;
using tables::RecordBuffer;

constexpr std::uint32_t kMinimumFreeMemory = 40000;
constexpr int kRowHeight = 22;
constexpr int kButtonX = 40;

constexpr EditingMenuItem kFormMenu[] = {
    {"위로 이동            "_jb, key::kUp},       {"아래로 이동          "_jb, key::kDown},
    {"앞 레코드로 이동 PgUp"_jb, key::kPgUp},     {"뒤 레코드로 이동 PgDn"_jb, key::kPgDn},
    {"처음 레코드로   ^PgUp"_jb, key::kCtrlPgUp}, {"끝 레코로       ^PgDn"_jb, key::kCtrlPgDn},
    {"레코드 삭 제       ^D"_jb, key::kCtrlD},    {"특정 레코드 찾기   @F"_jb, key::kAltF},
    {"자동계산기능 설정  ^A"_jb, key::kCtrlA},    {"일괄계산기능       @C"_jb, key::kAltC},
    {"재계산             @R"_jb, key::kAltR},     {"추가 끝내기       ESC"_jb, key::kEsc},
};

class EntryForm final : public RecordScreen {
 public:
  EntryForm() {
    std::size_t longest = 0;
    for (int i = 0; i < count_; ++i) longest = std::max(longest, tables::FieldName(Def(i)).size());
    column_ = static_cast<int>(longest) + 7;
  }

  int Run();

 private:
  bool Appending() const { return n_ > work_.record_count; }
  bool OnNewRecord() const override { return Appending(); }
  int Y(int field) const { return kRowHeight * (field + 2); }
  int TextX() const { return 8 * column_ + 4; }

  // Drawing.
  void DrawForm() const;
  void DrawNameButton(int field, bool raised) const;
  void ClearFieldBox(int field) const;
  void ShowField(int field) const;
  void DrawRecord();

  // The record being appended: a new one, set aside, taken up again.
  void NewRecord();
  void SetAside(int cursor_field);
  void TakeUpAppended(int cursor_field);
  void AdjustReachedAsForUp() {
    if (reached_ == cursor_) reached_ = cursor_ + 1;
  }
  // The record of `node` becomes the current one and is drawn; false, with
  // nothing changed, when there is no node.
  bool Show(const tables::RecordNode* node);
  // The record after the current one; after the last, the record being
  // appended, set aside with its cursor in `cursor_field`.
  void ShowNext(int cursor_field);
  bool WriteBack();

  // The field loop's screen-side steps and its keys.
  std::optional<int> FieldToBackUpTo() const override;
  hangul::KeyCode EditCurrentField() override;
  void ComputeCurrentField() override;
  int NearestEditableAbove(int field) const;
  void Up() override;
  void Down() override;
  void Enter() override;
  void EndOfAppendedRecord();
  void PageUp() override;
  void PageDown() override;
  void FirstRecord() override;
  void LastRecord() override;
  void Recalculate() override;
  void Find() override;
  void Batch() override;
  void Escape() override;
  void EndForm();  // the last record number set, the loop ended
  [[noreturn]] void Stop() override;
  void AppendTyped(RecordBuffer& record);

  int column_ = 7;          // c: the value column in text columns
  RecordBuffer set_aside_;  // the record being appended while stored ones are shown
  int set_aside_cursor_ = 0;
  int reached_ = 0;
};

void EntryForm::DrawForm() const {
  DrawEditingWindow("< 자료 추가 >"_jb, dialogs::Colours().form_accent);
  for (int i = 0; i < count_; ++i) DrawNameButton(i, true);
}

void EntryForm::DrawNameButton(int field, bool raised) const {
  const std::string name(tables::FieldName(Def(field)));
  hangul::DrawButton(kButtonX, Y(field), name.c_str(), raised);
}

void EntryForm::ClearFieldBox(int field) const {
  // The white box is 14 rows high; a value's 16-row characters reach two
  // rows below it, onto the window's colour: those rows are cleared too, so
  // nothing of the text shown before stays.
  const int y = Y(field);
  const int x2 = 8 * (column_ + Def(field).width) + 4;
  hangul::FillBox(TextX(), y + 4, x2, y + kRowHeight - 5, 15);
  hangul::FillBox(TextX(), y + kRowHeight - 4, x2, y + kRowHeight - 3,
                  dialogs::Colours().form_accent);
}

void EntryForm::ShowField(int field) const {
  const int y = Y(field);
  ClearFieldBox(field);
  const std::string text(tables::FieldText(record_, field));
  hangul::PutTextColoured(TextX(), y + 4, text.c_str(), 13, 15);
}

void EntryForm::DrawRecord() {
  for (int i = 0; i < count_; ++i)
    hangul::DrawFrame(8 * column_, Y(i), 8 * (column_ + Def(i).width + 1) + 3, Y(i + 1),
                      hangul::kFrameSunken, false);
  for (int i = 0; i < count_; ++i) {
    const bool date = Def(i).type == FieldType::kDate;
    if (Appending() && reached_ == 0 && date) tables::SetFieldText(record_, i, "  /  /  ");
    if (!Appending() || date || i < reached_) {
      ShowField(i);
    } else {
      ClearFieldBox(i);
    }
  }
  RedrawStatusLine();
}

void EntryForm::NewRecord() {
  record_ = tables::NewRecordBuffer();
  // Each field starts empty and marked fresh (the byte after its text).
  for (int i = 0; i < count_; ++i) {
    const auto bytes = tables::FieldBytes(record_, i);
    if (!bytes.empty()) bytes[bytes.size() - 1] = 1;
  }
  cursor_ = 0;
  reached_ = 0;
}

void EntryForm::SetAside(int cursor_field) {
  set_aside_ = record_;
  set_aside_cursor_ = cursor_field;
  hangul::EditorSwitches().record_modified = 0;
}

void EntryForm::TakeUpAppended(int cursor_field) {
  SetRecordNumber(work_.record_count + 1);
  if (set_aside_.empty()) {
    NewRecord();
  } else {
    record_ = set_aside_;
    cursor_ = cursor_field;
  }
  DrawRecord();
}

bool EntryForm::Show(const tables::RecordNode* node) {
  if (!TakeRecord(node)) return false;
  DrawRecord();
  return true;
}

void EntryForm::ShowNext(int cursor_field) {
  if (!Show(tables::WindowNext(RecordNodeAt(n_)))) TakeUpAppended(cursor_field);
}

bool EntryForm::WriteBack() {
  if (hangul::EditorSwitches().record_modified == 0) return true;
  auto_calculation_ = true;
  return RewriteRecord(record_);
}

hangul::KeyCode EntryForm::EditCurrentField() {
  DrawNameButton(cursor_, false);
  ShowField(cursor_);
  const hangul::KeyCode k = EditRecordField(TextX(), Y(cursor_) + 4, record_, cursor_);
  DrawNameButton(cursor_, true);
  const FieldType type = Def(cursor_).type;
  if (tables::IsNumberType(type)) ShowField(cursor_);
  return k;
}

void EntryForm::ComputeCurrentField() {
  work_.current_field = cursor_;
  const bool changed = tables::EvaluateFormula(record_);
  if (changed && !Appending() && !RewriteRecord(record_))
    hangul::EditorSwitches().record_modified = 1;  // written again when the record is left
  ShowField(cursor_);
}

int EntryForm::NearestEditableAbove(int field) const {
  for (int i = field - 1; i >= 0; --i)
    if (Def(i).type != FieldType::kComputed) return i;
  return -1;
}

std::optional<int> EntryForm::FieldToBackUpTo() const {
  const bool back_up = last_key_ == key::kUp || (last_key_ == key::kDown && Appending());
  const int above = back_up ? NearestEditableAbove(cursor_) : -1;
  if (above >= 0) return above;
  return std::nullopt;
}

int EntryForm::Run() {
  const RecordEditingSettings settings;
  const hangul::ScopedTextStyle colours(13, 15);
  DrawForm();
  if (platform::FreeMemoryBytes() < kMinimumFreeMemory) {
    dialogs::MessageBox("메모리 부족"_jb,
                        {"메모리가  부족합니다."_jb, "ESC키를 누르시면 계속됩니다."_jb});
    return status::kFailed;
  }
  SetRecordNumber(work_.record_count + 1);
  hangul::EditorSwitches().record_modified = 0;
  NewRecord();
  DrawRecord();
  RunFields(kFormMenu);
  return status::kCancelled;
}

void EntryForm::Up() {
  if (Appending()) AdjustReachedAsForUp();
  if (--cursor_ >= 0) return;
  if (n_ == 1) {
    Refuse();
    cursor_ = 0;
    return;
  }
  if (Appending()) {
    SetAside(0);
    if (!Show(RecordNodeAt(n_ - 1))) {
      TakeUpAppended(0);
      return;
    }
    cursor_ = count_ - 1;
    return;
  }
  if (!WriteBack()) {
    cursor_ = 0;
    return;
  }
  cursor_ = Show(tables::WindowPrevious(RecordNodeAt(n_))) ? count_ - 1 : 0;
}

void EntryForm::Down() {
  if (cursor_ + 1 < count_) {
    ++cursor_;
    if (Appending()) reached_ = std::max(reached_, cursor_);
    return;
  }
  if (Appending()) {
    Refuse();
    return;
  }
  if (!WriteBack()) return;
  ShowNext(0);
  cursor_ = 0;
}

void EntryForm::Enter() {
  if (!Appending()) {
    Down();
    return;
  }
  ++cursor_;
  reached_ = std::max(reached_, cursor_);
  if (cursor_ >= count_) EndOfAppendedRecord();
}

void EntryForm::EndOfAppendedRecord() {
  if (AllFieldsEmpty(record_)) {
    EndForm();
    return;
  }
  if (!AppendNewRecord(record_)) {
    cursor_ = count_ - 1;  // the record stays on the screen as it was typed
    return;
  }
  SetRecordNumber(work_.record_count + 1);
  auto_calculation_ = true;
  NewRecord();
  DrawRecord();
}

void EntryForm::PageUp() {
  if (n_ == 1) {
    Refuse();
    return;
  }
  if (Appending()) {
    AdjustReachedAsForUp();
    SetAside(cursor_);
    Show(RecordNodeAt(n_ - 1));
    return;
  }
  if (!WriteBack()) return;
  if (!Show(tables::WindowPrevious(RecordNodeAt(n_)))) Refuse();
}

void EntryForm::PageDown() {
  if (Appending()) {
    Refuse();
    return;
  }
  if (!WriteBack()) return;
  ShowNext(set_aside_cursor_);
}

void EntryForm::FirstRecord() {
  if (n_ == 1) {
    Refuse();
    return;
  }
  if (Appending()) {
    AdjustReachedAsForUp();
    SetAside(cursor_);
  } else if (!WriteBack()) {
    return;
  }
  Show(tables::WindowFirst());
  cursor_ = 0;
}

void EntryForm::LastRecord() {
  if (Appending()) {
    Refuse();
    return;
  }
  if (!WriteBack()) return;
  Show(tables::WindowLast());
  cursor_ = 0;
}

void EntryForm::Recalculate() {
  if (Appending()) {
    ShowNoRecalculationAtEnd();
    return;
  }
  // What was typed into this record reaches the file before every record
  // is computed again from the file.
  if (!WriteBack()) return;
  work_.current_field = cursor_;
  cursor_ = RecalculateAll();
  Show(tables::WindowAtRecord(n_));
}

void EntryForm::Find() {
  if (work_.record_count < 2 && Appending()) {
    Refuse();
    return;
  }
  const bool from_appended = Appending();
  if (from_appended)
    SetAside(cursor_);
  else if (!WriteBack())
    return;
  const hangul::ScopedTextStyle colours;
  const int remembered_cursor = cursor_;
  const std::uint32_t remembered_n = n_;
  const std::optional<FoundRecord> found = FindRecordAsked();
  // The record being appended shows what was typed into it when it comes back.
  if (from_appended && reached_ <= remembered_cursor) reached_ = remembered_cursor + 1;
  if (found) {
    cursor_ = std::clamp(found->field, 0, count_ - 1);
    if (Show(RecordNodeAt(found->record))) return;
  }
  cursor_ = remembered_cursor;
  SetRecordNumber(remembered_n);
  if (remembered_n > work_.record_count) {
    TakeUpAppended(remembered_cursor);
  } else {
    Show(RecordNodeAt(remembered_n));
  }
}

void EntryForm::Batch() {
  if (BatchCalculation(record_, cursor_, n_) != 1) return;
  if (cursor_ != count_ - 1) auto_calculation_ = false;
  ShowField(cursor_);
  Dispatch(key::kEnter);
}

void EntryForm::Escape() {
  if (dialogs::QuestionBox({"추가작업을 끝내시겠습니까 ?"_jb}) != dialogs::kAnswerYes) return;
  // A stored record keeps its changes; a failed write has been reported.
  if (!Appending() && hangul::EditorSwitches().record_modified != 0) RewriteRecord(record_);
  EndForm();
}

void EntryForm::Stop() {
  // What typing has changed reaches the file as a move would write it: the
  // stored record on the screen, and the record being appended (on the
  // screen or set aside) as Enter on its last field would append it.
  if (Appending()) {
    AppendTyped(record_);
  } else if (WriteBack() && !set_aside_.empty()) {
    AppendTyped(set_aside_);
  }
  throw platform::ProgramStop{};
}

void EntryForm::AppendTyped(RecordBuffer& record) {
  if (!HasTypedText(record)) return;
  // Enter through the fields left would compute each computed one.
  if (auto_calculation_) {
    for (int i = 0; i < count_; ++i) {
      if (Def(i).type != FieldType::kComputed) continue;
      work_.current_field = i;
      tables::EvaluateFormula(record);
    }
  }
  AppendNewRecord(record);
}

void EntryForm::EndForm() {
  if (Appending()) SetRecordNumber(work_.record_count);
  set_aside_.clear();
  Finish();
}

}  // namespace

int RunEntryForm() {
  if (!tables::WorkFileSet()) return status::kFailed;
  EntryForm form;
  return form.Run();
}

}  // namespace commands
