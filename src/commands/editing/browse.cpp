#include "commands/editing/browse.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "commands/editing/batch_totals.h"
#include "commands/editing/browse_layout.h"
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
#include "platform/bios_keyboard.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/formula.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace commands {

namespace {

namespace key = hangul::key;
using tables::FieldType;
using tables::RecordBuffer;

constexpr int kRows = 12;
constexpr int kRowHeight = 22;
constexpr int kColumnOrigin = 5;  // text columns: x = 40

constexpr EditingMenuItem kBrowseMenu[] = {
    {" 앞 레코드로 이동 PgUp"_jb, key::kPgUp},      {" 뒤 레코드로 이동 PgDn"_jb, key::kPgDn},
    {" 처음 레코드로   ^PgUp"_jb, key::kCtrlPgUp},  {" 끝 레코로       ^PgDn"_jb, key::kCtrlPgDn},
    {" 오른쪽 나머지  ^RIGHT"_jb, key::kCtrlRight}, {" 왼  쪽 나머지   ^LEFT"_jb, key::kCtrlLeft},
    {" 왼  쪽 필드로     TAB"_jb, key::kTab},       {" 특정 레코드 찾기   @F"_jb, key::kAltF},
    {" 레코드 삭제        ^D"_jb, key::kCtrlD},     {" 자동계산기능 설정  ^A"_jb, key::kCtrlA},
    {" 일괄계산 기능      @C"_jb, key::kAltC},      {" 재계산             @R"_jb, key::kAltR},
    {" 자료요약 끝내기   ESC"_jb, key::kEsc},
};

// Colours: rows in black on the background, the current row in white on
// the status highlight. The monochrome scheme's status highlight is lit, as
// white is, so there the current row is white on the dark dialog colour.
int Background() {
  return dialogs::Colours().work_area;
}
int Highlight() {
  return hangul::IsHercules() ? dialogs::Colours().dialog_text
                              : dialogs::Colours().status_highlight;
}

// What leaving the current record did.
enum class Left {
  kFailed,   // a write failed (reported); the record stays
  kWritten,  // written or unchanged; the current record is stored
  kGivenUp,  // an unchanged new row: nothing written, N still past the end
};

class Browse final : public RecordScreen {
 public:
  Browse() : origin_(hangul::IsHercules() ? 3 : 4) {}

  int Run();

 private:
  bool OnNewRow() const { return n_ > work_.record_count; }
  bool OnNewRecord() const override { return OnNewRow(); }
  std::int64_t Count() const { return work_.record_count; }
  // The record number in the top row.
  std::int64_t Top() const { return static_cast<std::int64_t>(n_) - (row_ - origin_); }
  int Start(int k) const { return columns_.start[static_cast<std::size_t>(k)]; }
  int CellX(int k) const { return 8 * (kColumnOrigin + Start(k)); }
  bool Dirty() const { return hangul::EditorSwitches().record_modified != 0; }

  // Drawing.
  void LayOut();
  void DrawHeadings() const;
  void DrawCell(int row, const RecordBuffer& record, int k, bool current) const;
  void DrawRow(int row, const RecordBuffer& record, bool current) const;
  void ClearRow(int row) const;
  void ShowPage(std::int64_t top, int row);
  void MoveHighlight(int row);

  // Records.
  void NewRow();
  Left LeaveRecord();
  bool WriteIfDirty();
  void Reload();

  // The field loop's screen-side steps and its keys.
  std::optional<int> FieldToBackUpTo() const override;
  hangul::KeyCode EditCurrentField() override;
  void ComputeCurrentField() override;
  bool DispatchOwn(hangul::KeyCode k) override;
  [[noreturn]] void Stop() override;
  void Enter() override;
  void Down() override { MoveDown(false); }
  void MoveDown(bool by_enter);
  void Up() override;
  void PageUp() override;
  void PageDown() override;
  void FirstRecord() override;
  void ShowFirstRecord();
  void LastRecord() override;
  void Shift(int step);
  void Tab();
  void Find() override;
  void Batch() override;
  void Recalculate() override;
  void Escape() override;

