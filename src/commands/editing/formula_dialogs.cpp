// The formula builder and the formula panel.
#include "commands/editing/formula_dialogs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/colour_scheme.h"
#include "dialogs/dialogs.h"
#include "hangul/input/editor_hooks.h"
#include "hangul/input/line_editor.h"
#include "hangul/input/refusal_beep.h"
#include "hangul/screen/saved_rect.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/button_dialog.h"
#include "hangul/widgets/frame.h"
#include "hangul/widgets/input_box.h"
#include "hangul/widgets/window.h"
#include "platform/johab.h"
#include "tables/field_rules.h"
#include "tables/formula.h"

namespace commands {
namespace {

using tables::FieldDef;
using tables::FieldType;
using tables::Structure;

// The operator symbols by OperatorCode.
constexpr std::array<const char*, 5> kSymbols = {" + ", " - ", " * ", " / ", " & "};
constexpr int kNumberBoxLength = 20;
constexpr int kStopButton = 5;

// Positions of the panel on the 480-line screen; the monochrome screen has
// them 80 pixels higher.
int BottomShift() {
  return hangul::IsHercules() ? 80 : 0;
}

// The outer frame of a panel of half-width a.
hangul::BoxRect PanelRect(int a) {
  const int dy = BottomShift();
  return {312 - 8 * a, 368 - dy, 328 + 8 * a, 432 - dy};
}

// The formula text, written piece after piece from its first column.
class FormulaLine {
 public:
  explicit FormulaLine(int a) : column_(41 - a), y_(406 - BottomShift()) {}
  void Append(const std::string& text) {
    if (text.empty()) return;
    hangul::PutTextColoured(8 * column_, y_, text.c_str(), dialogs::Colours().condition_accent, 7);
    column_ += hangul::TextLength(text.c_str());
  }

 private:
  int column_;
  int y_;
};

FormulaLine DrawPanel(int a) {
  const hangul::BoxRect r = PanelRect(a);
  hangul::DrawFrame(r.x1, r.y1, r.x2, r.y2, hangul::kFrameThick, true);
  const int dy = BottomShift();
  hangul::DrawFrame(320 - 8 * a, 395 - dy, 320 + 8 * a, 427 - dy, hangul::kFrameSunken, false);
  hangul::PutTextColoured(264, 375 - dy, "선택된 계산식"_jb, dialogs::Colours().dialog_text, 7);
  return FormulaLine(a);
}

bool IsNumberField(const FieldDef& f) {
  return f.type == FieldType::kNumeric || f.type == FieldType::kComputed;
}

// The text an operand is shown by: a field's name, a constant's decimal
// text, "레코드 수"; nothing for a code that names none of them.
std::string OperandText(const Structure& s, const tables::FormulaTerm& term) {
  if (term.operand == tables::kConstantOperand) return std::to_string(term.constant);
  if (term.operand == tables::kRecordNumberOperand) return "레코드 수"_jb;
  if (term.operand >= 0 && term.operand < std::min<int>(s.count, tables::kMaxFields))
    return std::string(tables::FieldName(s.fields[static_cast<std::size_t>(term.operand)]));
  return {};
}

// What the operand lists offer: the earlier number fields, then a constant
// and the record number, with the operand code each stands for.
struct Offer {
  std::vector<std::string> texts;
  std::vector<std::int16_t> codes;
};

Offer OfferFor(const Structure& s, int slot) {
  Offer offer;
  const int n = std::min<int>({slot, s.count, tables::kMaxFields});
  for (int i = 0; i < n; ++i) {
    const FieldDef& f = s.fields[static_cast<std::size_t>(i)];
    if (!IsNumberField(f)) continue;
    offer.texts.emplace_back(tables::FieldName(f));
    offer.codes.push_back(static_cast<std::int16_t>(i));
  }
  if (offer.codes.empty()) return offer;
  offer.texts.push_back("숫  자"_jb);
  offer.codes.push_back(tables::kConstantOperand);
  offer.texts.push_back("레코드 수"_jb);
  offer.codes.push_back(tables::kRecordNumberOperand);
  return offer;
}

// A button dialog centred over a saved background; returns the button.
int Buttons(hangul::StringList lines, hangul::StringList buttons) {
  hangul::SetSaveBackground(1);
  const int chosen = hangul::ButtonDialogCentred(lines, buttons);
  hangul::RestoreBackground();
  hangul::SetSaveBackground(0);
  return chosen;
}

// The number box: up to 20 characters taking a number. ESC keeps what was
// typed. The text is read as a 32-bit decimal number.
std::string AskConstant(std::int32_t& value) {
  std::array<char, kNumberBoxLength + 4> buffer{};
  {
    const hangul::ScopedEditorSwitches switches;
    const hangul::ScopedFieldType type(tables::kComputedField);
    hangul::EditorSwitches().typed_field_mode = 1;
    hangul::EditorSwitches().right_align_numbers = 0;
    hangul::SetSaveBackground(1);
    hangul::InputBoxCentred("숫자를 입력하세요."_jb, buffer, kNumberBoxLength);
    hangul::RestoreBackground();
    hangul::SetSaveBackground(0);
  }
  const std::string text(buffer.data());
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) i = text.size();
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::uint32_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    v = v * 10u + static_cast<std::uint32_t>(text[i] - '0');
  if (negative) v = 0u - v;
  value = static_cast<std::int32_t>(v);
  return text;
}

// Operand k chosen from the offer and shown; false on ESC.
bool ChooseOperand(const Offer& offer, FieldDef& f, int k, FormulaLine& line) {
  std::vector<const char*> items;
  for (const std::string& t : offer.texts) items.push_back(t.c_str());
  const int chosen =
      dialogs::ChooseTitled(0, static_cast<int>(items.size()), "계산할 필드 선택"_jb, items);
  if (chosen < 0) return false;
  const auto at = static_cast<std::size_t>(k);
  const std::int16_t code = offer.codes[static_cast<std::size_t>(chosen)];
  f.operands[at] = code;
  if (code == tables::kConstantOperand) {
    std::int32_t value = 0;
    line.Append(AskConstant(value));
    f.constants[at] = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
  } else {
    line.Append(offer.texts[static_cast<std::size_t>(chosen)]);
  }
  return true;
}

// The operator button for the k-th operator: 누적 only as the first one.
int ChooseOperator(int k) {
  for (;;) {
    const int op =
        Buttons({"                연산자를 선택하셔요.             "_jb},
                {"더하기"_jb, "빼  기"_jb, "곱하기"_jb, "나누기"_jb, "누  적"_jb, "중  지"_jb});
    if (op != tables::kAccumulate || k == 0) return op;
    hangul::Beep();
  }
}

}  // namespace

