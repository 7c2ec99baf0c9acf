/*
 * Fills one field of a record still being entered with the sum or average of that field over the
 * stored records. BatchCalculation goes through its refusals first, then the menu, and only then
 * has FieldTotal walk the records and BatchText turn the sum into text or reject it. The record
 * buffer changes only after all of this has passed, and nothing is written to the file here.
 */
#include "commands/editing/batch_totals.h"

#include <limits>

#include "dialogs/dialogs.h"
#include "dialogs/help_line.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/field_values.h"
#include "tables/formula.h"
#include "tables/record_window.h"

namespace commands {

namespace {

constexpr int kMenuX = 300, kMenuY = 153;

// The menu of the two calculations → the kind, or nullopt for ESC.
std::optional<BatchKind> ChooseBatchKind() {
  const int chosen = dialogs::ChooseFromMenu(kMenuX, dialogs::BottomY(kMenuY), 0,
                                             {"누적합 구하기"_jb, "총평균 구하기"_jb});
  if (chosen < 0) return std::nullopt;
  return chosen == 0 ? BatchKind::kTotal : BatchKind::kAverage;
}

}  // namespace

std::int64_t FieldTotal(int field, std::uint32_t last) {
  std::int64_t total = 0;
  // The walk ends after record `last` or when the window has no next node, whichever comes first.
  // The sum is 64-bit, so it can pass the 32-bit range that BatchText checks later.
  for (tables::RecordNode* node = tables::WindowFirst(); node != nullptr && node->record <= last;
       node = tables::WindowNext(node))
    total += tables::ReadFieldNumber(tables::FieldBytes(node->buffer, field)).value;
  return total;
}

std::optional<std::string> BatchText(BatchKind kind, std::int64_t total, std::uint32_t records,
                                     int width) {
  if (records == 0) return std::nullopt;
  // The record count is widened to signed 64 bits for the division, so a negative total keeps its
  // sign: -7 over 2 gives -3.
  const std::int64_t result = kind == BatchKind::kTotal ? total : total / records;
  if (result < std::numeric_limits<std::int32_t>::min() ||
      result > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  std::string text = std::to_string(result);
  // A minus sign takes a column too: -1234 needs a width of 5.
  if (static_cast<int>(text.size()) > width) return std::nullopt;
  return text;
}

int BatchCalculation(tables::RecordBuffer& record, int field, std::uint32_t record_number) {
  const tables::WorkFile& w = tables::Work();
  if (w.record_count < 2) {
    dialogs::MessageBox("레코드의 갯수가 적습니다."_jb,
                        {"레코드의 갯수가 적어도 2개 이상이 되어야"_jb,
                         "계산을 할 수 있습니다. <ESC>키를 누르세요."_jb});
    return 0;
  }
  const tables::FieldDef& def = w.structure.fields[static_cast<std::size_t>(field)];
  if (!tables::IsNumberType(def.type)) {
    dialogs::MessageBox("계산 불가능"_jb, {"필드의 형태가 숫자형 또는 계산형이 아니기 때문에"_jb,
                                           "계산을 할 수 없습니다.  <ESC>키를 누르세요."_jb});
    return 0;
  }
  // With 5 stored records the new one is number 6, so it passes here and the calculation covers
  // records 1 to 5.
  if (record_number <= w.record_count) {
    dialogs::MessageBox(
        "레코드의 끝이 아닙니다."_jb,
        {"레코드의 끝에서만이 일괄계산기능을"_jb, "사용하실 수 있습니다 <ESC>키를 누르세요."_jb});
    return 0;
  }
  const std::optional<BatchKind> kind = ChooseBatchKind();
  if (!kind) return 0;
  const std::uint32_t records = record_number - 1;
  const std::optional<std::string> text =
      BatchText(*kind, FieldTotal(field, records), records, def.width);
  if (!text) {
    dialogs::MessageBox(
        "필드길이가 적습니다."_jb,
        {"필드의 길이가 적어서 계산된 결과를"_jb, "입력시킬 수 없습니다. 자료틀 수정에서"_jb,
         "필드의 길이를 늘려주세요. <ESC>키를 누르세요."_jb});
    return 0;
  }
  // The text must be in the field before RightAlign can move it to the right edge.
  tables::SetFieldText(record, field, *text);
  tables::RightAlign(tables::FieldBytes(record, field), def.width);
  return 1;
}

}  // namespace commands