  const int origin_;  // the screen row of the top record row
  BrowseColumns columns_;
  int row_ = 0;
  RecordBuffer copy_;  // what the current row shows when the cursor leaves it
};

void Browse::LayOut() {
  columns_ = LayOutColumns(work_.structure, columns_.first);
}

void Browse::DrawHeadings() const {
  for (int k = columns_.first; k < columns_.end; ++k) {
    const std::string heading = ColumnHeading(Def(k));
    hangul::DrawButton(CellX(k) - 4, kRowHeight * (origin_ - 1), heading.c_str(), true);
  }
}

void Browse::DrawCell(int row, const RecordBuffer& record, int k, bool current) const {
  const int y = kRowHeight * row;
  const int back = current ? Highlight() : Background();
  hangul::FillBox(CellX(k), y, CellX(k + 1) - 12, y + kRowHeight, back);
  const std::string text(tables::FieldText(record, k));
  hangul::PutTextColoured(CellX(k) + 4, y + 4, text.c_str(), current ? 15 : 13, back);
}

void Browse::DrawRow(int row, const RecordBuffer& record, bool current) const {
  for (int k = columns_.first; k < columns_.end; ++k) DrawCell(row, record, k, current);
}

void Browse::ClearRow(int row) const {
  hangul::FillBox(kColumnOrigin * 8, kRowHeight * row, CellX(columns_.end) - 12,
                  kRowHeight * row + kRowHeight, Background());
}

// The twelve rows from record `top` (rows past the last record cleared),
// with the current record highlighted in `row`.
void Browse::ShowPage(std::int64_t top, int row) {
  const tables::RecordNode* node = top >= 1 && top <= Count()
                                       ? tables::WindowAtRecord(static_cast<std::uint32_t>(top))
                                       : nullptr;
  for (int i = 0; i < kRows; ++i) {
    if (node != nullptr && node->record == top + i) {
      DrawRow(origin_ + i, node->buffer, false);
      node = tables::WindowNext(node);
    } else {
      ClearRow(origin_ + i);
    }
  }
  row_ = row;
  copy_ = record_;
  DrawRow(row_, record_, true);
  RedrawStatusLine();
}

// The redraw step of a move by one row or within the page: the previous row
// in normal colours from the copy, the grid scrolled when the new row lies
// beyond either edge, the new current row highlighted.
void Browse::MoveHighlight(int row) {
  DrawRow(row_, copy_, false);
  const int x2 = CellX(columns_.end) - 12;
  if (row > origin_ + kRows - 1) {
    row = origin_ + kRows - 1;
    hangul::Drawing().ScrollRectUp(kColumnOrigin * 8, kRowHeight * origin_, x2,
                                   kRowHeight * (row + 1), kRowHeight, Background());
  } else if (row < origin_) {
    row = origin_;
    hangul::Drawing().ScrollRectDown(kColumnOrigin * 8, kRowHeight * origin_, x2,
                                     kRowHeight * (origin_ + kRows), kRowHeight, Background());
  }
  row_ = row;
  copy_ = record_;
  DrawRow(row_, record_, true);
  RedrawStatusLine();
}

void Browse::NewRow() {
  record_ = tables::NewRecordBuffer();
  for (int i = 0; i < count_; ++i)
    if (Def(i).type == FieldType::kDate) tables::SetFieldText(record_, i, "  /  /  ");
  SetRecordNumber(work_.record_count + 1);
}

Left Browse::LeaveRecord() {
  if (OnNewRow()) {
    if (!Dirty()) {
      // Given up: nothing of it is written and its row shows empty cells.
      record_.assign(record_.size(), '\0');
      copy_ = record_;
      return Left::kGivenUp;
    }
    if (!AppendNewRecord(record_)) return Left::kFailed;
    SetRecordNumber(work_.record_count);
    RedrawStatusLine();
  } else if (Dirty() && !RewriteRecord(record_)) {
    return Left::kFailed;
  }
  copy_ = record_;
  return Left::kWritten;
}

// Enter between fields: a changed record reaches the file at once (a new
// row is appended and keeps its number).
bool Browse::WriteIfDirty() {
  if (!Dirty()) return true;
  return LeaveRecord() != Left::kFailed;
}

void Browse::Reload() {
  TakeRecord(RecordNodeAt(n_));
}

hangul::KeyCode Browse::EditCurrentField() {
  const hangul::ScopedTextStyle style(15, Highlight());
  const hangul::KeyCode k =
      EditRecordField(CellX(cursor_) + 4, kRowHeight * row_ + 4, record_, cursor_);
  if (tables::IsNumberType(Def(cursor_).type)) DrawCell(row_, record_, cursor_, true);
  return k;
}

void Browse::ComputeCurrentField() {
  work_.current_field = cursor_;
  const bool changed = tables::EvaluateFormula(record_);
  if (changed && !OnNewRow()) {
    if (RewriteRecord(record_))
      copy_ = record_;
    else
      hangul::EditorSwitches().record_modified = 1;  // written again when the record is left
  }
  DrawCell(row_, record_, cursor_, true);
}

int Browse::Run() {
  const RecordEditingSettings settings;
  const hangul::ScopedTextStyle colours(13, Background());
  DrawEditingWindow("< 자료 요약 >"_jb, Background());
  if (work_.record_count == 0) {
    dialogs::MessageBox("입력된 레코드가 없습니다."_jb,
                        {"입력된 레코드가 없습니다. 자료를 입력후에 "_jb,
                         "자료요약을 실행해주세요. <ESC>키를 누르세요."_jb});
    return status::kCancelled;
  }
  LayOut();
  DrawHeadings();
  if (!TakeRecord(tables::WindowFirst())) return status::kCancelled;
  hangul::EditorSwitches().record_modified = 0;
  ShowPage(1, origin_);
  cursor_ = 0;
  RunFields(kBrowseMenu);
  return status::kCancelled;
}

void Browse::Stop() {
  LeaveRecord();
  throw platform::ProgramStop{};
}

std::optional<int> Browse::FieldToBackUpTo() const {
  if (last_key_ != key::kUp) return std::nullopt;
  int left = cursor_ - 1;
  while (left >= columns_.first && Def(left).type == FieldType::kComputed) --left;
  if (left >= columns_.first) return left;
  return std::nullopt;
}

bool Browse::DispatchOwn(hangul::KeyCode k) {
  switch (k) {
    case key::kCtrlRight:
      Shift(1);
      return true;
    case key::kCtrlLeft:
      Shift(-1);
      return true;
    case key::kTab:
      Tab();
      return true;
    default:
      return false;
  }
}

void Browse::Enter() {
  if (++cursor_ >= columns_.end) {
    cursor_ = columns_.first;
    MoveDown(true);
    return;
  }
  WriteIfDirty();
}

void Browse::MoveDown(bool by_enter) {
  if (n_ < work_.record_count) {
    if (LeaveRecord() == Left::kFailed) return;
    if (!TakeRecord(tables::WindowNext(RecordNodeAt(n_)))) return;
    MoveHighlight(row_ + 1);
    return;
  }
  // The last stored record or the new row: a new row that was not changed
  // stays as it is.
  if (OnNewRow() && !Dirty()) return;
  if (LeaveRecord() == Left::kFailed) return;
  if (!by_enter && dialogs::QuestionBox({"자료를 추가 하시겠습니까 ?"_jb}) != dialogs::kAnswerYes)
    return;
  cursor_ = columns_.first;
  NewRow();
  MoveHighlight(row_ + 1);
}

void Browse::Up() {
  if (n_ == 1) {
    Refuse();
    return;
  }
  const Left left = LeaveRecord();
  if (left == Left::kFailed) return;
  if (!TakeRecord(left == Left::kGivenUp ? tables::WindowLast()
                                         : tables::WindowPrevious(RecordNodeAt(n_))))
    return;
  MoveHighlight(row_ - 1);
}

void Browse::PageUp() {
  if (n_ == 1) {
    Refuse();
    return;
  }
  const Left left = LeaveRecord();
  if (left == Left::kFailed) return;
  if (left == Left::kGivenUp) {
    // From the new row the last stored record becomes the current one.
    if (!TakeRecord(tables::WindowLast())) return;
    MoveHighlight(row_ - 1);
    if (n_ == 1) return;
  }
  const int d = row_ - origin_;
  if (n_ <= kRows) {
    ShowFirstRecord();
    return;
  }
  std::uint32_t n = n_ - kRows;
  std::int64_t top = static_cast<std::int64_t>(n) - d;
  if (top < 1) {
    top = 1;
    n = static_cast<std::uint32_t>(d) + 1;
  }
  if (!TakeRecord(RecordNodeAt(n))) return;
  ShowPage(top, row_);
}

void Browse::PageDown() {
  if (n_ >= work_.record_count) {
    Refuse();
    return;
  }
  if (LeaveRecord() == Left::kFailed) return;
  const int d = row_ - origin_;
  const std::int64_t old_n = n_;
  if (Count() - old_n < kRows || Count() <= kRows) {
    if (!TakeRecord(tables::WindowLast())) return;
    if (Count() - old_n <= kRows - 1 - d)
      MoveHighlight(row_ + static_cast<int>(Count() - old_n));
    else
      ShowPage(Count(), origin_);
    return;
  }
  if (!TakeRecord(RecordNodeAt(static_cast<std::uint32_t>(old_n + kRows)))) return;
  ShowPage(old_n - d + kRows, row_);
}

void Browse::FirstRecord() {
  if (n_ == 1) {
    Refuse();
    return;
  }
  if (LeaveRecord() == Left::kFailed) return;
  ShowFirstRecord();
}

// Record 1 becomes the current one: the highlight moves when it is on the
// page, else the page starts with it.
void Browse::ShowFirstRecord() {
  const bool top_is_first = Top() == 1;
  if (!TakeRecord(tables::WindowFirst())) return;
  if (top_is_first)
    MoveHighlight(origin_);
  else
    ShowPage(1, origin_);
}

void Browse::LastRecord() {
  if (n_ == work_.record_count) {
    Refuse();
    return;
  }
  if (LeaveRecord() == Left::kFailed) return;
  const int d = row_ - origin_;
  const std::int64_t old_n = n_;
  if (!TakeRecord(tables::WindowLast())) return;
  if (Count() - old_n <= kRows - 1 - d)
    MoveHighlight(row_ + static_cast<int>(Count() - old_n));
  else if (old_n >= Count() - (kRows - 1))
    ShowPage(Count(), origin_);
  else
    ShowPage(Count() - (kRows - 1), origin_ + kRows - 1);
}

void Browse::Shift(int step) {
  if (step > 0 ? columns_.end >= count_ : columns_.first == 0) {
    Refuse();
    return;
  }
  const Left left = LeaveRecord();
  if (left == Left::kFailed) return;
  if (left == Left::kGivenUp) {
    // From an unchanged new row the cursor goes to the last stored record.
    if (!TakeRecord(tables::WindowLast())) return;
    row_ = std::max(origin_, row_ - 1);
  }
  hangul::FillBox(8 * Start(columns_.first) + 24, 44, 8 * Start(columns_.end) + 52,
                  kRowHeight * origin_ + kRows * kRowHeight, Background());
  columns_.first += step;
  LayOut();
  DrawHeadings();
  Reload();
  ShowPage(Top(), row_);
  cursor_ = columns_.first;
}

void Browse::Tab() {
  // Left over computed fields; from the first shown field round to the
  // last shown one. A row of computed fields only keeps the cursor.
  int k = cursor_;
  for (int tries = columns_.end - columns_.first; tries > 0; --tries) {
    k = k > columns_.first ? k - 1 : columns_.end - 1;
    if (Def(k).type != FieldType::kComputed) {
      cursor_ = k;
      return;
    }
  }
}

void Browse::Find() {
  if (work_.record_count < 2 && OnNewRow()) {
    Refuse();
    return;
  }
  // What was typed reaches the file before another record is shown.
  if (LeaveRecord() == Left::kFailed) return;
  const hangul::ScopedTextStyle colours(dialogs::Colours().dialog_text, 15);
  const int remembered_cursor = cursor_;
  const std::uint32_t remembered_n = n_;
  const std::optional<FoundRecord> found = FindRecordAsked();
  cursor_ = remembered_cursor;
  if (found && TakeRecord(tables::WindowAtRecord(found->record))) {
    ShowPage(n_, origin_);
    return;
  }
  SetRecordNumber(remembered_n);
  if (OnNewRow())
    NewRow();
  else
    Reload();
  copy_ = record_;
  DrawRow(row_, record_, true);
  RedrawStatusLine();
}

void Browse::Batch() {
  if (BatchCalculation(record_, cursor_, n_) != 1) return;
  if (cursor_ != count_ - 1) auto_calculation_ = false;
  DrawCell(row_, record_, cursor_, true);
  hangul::EditorSwitches().record_modified = 1;
  Dispatch(key::kEnter);
}

void Browse::Recalculate() {
  if (OnNewRow()) {
    ShowNoRecalculationAtEnd();
    return;
  }
  if (Dirty() && !RewriteRecord(record_)) return;
  work_.current_field = cursor_;
  cursor_ = RecalculateAll();
  if (!TakeRecord(tables::WindowAtRecord(n_))) return;
  ShowPage(n_, origin_);
}

void Browse::Escape() {
  if (dialogs::QuestionBox({"자료요약 작업을 끝내시겠습니까 ?"_jb}) != dialogs::kAnswerYes) return;
  // What was changed reaches the file; a failed write has been reported.
  if (Dirty()) LeaveRecord();
  Finish();
}

}  // namespace

int RunBrowse() {
  if (!tables::WorkFileSet()) return status::kFailed;
  Browse browse;
  return browse.Run();
}

}  // namespace commands