int BuildFormula(Structure& structure, int slot) {
  if (slot < 0 || slot >= tables::kMaxFields) return 0;
  const Offer offer = OfferFor(structure, slot);
  if (offer.codes.empty()) {
    hangul::Beep();
    return 0;
  }
  FieldDef& f = structure.fields[static_cast<std::size_t>(slot)];
  f.type = FieldType::kComputed;

  int sum = 0;
  for (const std::string& t : offer.texts) sum += static_cast<int>(t.size()) + 2;
  const int a = std::min(35, sum / 2);
  const hangul::BoxRect r = PanelRect(a);
  const hangul::SavedRect under = hangul::SaveScreenRect(r.x1, r.y1, r.x2, r.y2);
  FormulaLine line = DrawPanel(a);
  const auto cancel = [&under] {
    hangul::RestoreScreenRect(under);
    return 0;
  };

  int k = 0;
  if (!ChooseOperand(offer, f, k, line)) return cancel();
  for (;;) {
    const int op = ChooseOperator(k);
    if (op == kStopButton) return cancel();
    f.operators[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(op);
    line.Append(kSymbols[static_cast<std::size_t>(op)]);
    ++k;
    if (op == tables::kAccumulate) {
      f.operators[static_cast<std::size_t>(k)] = tables::kFormulaEnd;
      f.operands[static_cast<std::size_t>(k)] = tables::kFormulaEnd;
      return 1;
    }
    if (!ChooseOperand(offer, f, k, line)) return cancel();
    // The lists are full after the ninth operand: the formula ends there.
    if (k == tables::kMaxFormulaOperands - 1 ||
        Buttons({"더 계산할 필드가 있습니까 ?"_jb}, {"  예  "_jb, "아니오"_jb}) != 0) {
      f.operators[static_cast<std::size_t>(k)] = tables::kFormulaEnd;
      f.operands[static_cast<std::size_t>(k + 1)] = tables::kFormulaEnd;
      return 1;
    }
  }
}

void ShowFormula(const Structure& structure, int slot) {
  if (slot < 0 || slot >= tables::kMaxFields) return;
  const tables::Formula formula = ReadFormula(structure.fields[static_cast<std::size_t>(slot)]);
  std::vector<std::string> texts;
  int w = 0;
  for (int e = 0; e < formula.count; ++e) {
    const tables::FormulaTerm& term = formula.terms[static_cast<std::size_t>(e)];
    texts.push_back(OperandText(structure, term));
    const bool field =
        term.operand != tables::kConstantOperand && term.operand != tables::kRecordNumberOperand;
    w += static_cast<int>(texts.back().size()) + (field && !texts.back().empty() ? 2 : 0);
  }
  FormulaLine line = DrawPanel(std::min(35, (w + 6) / 2));
  for (int e = 0; e < formula.count; ++e) {
    if (e > 0) {
      const auto op = formula.terms[static_cast<std::size_t>(e)].joined_by;
      line.Append(kSymbols[static_cast<std::size_t>(op)]);
    }
    line.Append(texts[static_cast<std::size_t>(e)]);
  }
  if (formula.accumulating) line.Append(kSymbols[tables::kAccumulate]);
}

}  // namespace commands
